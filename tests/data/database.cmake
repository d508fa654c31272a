tarvex_add_test(test_data_database
  SOURCES database_test_support.h debug_capture.h
          test_database_helper.cpp test_database_salvage.cpp test_database_schema.cpp test_settings_service.cpp test_sqlite_db.cpp
          test_storage_diagnosis.cpp test_stored_layout.cpp
  DEPS tarvex_data SQLite::SQLite3
  LABEL integration)
target_compile_definitions(test_data_database PRIVATE
  TARVEX_DATABASE_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")

tarvex_add_test(test_data_stores
  SOURCES stores_test_support.h
          test_access_code_guard.cpp
          test_orphan_recovery.cpp
          test_player_store.cpp
          test_programme_store.cpp
          test_session_queries.cpp
          test_session_store.cpp
  DEPS tarvex_data SQLite::SQLite3
  LABEL integration)

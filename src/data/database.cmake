# Settings store, database owner, schema, migrations and repair.
list(APPEND TARVEX_DATA_SOURCES
  attempt_records.cpp attempt_records.h
  database_default_blocks.cpp
  database_checks.h
  database_exception.h
  database_helper.cpp database_helper.h
  database_lock.cpp database_lock.h
  database_migrations.cpp database_migrations.h
  database_repair.cpp
  database_salvage.cpp database_salvage.h
  database_schema.cpp database_schema.h
  database_worker.cpp database_worker.h
  settings_keys.h
  settings_service.cpp settings_service.h
  sqlite_db.cpp sqlite_db.h
  storage_diagnosis.cpp storage_diagnosis.h
  write_fault.cpp write_fault.h
)

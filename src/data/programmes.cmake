# Records of the staged programmes: the generic stage ladder, progress and row pieces, the table
# registry, and the TX Trainer's records and certificates (the scoring screen reads them). The other
# programmes' records live in their own folders (see CMakeLists.txt).
list(APPEND TARVEX_DATA_SOURCES
  programme_progress.h programme_progress_impl.h
  programme_row_values.cpp programme_row_values.h
  programme_stages.h
  programme_tables.cpp programme_tables.h
  record_columns.h
  tx_trainer_certificate.cpp tx_trainer_certificate.h
  tx_trainer_records.cpp tx_trainer_records.h
  tx_trainer_stages.cpp tx_trainer_stages.h
)
list(APPEND TARVEX_PROGRAMME_TABLE_ADDERS addTXTrainerTables)

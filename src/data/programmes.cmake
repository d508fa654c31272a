# Records of the staged programmes: stage tables, progress, attempts and certificates.
list(APPEND TARVEX_DATA_SOURCES
  catch_me_records.cpp catch_me_records.h
  programme_progress.h programme_progress_impl.h
  programme_row_values.cpp programme_row_values.h
  programme_stages.h
  programme_tables.cpp programme_tables.h
  record_columns.h
  tx_spread_records.cpp tx_spread_records.h
  tx_trainer_certificate.cpp tx_trainer_certificate.h
  tx_trainer_records.cpp tx_trainer_records.h
  tx_trainer_stages.cpp tx_trainer_stages.h
)

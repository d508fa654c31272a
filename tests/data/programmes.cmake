tarvex_add_test(test_data_programmes
  SOURCES
    test_programme_records.cpp
    test_tx_trainer_certificate.cpp
  DEPS tarvex_data)

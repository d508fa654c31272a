tarvex_add_test(test_data_records
  SOURCES debug_capture.h test_enums.cpp test_shot.cpp
  DEPS tarvex_data)

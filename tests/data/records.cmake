tarvex_add_test(test_data_records
  SOURCES
    debug_capture.h
    test_bounded_json.cpp
    test_enums.cpp
    test_match_config.cpp
    test_player.cpp
    test_preferences.cpp
    test_series_total_text.cpp
    test_session.cpp
    test_shot.cpp
    test_training_state.cpp
  DEPS tarvex_data)

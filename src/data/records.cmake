# Records and enumerations shared by every subsystem.
list(APPEND TARVEX_DATA_SOURCES
  announcement_preferences.cpp announcement_preferences.h
  bounded_json.cpp bounded_json.h
  competition_records.h
  enums.cpp enums.h
  focus_sample.h
  hardware_preferences.cpp hardware_preferences.h
  json_variant.cpp json_variant.h
  log_category.cpp log_category.h
  map_values.cpp map_values.h
  match_config.cpp match_config.h
  player.cpp player.h
  player_event.cpp player_event.h
  player_fields.cpp player_fields.h
  player_variant.cpp player_variant.h
  record_format_error.h
  series.cpp series.h
  series_total_text.cpp series_total_text.h
  session.cpp session.h
  session_metadata.cpp session_metadata.h
  shot.cpp shot.h
  training_preferences.cpp training_preferences.h
  training_state.cpp training_state.h
)

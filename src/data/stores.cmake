# Session, player, programme, focus and saved-target stores, and orphaned session recovery.
list(APPEND TARVEX_DATA_SOURCES
  focus_store.cpp focus_store.h
  orphan_recovery.cpp
  player_history_reader.cpp player_history_reader.h
  player_import_store.cpp player_import_store.h
  player_store.cpp player_store.h
  access_code_guard.cpp access_code_guard.h
  pin_hasher.cpp pin_hasher.h
  programme_row_store.cpp programme_row_store.h
  programme_store.cpp programme_store.h
  saved_device_store.cpp saved_device_store.h
  session_history.cpp session_history.h
  session_rows.cpp session_rows.h
  session_query_store.cpp
  session_store.cpp session_store.h
  store_support.cpp store_support.h
)

# Records and enumerations shared by every subsystem.
list(APPEND TARVEX_DATA_SOURCES
  debug_console.cpp debug_console.h
  enums.cpp enums.h
  json_variant.cpp json_variant.h
  map_values.cpp map_values.h
  series.cpp series.h
  session.cpp session.h
  session_metadata.cpp session_metadata.h
  shot.cpp shot.h
)

# Records and enumerations shared by every subsystem.
list(APPEND TARVEX_DATA_SOURCES
  debug_console.cpp debug_console.h
  enums.cpp enums.h
  shot.cpp shot.h
)

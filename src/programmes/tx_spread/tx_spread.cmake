# TX Spread: its service.
list(APPEND TARVEX_PROGRAMMES_SOURCES
  tx_spread/tx_spread_service.cpp tx_spread/tx_spread_service.h
)
list(APPEND TARVEX_PROGRAMMES_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})

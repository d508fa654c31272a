# TX Spread: its service, the programme on the scoring screen with its dialogs, and the
# stage-selection screen.
list(APPEND TARVEX_PROGRAMMES_SOURCES
  tx_spread/tx_spread_certificates.cpp tx_spread/tx_spread_certificates.h
  tx_spread/tx_spread_programme.cpp tx_spread/tx_spread_programme.h
  tx_spread/tx_spread_result_texts.cpp tx_spread/tx_spread_result_texts.h
  tx_spread/tx_spread_screen_state.cpp tx_spread/tx_spread_screen_state.h
  tx_spread/tx_spread_service.cpp tx_spread/tx_spread_service.h
)
list(APPEND TARVEX_PROGRAMMES_QML
  tx_spread/qml/TXSpreadPanel.qml
  tx_spread/qml/TXSpreadScreen.qml
)
list(APPEND TARVEX_PROGRAMMES_APART_SERVICES tx_spread/tx_spread_service.cpp)
list(APPEND TARVEX_PROGRAMMES_APART_SCREENS tx_spread/tx_spread_screen_state.cpp)
list(APPEND TARVEX_PROGRAMMES_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})

# VO Doridu: the live final and its standings, its service, programme, report, setup and result
# screens.
list(APPEND TARVEX_SIMULATIONS_SOURCES
  tx_finals/tx_finals_live.cpp tx_finals/tx_finals_live.h
  tx_finals/tx_finals_pdf_generator.cpp tx_finals/tx_finals_pdf_generator.h
  tx_finals/tx_finals_programme.cpp tx_finals/tx_finals_programme.h
  tx_finals/tx_finals_result_state.cpp tx_finals/tx_finals_result_state.h
  tx_finals/tx_finals_service.cpp tx_finals/tx_finals_service.h
  tx_finals/tx_finals_setup_state.cpp tx_finals/tx_finals_setup_state.h
)
list(APPEND TARVEX_SIMULATIONS_QML
  tx_finals/qml/TXFinalsResultScreen.qml
  tx_finals/qml/TXFinalsSetupScreen.qml
  tx_finals/qml/TXFinalsStandingsPanel.qml
)
list(APPEND TARVEX_SIMULATIONS_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})

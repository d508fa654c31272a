# The operator's tools on the scoring screen: the command console, the system, LED and paper
# sheets with the firmware panel, the developer shot simulator and the access dialogs.
list(APPEND TARVEX_MAINTENANCE_SOURCES
  access/operator_code_state.cpp access/operator_code_state.h
  console/command_console_state.cpp console/command_console_state.h
  console/console_lines.cpp console/console_lines.h
  console/console_log_model.cpp console/console_log_model.h
  console/shot_card_model.cpp console/shot_card_model.h
  log_category.cpp log_category.h
  operator_link.cpp operator_link.h
  operator_tools.cpp operator_tools.h
  sheets/firmware_panel_state.cpp sheets/firmware_panel_state.h
  sheets/led_paper_states.cpp sheets/led_paper_states.h
  sheets/test_controls_state.cpp sheets/test_controls_state.h
  simulator/dev_shot_simulator.cpp simulator/dev_shot_simulator.h
  simulator/dev_tool_sheet_state.cpp simulator/dev_tool_sheet_state.h
)
list(APPEND TARVEX_MAINTENANCE_QML
  qml/AdminPanel.qml
  qml/CommandConsole.qml
  qml/FirmwarePanel.qml
  qml/LedSheet.qml
  qml/OperatorCodeDialog.qml
  qml/OperatorToolbar.qml
  qml/OperatorToolsPanel.qml
  qml/PaperSheet.qml
  qml/SimulatorSheet.qml
  qml/SystemSheet.qml
)
list(APPEND TARVEX_MAINTENANCE_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/access
  ${CMAKE_CURRENT_LIST_DIR}/console ${CMAKE_CURRENT_LIST_DIR}/sheets ${CMAKE_CURRENT_LIST_DIR}/simulator)

# The command console, on the System button's long press: its access, the console and its log.
list(APPEND TARVEX_MAINTENANCE_SOURCES
  console/command_console_state.cpp console/command_console_state.h
  console/console_lines.cpp console/console_lines.h
  console/console_log_model.cpp console/console_log_model.h
  console/console_tool.cpp
  console/shot_card_model.cpp console/shot_card_model.h
)
list(APPEND TARVEX_MAINTENANCE_QML console/CommandConsole.qml console/ConsoleAccess.qml)
list(APPEND TARVEX_MAINTENANCE_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})

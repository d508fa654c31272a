# The system tool: its button, the system sheet with its firmware panel and their states.
list(APPEND TARVEX_MAINTENANCE_SOURCES
  system/firmware_panel_state.cpp system/firmware_panel_state.h
  system/system_tool.cpp
  system/test_controls_state.cpp system/test_controls_state.h
)
list(APPEND TARVEX_MAINTENANCE_QML system/SystemView.qml system/FirmwarePanel.qml system/SystemSheet.qml)
list(APPEND TARVEX_MAINTENANCE_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})

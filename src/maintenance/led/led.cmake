# The LED tool: its button, its sheet and the sheet's state.
list(APPEND TARVEX_MAINTENANCE_SOURCES
  led/led_controls_state.cpp led/led_controls_state.h
  led/led_tool.cpp
)
list(APPEND TARVEX_MAINTENANCE_QML led/LedView.qml led/LedSheet.qml)
list(APPEND TARVEX_MAINTENANCE_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})

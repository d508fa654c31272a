# The developer shot simulator, on the LED button's long press: its access, its sheet and the
# simulator that fires into the screen.
list(APPEND TARVEX_MAINTENANCE_SOURCES
  simulator/dev_shot_simulator.cpp simulator/dev_shot_simulator.h
  simulator/dev_tool_sheet_state.cpp simulator/dev_tool_sheet_state.h
  simulator/simulator_tool.cpp
)
list(APPEND TARVEX_MAINTENANCE_QML simulator/SimulatorAccess.qml simulator/SimulatorSheet.qml)
list(APPEND TARVEX_MAINTENANCE_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})

# The paper tool: its button, its sheet and the sheet's state.
list(APPEND TARVEX_MAINTENANCE_SOURCES
  paper/paper_controls_state.cpp paper/paper_controls_state.h
  paper/paper_tool.cpp
)
list(APPEND TARVEX_MAINTENANCE_QML paper/PaperView.qml paper/PaperSheet.qml)
list(APPEND TARVEX_MAINTENANCE_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})

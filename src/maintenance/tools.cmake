# The operator's tools on the scoring screen: the tools' part, their toolbar buttons and panel, the
# access codes, and the registry that lists every tool. Each tool is a folder of its own with its
# `<folder>/<folder>.cmake` (taken in by tarvex_include_folders) and one line in the registry.
list(APPEND TARVEX_MAINTENANCE_SOURCES
  access/operator_code_state.cpp access/operator_code_state.h
  log_category.cpp log_category.h
  operator_link.cpp operator_link.h
  operator_tool.h
  operator_tools.cpp operator_tools.h
  operator_tools_registry.cpp
)
list(APPEND TARVEX_MAINTENANCE_QML
  qml/AdminPanel.qml
  qml/OperatorCodeDialog.qml
  qml/OperatorToolbar.qml
  qml/OperatorToolsPanel.qml
)
list(APPEND TARVEX_MAINTENANCE_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/access)

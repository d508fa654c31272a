#include "maintenance/operator_tool.h"

// The operator's tools, in the toolbar's order of their buttons: one line each, naming the
// function in the tool's folder that describes it (its button, or the button it is held on, and
// the factory of its part).
#define TARVEX_OPERATOR_TOOLS(TOOL) \
    TOOL(systemTool)                \
    TOOL(ledTool)                   \
    TOOL(paperTool)                 \
    TOOL(simulatorTool)             \
    TOOL(consoleTool)

#define TARVEX_DECLARE_OPERATOR_TOOL(name) OperatorToolRegistration name();
TARVEX_OPERATOR_TOOLS(TARVEX_DECLARE_OPERATOR_TOOL)
#undef TARVEX_DECLARE_OPERATOR_TOOL

const std::vector<OperatorToolRegistration> &operatorToolRegistry()
{
#define TARVEX_LIST_OPERATOR_TOOL(name) name(),
    static const std::vector<OperatorToolRegistration> registry{TARVEX_OPERATOR_TOOLS(TARVEX_LIST_OPERATOR_TOOL)};
#undef TARVEX_LIST_OPERATOR_TOOL
    return registry;
}

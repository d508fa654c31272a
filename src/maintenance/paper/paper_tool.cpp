/*
 * Describes the paper tool to the registry and opens its sheet. Opening makes a new state owned by
 * the tools object, ties its connected flag to the screen's link and shows it with the paper view.
 * Commands the sheet sends come back through a callback to the screen's panel requests to be
 * saved.
 */
#include "maintenance/operator_tool.h"
#include "maintenance/operator_link.h"
#include "maintenance/paper/paper_controls_state.h"

#include "scoring_screen/screen_context.h"

namespace {

// The PaperSheet view, the one this tool shows.
QUrl paperView()
{
    return QUrl(QStringLiteral("qrc:/Tarvex/Maintenance/paper/PaperView.qml"));
}

// "Paper": the paper sheet, always at kPaperSheetTime whatever the player's stored time.
class PaperTool : public OperatorTool
{
public:
    explicit PaperTool(OperatorToolContext &context) : m_context(context) {}

    bool open() override
    {
        // The callback captures this pointer alone, so saving does not depend on the tool object.
        PanelRequests *requests = &m_context.screen().panels;
        auto *sheet = new PaperControlsState(
            m_context.link().isConnected(), PaperControlsState::kPaperSheetTime, m_context.link(),
            [requests](const nlohmann::ordered_json &sent) { requests->savePaperSettings(sent); }, &m_context.owner());
        // The sheet was built with the flag's present value; following the link only brings later
        // changes.
        m_context.show(paperView(), followingTheLink(m_context, sheet));
        return true;
    }

private:
    OperatorToolContext &m_context;
};

} // namespace

// Registered in operator_tools_registry.cpp.
OperatorToolRegistration paperTool();
// Must stay outside the unnamed namespace with this exact signature, because the registry declares
// it by name and links to it. The empty `heldOn` means no long press opens it.
OperatorToolRegistration paperTool()
{
    return {QStringLiteral("paperTool"), QStringLiteral("list"), QStringLiteral("Paper"), {}, {paperView()},
            [](OperatorToolContext &context) { return std::make_unique<PaperTool>(context); }};
}

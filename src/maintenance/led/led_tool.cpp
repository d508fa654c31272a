/*
 * Opens the brightness sheet from its tool button, or stops a running simulated fire instead. open
 * reads the starting brightness, checks that the screen still exists and that nothing is firing,
 * and only then builds the sheet, wires its save to the screen's panel requests and shows it.
 */
#include "maintenance/led/led_controls_state.h"
#include "maintenance/log_category.h"
#include "maintenance/operator_tool.h"

#include "data/settings_service.h"
#include "scoring_screen/screen_context.h"

namespace {

// The LedSheet view, the one this tool shows.
QUrl ledView()
{
    return QUrl(QStringLiteral("qrc:/Tarvex/Maintenance/led/LedView.qml"));
}

// "LED": the LED sheet at the stored brightness, or while the simulator fires its stop (nothing
// opens).
class LedTool : public OperatorTool
{
public:
    explicit LedTool(OperatorToolContext &context) : m_context(context) {}

    bool open() override
    {
        // Without a settings service the sheet starts at 75.
        const int brightness = m_context.settings() ? m_context.settings()->getLedBrightness() : 75;
        if (m_context.isDisposed())
            return false;
        // The tap is used up by the stop, so true is returned though no sheet is made; a second
        // tap opens it.
        if (m_context.host().isFiring()) {
            m_context.host().setFiring(false);
            qCDebug(lcMaintenance).noquote() << QStringLiteral("[DevTool] Firing aborted by LED tap");
            return true;
        }
        PanelRequests *requests = &m_context.screen().panels;
        auto *sheet = new LedControlsState(
            m_context.link().isConnected(), brightness, m_context.link(),
            [requests](int value) { requests->saveLedBrightness(value); }, &m_context.owner());
        m_context.show(ledView(), followingTheLink(m_context, sheet));
        return true;
    }

private:
    OperatorToolContext &m_context;
};

} // namespace

// Registered in operator_tools_registry.cpp.
OperatorToolRegistration ledTool();
OperatorToolRegistration ledTool()
{
    return {QStringLiteral("ledTool"), QStringLiteral("flashOn"), QStringLiteral("LED"), {}, {ledView()},
            [](OperatorToolContext &context) { return std::make_unique<LedTool>(context); }};
}

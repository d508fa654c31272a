/*
 * Registers the system sheet as an operator tool and builds its state objects when it is opened.
 * `open()` creates the controls' state, adds a firmware panel when there is an update service, and
 * shows the view; `make()` later supplies the admin code prompt on request.
 */
#include "maintenance/operator_tool.h"
#include "maintenance/system/firmware_panel_state.h"
#include "maintenance/system/test_controls_state.h"

#include "data/access_code_guard.h"
#include "data/settings_service.h"
#include "scoring_screen/screen_context.h"

namespace {

// The SystemSheet view, the one this tool shows.
QUrl systemView()
{
    return QUrl(QStringLiteral("qrc:/Tarvex/Maintenance/system/SystemView.qml"));
}

// "System": the system sheet with its firmware panel; its admin buttons ask for the target admin
// code ("adminCode").
class SystemTool : public OperatorTool
{
public:
    explicit SystemTool(OperatorToolContext &context) : m_context(context) {}

    bool open() override
    {
        // Read once so that the sheet and the firmware panel start from the same connection state.
        const bool connected = m_context.link().isConnected();
        auto *sheet = followingTheLink(
            m_context, new TestControlsState(connected, m_context.link(),
                                             m_context.settings() ? m_context.settings()->getTargetFactoryResetNumber() : 0,
                                             m_context.exitApplication(), m_context.delayed(), &m_context.owner()));
        // The panel's parent is the sheet, so it is destroyed with it. Without an update service
        // the sheet gets no firmware panel.
        if (m_context.ota())
            sheet->setFirmware(followingTheLink(
                m_context, new FirmwarePanelState(connected, *m_context.ota(), m_context.screen().link.connectionHandler(), sheet)));
        m_context.show(systemView(), sheet);
        return true;
    }

    QObject *make(const QString &what) override
    {
        if (what == QLatin1String("adminCode"))
            return m_context.makeCode(OperatorCode::targetAdmin(), OperatorCodeState::OnMiss::close);
        // Any name other than "adminCode" yields null.
        return nullptr;
    }

private:
    OperatorToolContext &m_context;
};

} // namespace

// Registered in operator_tools_registry.cpp.
OperatorToolRegistration systemTool();
OperatorToolRegistration systemTool()
{
    return {QStringLiteral("systemTool"), QStringLiteral("precisionManufacturing"), QStringLiteral("System"), {}, {systemView()},
            [](OperatorToolContext &context) { return std::make_unique<SystemTool>(context); }};
}

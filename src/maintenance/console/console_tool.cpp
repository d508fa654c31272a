#include "maintenance/console/command_console_state.h"
#include "maintenance/operator_tool.h"

#include "core/clock.h"
#include "data/access_code_guard.h"
#include "scoring_screen/screen_context.h"

namespace {

// The ConsoleAccess view, the one this tool shows.
QUrl consoleView()
{
    return QUrl(QStringLiteral("qrc:/Tarvex/Maintenance/console/ConsoleAccess.qml"));
}

// The command console, on the System button's long press: its access code kAccessDelayMs later
// while the screen is still shown, then ("console") the console; its admin commands ask for the
// console admin code ("adminCode").
class ConsoleTool : public OperatorTool
{
public:
    explicit ConsoleTool(OperatorToolContext &context) : m_context(context) {}

    bool open() override
    {
        m_access = m_context.clock().singleShot(CommandConsoleState::kAccessDelayMs, [this] {
            if (!m_context.isDisposed())
                m_context.show(consoleView(),
                               m_context.makeCode(OperatorCode::connectionAccess(), OperatorCodeState::OnMiss::close));
        });
        return true;
    }

    QObject *make(const QString &what) override
    {
        if (what == QLatin1String("adminCode"))
            return m_context.makeCode(OperatorCode::consoleAdmin(), OperatorCodeState::OnMiss::close);
        if (what != QLatin1String("console"))
            return nullptr;
        const ScreenContext &screen = m_context.screen();
        CommandConsoleState::Setup setup;
        setup.isConnected = m_context.link().isConnected();
        setup.messages = screen.notices.messages();
        setup.eventType = screen.config.eventType;
        setup.matchMode = screen.config.mode;
        auto *console = new CommandConsoleState(std::move(setup), m_context.link(), &m_context.owner());
        QObject::connect(&screen.notices, &Notices::lineAdded, console, &CommandConsoleState::takeLine);
        QObject::connect(console, &CommandConsoleState::calibrationWizardRequested, &screen.panels,
                         &PanelRequests::requestCalibrationWizard);
        return console;
    }

private:
    OperatorToolContext &m_context;
    std::unique_ptr<TimerHandle> m_access;
};

} // namespace

// Registered in operator_tools_registry.cpp.
OperatorToolRegistration consoleTool();
OperatorToolRegistration consoleTool()
{
    return {QStringLiteral("console"), {}, {}, QStringLiteral("systemTool"), {consoleView()},
            [](OperatorToolContext &context) { return std::make_unique<ConsoleTool>(context); }};
}

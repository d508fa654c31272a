#include "maintenance/operator_tool.h"
#include "maintenance/simulator/dev_shot_simulator.h"
#include "maintenance/simulator/dev_tool_sheet_state.h"

#include "core/guarded_zone.h"
#include "data/access_code_guard.h"

namespace {

// The SimulatorAccess view, the one this tool shows.
QUrl simulatorView()
{
    return QUrl(QStringLiteral("qrc:/Tarvex/Maintenance/simulator/SimulatorAccess.qml"));
}

// The developer shot simulator, on the LED button's long press: its access code first, then
// ("sheet") its sheet, whose runs fire into the screen until they end or the LED stops them.
class SimulatorTool : public OperatorTool
{
public:
    explicit SimulatorTool(OperatorToolContext &context) : m_context(context), m_simulator(context.host(), context.dice()) {}

    bool open() override
    {
        m_context.show(simulatorView(),
                       m_context.makeCode(OperatorCode::devTool(), OperatorCodeState::OnMiss::retry));
        return true;
    }

    QObject *make(const QString &what) override
    {
        if (what != QLatin1String("sheet"))
            return nullptr;
        auto *sheet = new DevToolSheetState(m_context.host().shotsRemaining(), &m_context.owner());
        sheet->setDice(&m_context.dice());
        QObject::connect(sheet, &DevToolSheetState::fired, &m_context.owner(),
                         [this](const DevShotSimulator::Run &run) { GuardedZone::spawn(m_simulator.fire(run)); });
        return sheet;
    }

private:
    OperatorToolContext &m_context;
    DevShotSimulator m_simulator;
};

} // namespace

// Registered in operator_tools_registry.cpp.
OperatorToolRegistration simulatorTool();
OperatorToolRegistration simulatorTool()
{
    return {QStringLiteral("simulator"), {}, {}, QStringLiteral("ledTool"), {simulatorView()},
            [](OperatorToolContext &context) { return std::make_unique<SimulatorTool>(context); }};
}

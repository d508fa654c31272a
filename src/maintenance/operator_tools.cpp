#include "maintenance/operator_tools.h"

#include "core/clock.h"
#include "core/guarded_zone.h"
#include "data/access_code_guard.h"
#include "data/settings_service.h"
#include "maintenance/access/operator_code_state.h"
#include "maintenance/console/command_console_state.h"
#include "maintenance/sheets/firmware_panel_state.h"
#include "maintenance/sheets/led_paper_states.h"
#include "maintenance/sheets/test_controls_state.h"
#include "maintenance/simulator/dev_tool_sheet_state.h"
#include "maintenance/log_category.h"
#include "scoring_screen/screen_context.h"

namespace {

// An open sheet's connected flag moves with the screen's: a link lost or back while it is open
// disables or enables its controls at once.
template <class SheetState>
SheetState *followingTheLink(LinkCommands &link, SheetState *state)
{
    QObject::connect(&link, &LinkCommands::connectedChanged, state, [&link, state] { state->setConnected(link.isConnected()); });
    return state;
}

} // namespace

OperatorTools::OperatorTools(const ScreenContext &context, OperatorToolsServices services, QObject *parent)
    : QObject(parent), m_context(context), m_services(std::move(services))
{
    if (!m_services.dice)
        qFatal("The operator tools need a random source");
    m_simulator = std::make_unique<DevShotSimulator>(*this, *m_services.dice);
    context.shots.addShotGate(this);
}

OperatorTools::~OperatorTools() = default;

bool OperatorTools::openLedSheet()
{
    const int brightness = m_services.settings ? m_services.settings->getLedBrightness() : 75;
    if (m_disposed)
        return false;
    if (m_firing) {
        setFiring(false);
        qCDebug(lcMaintenance).noquote() << QStringLiteral("[DevTool] Firing aborted by LED tap");
        return true;
    }
    PanelRequests *requests = &m_context.panels;
    emit ledSheetRequested(followingTheLink(
        m_context.link,
        new LedControlsState(isConnected(), brightness, *this, [requests](int value) { requests->saveLedBrightness(value); }, this)));
    return true;
}

void OperatorTools::openPaperSheet()
{
    PanelRequests *requests = &m_context.panels;
    emit paperSheetRequested(followingTheLink(
        m_context.link, new PaperControlsState(
                            isConnected(), kPaperSheetTime, *this,
                            [requests](const nlohmann::ordered_json &sent) { requests->savePaperSettings(sent); }, this)));
}

void OperatorTools::openSystemSheet()
{
    const bool connected = isConnected();
    auto *sheet = followingTheLink(
        m_context.link, new TestControlsState(connected, *this,
                                              m_services.settings ? m_services.settings->getTargetFactoryResetNumber() : 0,
                                              m_services.exitApplication, m_delayed, this));
    auto *firmware = m_services.ota ? followingTheLink(m_context.link, new FirmwarePanelState(connected, *m_services.ota,
                                                                                              m_context.link.connectionHandler(), sheet))
                                    : nullptr;
    emit systemSheetRequested(sheet, firmware);
}

void OperatorTools::askSimulatorCode()
{
    emit devToolAccessRequested(makeCode(OperatorCode::devTool(), OperatorCodeState::OnMiss::retry));
}

void OperatorTools::askConsoleCode()
{
    Clock &clock = m_services.clock ? *m_services.clock : Clock::instance();
    m_consoleAccess = clock.singleShot(kConsoleAccessDelayMs, [this] {
        if (!m_disposed)
            emit consoleAccessRequested(makeCode(OperatorCode::connectionAccess(), OperatorCodeState::OnMiss::close));
    });
}

OperatorCodeState *OperatorTools::makeCode(const OperatorCode &code, OperatorCodeState::OnMiss onMiss)
{
    if (!m_services.settings)
        return nullptr;
    return new OperatorCodeState(*m_services.settings, m_services.clock ? *m_services.clock : Clock::instance(), code,
                                 onMiss, m_services.attempts, this);
}

bool OperatorTools::isConnected() const { return m_context.link.isConnected(); }
bool OperatorTools::sendSettings(const nlohmann::ordered_json &settings) { return m_context.link.sendSettings(settings); }
bool OperatorTools::sendRawCommand(const QString &text) { return m_context.link.sendRawCommand(text); }
void OperatorTools::log(const QString &line) { m_context.notices.addMessage(line); }

std::optional<EventType> OperatorTools::event() const { return m_context.config.eventType; }
MatchPhase OperatorTools::phase() const { return m_context.clock.phase(); }
int OperatorTools::shotsRemaining() const { return m_context.clock.shotsRemaining(); }
int OperatorTools::remainingTime() const { return m_context.clock.remainingTime(); }
void OperatorTools::setRemainingTime(int seconds) { m_context.clock.setRemainingTime(seconds); }
void OperatorTools::pauseClock() { m_context.clock.pause(); }
bool OperatorTools::isFiring() const { return m_firing; }
void OperatorTools::setFiring(bool on) { m_firing = on; }

QCoro::Task<> OperatorTools::handleDevToolShot(Shot shot)
{
    auto filing = m_context.shots.fileDevToolShot(std::move(shot));
    co_await std::move(filing);
}

void OperatorTools::dispose()
{
    m_disposed = true;
}

DevToolSheetState *OperatorTools::openSimulatorSheet()
{
    auto *sheet = new DevToolSheetState(shotsRemaining(), this);
    sheet->setDice(m_services.dice);
    connect(sheet, &DevToolSheetState::fired, this,
            [this](const DevShotSimulator::Run &run) { GuardedZone::spawn(m_simulator->fire(run)); });
    return sheet;
}

CommandConsoleState *OperatorTools::openConsole()
{
    CommandConsoleState::Setup setup;
    setup.isConnected = isConnected();
    setup.messages = m_context.notices.messages();
    setup.eventType = m_context.config.eventType;
    setup.matchMode = m_context.config.mode;
    auto *console = new CommandConsoleState(std::move(setup), *this, this);
    connect(&m_context.notices, &Notices::lineAdded, console, &CommandConsoleState::takeLine);
    connect(console, &CommandConsoleState::calibrationWizardRequested, &m_context.panels,
            &PanelRequests::requestCalibrationWizard);
    return console;
}

OperatorCodeState *OperatorTools::consoleAdminCode()
{
    return makeCode(OperatorCode::consoleAdmin(), OperatorCodeState::OnMiss::close);
}

OperatorCodeState *OperatorTools::targetAdminCode()
{
    return makeCode(OperatorCode::targetAdmin(), OperatorCodeState::OnMiss::close);
}

void OperatorTools::release(QObject *state)
{
    if (state && state->parent() == this)
        state->deleteLater();
}

OperatorToolsPart::~OperatorToolsPart() = default;

void OperatorToolsPart::attach(const ScreenContext &context)
{
    m_tools = std::make_unique<OperatorTools>(context, m_services);
}

void OperatorToolsPart::dispose()
{
    if (m_tools)
        m_tools->dispose();
}

QObject *OperatorToolsPart::state() const { return m_tools.get(); }

QUrl OperatorToolsPart::panel() const { return QUrl(QStringLiteral("qrc:/Tarvex/Maintenance/qml/OperatorToolsPanel.qml")); }
QUrl OperatorToolsPart::toolbarControl() const { return QUrl(QStringLiteral("qrc:/Tarvex/Maintenance/qml/OperatorToolbar.qml")); }

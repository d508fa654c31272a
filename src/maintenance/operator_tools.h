#pragma once

#include "data/access_code_guard.h"
#include "maintenance/access/operator_code_state.h"
#include "maintenance/operator_link.h"
#include "maintenance/simulator/dev_shot_simulator.h"
#include "match/programme.h"
#include "scoring_screen/screen_part.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class AttemptRecords;
class Clock;
class CommandConsoleState;
class DevToolSheetState;
class FirmwarePanelState;
class LedControlsState;
class OtaService;
class PaperControlsState;
class SettingsService;
class TestControlsState;
class TimerHandle;

// What the operator's tools are given by the composition root.
struct OperatorToolsServices
{
    SettingsService *settings = nullptr;
    OtaService *ota = nullptr;
    Clock *clock = nullptr;
    AttemptRecords *attempts = nullptr; // none: the settings store
    RandomSource *dice = nullptr;
    // Closes the application (the system sheet's shutdown).
    std::function<void()> exitApplication;
};

// The operator's tools on the scoring screen: the LED, paper and system sheets their toolbar
// buttons open, the developer shot simulator and the command console behind their access dialogs.
// Each request makes the state of what opens and hands it to the view (the signals); the view
// shows it and lets it go when it closes. Everything sent goes through the screen's link view.
// While the simulator fires, the tools are the shot road's gate that lets only its shots through,
// and the LED button stops it instead of opening the LED sheet.
class OperatorTools : public QObject, public OperatorLink, public SimulatorHost, public ShotGate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the scoring screen")
    Q_MOC_INCLUDE("maintenance/console/command_console_state.h")
    Q_MOC_INCLUDE("maintenance/sheets/firmware_panel_state.h")
    Q_MOC_INCLUDE("maintenance/sheets/led_paper_states.h")
    Q_MOC_INCLUDE("maintenance/sheets/test_controls_state.h")
    Q_MOC_INCLUDE("maintenance/simulator/dev_tool_sheet_state.h")

public:
    // The paper sheet always opens at this time, whatever the player's stored one.
    static constexpr int kPaperSheetTime = 250;
    static constexpr int kConsoleAccessDelayMs = 10000;

    OperatorTools(const ScreenContext &context, OperatorToolsServices services, QObject *parent = nullptr);
    ~OperatorTools() override;

    // OperatorLink.
    bool isConnected() const override;
    bool sendSettings(const nlohmann::ordered_json &settings) override;
    bool sendRawCommand(const QString &text) override;
    void log(const QString &line) override;

    // SimulatorHost.
    std::optional<EventType> event() const override;
    MatchPhase phase() const override;
    int shotsRemaining() const override;
    int remainingTime() const override;
    void setRemainingTime(int seconds) override;
    void pauseClock() override;
    bool isFiring() const override;
    void setFiring(bool on) override;
    bool isShown() const override { return !m_disposed; }
    QCoro::Task<> handleDevToolShot(Shot shot) override;

    // ShotGate: while the simulator fires, only its own shots pass.
    bool admitsShot(const ShotSource &source) const override { return !m_firing || source.isDevToolShot; }

    void dispose();

    // The toolbar buttons' taps and long presses.
    // "LED": the LED sheet, or while the simulator fires its stop (nothing opens); false once the
    // screen is going.
    Q_INVOKABLE bool openLedSheet();
    Q_INVOKABLE void openPaperSheet();
    Q_INVOKABLE void openSystemSheet();
    // The LED button's long press: the developer shot simulator's access dialog.
    Q_INVOKABLE void askSimulatorCode();
    // The System button's long press: the command console's access dialog, kConsoleAccessDelayMs
    // later while the screen is still shown.
    Q_INVOKABLE void askConsoleCode();

    // What the view opens after a granted code.
    Q_INVOKABLE DevToolSheetState *openSimulatorSheet();
    Q_INVOKABLE CommandConsoleState *openConsole();
    Q_INVOKABLE OperatorCodeState *consoleAdminCode();
    Q_INVOKABLE OperatorCodeState *targetAdminCode();
    // Lets a state the view is done with go.
    Q_INVOKABLE void release(QObject *state);

signals:
    void ledSheetRequested(LedControlsState *sheet);
    void paperSheetRequested(PaperControlsState *sheet);
    void systemSheetRequested(TestControlsState *sheet, FirmwarePanelState *firmware);
    void devToolAccessRequested(OperatorCodeState *code);
    void consoleAccessRequested(OperatorCodeState *code);

private:
    OperatorCodeState *makeCode(const OperatorCode &code, OperatorCodeState::OnMiss onMiss);

    const ScreenContext &m_context;
    OperatorToolsServices m_services;
    std::unique_ptr<DevShotSimulator> m_simulator;
    // The system sheets' exit and LED restore: they outlast a closed sheet, not the screen.
    std::vector<std::unique_ptr<TimerHandle>> m_delayed;
    std::unique_ptr<TimerHandle> m_consoleAccess;
    bool m_firing = false;
    bool m_disposed = false;
};

// The tools as a part of every scoring screen: their buttons stand first among the toolbar's tools,
// and their sheets open over the screen from the side column's (empty) panel.
class OperatorToolsPart : public ScreenPart
{
public:
    explicit OperatorToolsPart(OperatorToolsServices services) : m_services(std::move(services)) {}
    ~OperatorToolsPart() override;

    void attach(const ScreenContext &context) override;
    void dispose() override;
    QObject *state() const override;
    QUrl panel() const override;
    QUrl toolbarControl() const override;
    ToolbarPlace toolbarPlace() const override { return ToolbarPlace::tools; }

private:
    OperatorToolsServices m_services;
    std::unique_ptr<OperatorTools> m_tools;
};

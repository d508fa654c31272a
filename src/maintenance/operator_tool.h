#pragma once

#include "data/enums.h"
#include "data/shot.h"
#include "maintenance/access/operator_code_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AttemptRecords;
class Clock;
class OperatorLink;
class OtaService;
class RandomSource;
class SettingsService;
class TimerHandle;
struct ScreenContext;

// What a tool that fires shots into the scoring screen needs of it: the match it fires into, its
// clock, the firing flag the shot road's gate reads, and the shot handler itself.
class SimulatorHost
{
public:
    virtual ~SimulatorHost() = default;
    virtual std::optional<EventType> event() const = 0;
    virtual MatchPhase phase() const = 0;
    virtual int shotsRemaining() const = 0;
    virtual int remainingTime() const = 0;
    virtual void setRemainingTime(int seconds) = 0;
    virtual void pauseClock() = 0;
    virtual bool isFiring() const = 0;
    virtual void setFiring(bool on) = 0;
    // The scoring screen is still shown.
    virtual bool isShown() const = 0;
    // The shot handler with the simulator's flag set: filed or dropped by its rules.
    virtual QCoro::Task<> handleDevToolShot(Shot shot) = 0;
};

// What every operator tool is given: the screen it stands on, the services, the link its sheets
// send through, and the way to show a view with its state. The states it makes are the owner's
// children (the view lets them go through `OperatorTools::release`).
class OperatorToolContext
{
public:
    virtual ~OperatorToolContext() = default;

    virtual const ScreenContext &screen() const = 0;
    virtual SettingsService *settings() const = 0;
    virtual OtaService *ota() const = 0;
    virtual Clock &clock() const = 0;
    virtual RandomSource &dice() const = 0;
    // Closes the application.
    virtual const std::function<void()> &exitApplication() const = 0;
    // Timers that outlast a closed sheet, not the screen.
    virtual std::vector<std::unique_ptr<TimerHandle>> &delayed() = 0;

    virtual OperatorLink &link() = 0;
    virtual SimulatorHost &host() = 0;
    // The parent of the states the tool makes.
    virtual QObject &owner() = 0;
    // The screen is going: nothing opens any more.
    virtual bool isDisposed() const = 0;
    // An access code's state, none without a settings store.
    virtual OperatorCodeState *makeCode(const OperatorCode &code, OperatorCodeState::OnMiss onMiss) = 0;
    // Shows `view` (a sheet or dialog of the tool's folder) with `state` over the screen.
    virtual void show(const QUrl &view, QObject *state) = 0;
    // Keeps a state's connected flag with the screen's link while it lives.
    virtual void followLink(QObject *state, std::function<void(bool)> setConnected) = 0;
};

// One tool, made for each scoring screen over its context.
class OperatorTool
{
public:
    virtual ~OperatorTool() = default;
    // The tap of its button, or the long press of the button it is held on: shows what it opens
    // through the context. False when the screen is going and nothing opened.
    virtual bool open() = 0;
    // A further state its views ask for by name (the sheet behind a granted code, an admin code);
    // none for a name it does not know.
    virtual QObject *make(const QString &what)
    {
        Q_UNUSED(what);
        return nullptr;
    }
};

// A tool as it is registered: its button in the toolbar (none when `icon` is empty: the tool is
// reached by the long press of the button named `heldOn`) and the factory of its per-screen part.
struct OperatorToolRegistration
{
    // The button's object name, or the tool's own name when it has no button.
    QString name;
    // The key of its glyph in the UI's icons, and its label.
    QString icon;
    QString label;
    QString heldOn;
    // The views its part shows (through OperatorToolContext::show), loaded with the screen.
    QList<QUrl> views;
    std::function<std::unique_ptr<OperatorTool>(OperatorToolContext &)> make;
};

// Every tool, in the toolbar's order (operator_tools_registry.cpp).
const std::vector<OperatorToolRegistration> &operatorToolRegistry();

// A state whose connected flag moves with the screen's: a link lost or back while it is open
// disables or enables its controls at once.
template <class State>
State *followingTheLink(OperatorToolContext &context, State *state)
{
    context.followLink(state, [state](bool connected) { state->setConnected(connected); });
    return state;
}

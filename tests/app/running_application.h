#pragma once

#include "focus_watch.h"
#include "qml_warning_watch.h"
#include "test_environment.h"

#include "app/application_root.h"
#include "data/match_config.h"
#include "data/player.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class AppErrorBoundary;
class HomeScreenState;

// True inside scripts/netns-run.sh when `address` is one of this machine's own addresses there.
bool inTestNetwork(const QString &address);

// Where the keyboard focus is in `window`: the focused item and its parents (by object name, else
// type), for a test's failure message.
std::string focusPath(QQuickWindow *window);

// A shooter of `event` with PIN 4827 and a complete profile, so that no one-time completion comes
// between the PIN and the match selector.
Player completeShooter(const QString &id, const QString &name, EventType event);

// That shooter stored, the guidelines accepted and no PIN asked: the application starts at the
// player list.
Player storeShooter(const QString &id, const QString &name, EventType event);

// The application as main() starts it (its composition root, its asynchronous start and the
// real window under Xvfb) in a fresh home folder. A test starts it once it has prepared what the
// application is to find (files, fake targets), and may give the match the scoring screen opens
// with at start (main's "--scoring-screen=" option). The engine's error boundary is at hand from
// the start, so a test can ask for the warnings of its road. Its random draws are seeded: the
// same on every run.
class RunningApplicationTest : public TempHomeTest
{
protected:
    void TearDown() override;

    // Starts the application; false when its window did not come up. A match given opens at once,
    // as for a user who accepted the safety guidelines before, unless `startsAsNewUser` (then the
    // guidelines come first, as on any start without their acceptance).
    [[nodiscard]] bool start(std::optional<MatchConfig> startMatch = std::nullopt, QSize size = QSize(1280, 800));
    // The scoring screen's state once the scoring screen shows (null before).
    HomeScreenState *scoringState() const;
    // Saves the window as "<prefix>-<name>.png" in TARVEX_SCREENSHOT_DIR, when it is set.
    void picture(const QString &name) const;
    // Ends the running application (a test may start it again afterwards).
    void stop();
    // A 10 m air-rifle shooter "Anna Berg" known to the application (PIN 4827, a complete
    // profile), the guidelines accepted before: the application starts at the player list.
    static void prepareShooter();
    // From the player list through the PIN and the match selector's academy card to the academy.
    void openAcademy();
    // From the player list (no PIN asked) by the keyboard: the player's card, the match
    // selector's card of `mode` and "Start Match"; the scoring screen's state once it shows, else
    // null.
    HomeScreenState *startMatchByKeyboard(const QString &playerName, MatchMode mode);
    // Waits until the screen named `name` shows (and `beneath`, when named, no longer does) with
    // the keyboard focus in it: until a pushed screen's transition has ended the screen beneath it
    // still holds the focus, and Tab presses would go round that screen's own controls.
    void waitForScreen(const QString &name, const QString &beneath = QString());

    std::unique_ptr<ApplicationRoot> root;
    std::unique_ptr<QQmlApplicationEngine> engine;
    AppErrorBoundary *boundary = nullptr;
    QQuickWindow *window = nullptr;
    // Every fall of the keyboard focus to nowhere on the window's road; the tear-down fails on one,
    // unless it names a control of `focusFallsToMend` (a fall known and still to be mended).
    std::unique_ptr<FocusWatch> focusWatch;
    QStringList focusFallsToMend;
    // Every QML warning or error of the run, the engine's and those Qt writes to the message log
    // (the error boundary keeps only the last of the engine's): the tear-down fails on any.
    std::unique_ptr<QmlWarningWatch> qmlWarnings;
    QString picturePrefix = QStringLiteral("app");
    bool startsAsNewUser = false;
    // A folder that stands for the kernel's power-supply class (the host's battery) in the
    // application started next; the machine's own when empty.
    QString powerSupplies;
};

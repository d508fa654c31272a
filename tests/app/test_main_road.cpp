// The main road through the real application: its composition root and start, the real window
// under Xvfb, the fake target on the target's own address in the test network, an empty home
// folder. By the keyboard alone: the safety guidelines are accepted, a player is added, chosen
// with the PIN, the 60-shot 10 m air-rifle match is chosen and started; the screen connects by
// itself, the target fires sighting shots, the shooter skips to match time, the target fires 60
// match shots; the overlay shows the total, and the database holds the complete session.
//
// The README's road ("A match by hand, by the keys"), walked by the keys the README gives, from
// the start `scripts/run-app.sh --demo` makes: the demo's practice on the command line, a target
// firing while the screen is connected, an empty home folder.

#include "app/command_line.h"
#include "fake_shot_series.h"
#include "fake_target.h"
#include "quick_view_support.h"
#include "running_application.h"
#include "wait.h"

#include "scoring_screen/link_supervision.h"
#include "core/text_format.h"
#include "data/database_helper.h"
#include "match/match_flow.h"
#include "match/session_saver.h"
#include "scoring_screen/home_screen_state.h"

#include <QAccessible>
#include <QFile>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>

#include <gtest/gtest.h>

using namespace quick_view;

namespace {

constexpr int kSightingShots = 3;
constexpr int kMatchShots = 60;

using MainRoadTest = RunningApplicationTest;

// One step of the README's road: what the README calls it (its bold words) and what the keys
// given in it press, type and find under the focus, in order.
struct ReadmeStep
{
    struct Token
    {
        enum Kind
        {
            key,   // <kbd>Tab</kbd>, <kbd>Shift+Tab</kbd> ×2
            text,  // `Anna Berg`: typed
            label, // "CONTINUE": the control that has the focus shows it
        } kind;
        QString value;
        int count = 1;
        // A key pressed until the label after it has the focus ("<kbd>Tab</kbd> until "Mode"").
        bool untilLabel = false;
    };
    QString title;
    QString text;
    QList<Token> tokens;
};

// The numbered steps of the README's section "A match by hand, by the keys". In a step, every
// key is a <kbd>, every quoted text a label the focus is to be on there, every `code` text typed.
QList<ReadmeStep> readmeRoad()
{
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../README.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString readme = QString::fromUtf8(file.readAll());
    const qsizetype start = readme.indexOf(QStringLiteral("## A match by hand, by the keys"));
    if (start < 0)
        return {};
    const qsizetype end = readme.indexOf(QStringLiteral("\n## "), start + 1);
    const QString section = readme.mid(start, end < 0 ? -1 : end - start);

    QList<ReadmeStep> steps;
    static const QRegularExpression stepStart(QStringLiteral("^\\d+\\. \\*\\*([^*]+)\\*\\*(.*)$"));
    for (const QString &line : section.split(u'\n')) {
        if (const QRegularExpressionMatch m = stepStart.match(line); m.hasMatch())
            steps.append({m.captured(1), m.captured(2), {}});
        else if (!steps.isEmpty() && line.startsWith(QStringLiteral("   ")))
            steps.last().text += u' ' + line.trimmed();
    }
    static const QRegularExpression token(QStringLiteral(
        "<kbd>([^<]+)</kbd>(?:\\s*\u00d7(\\d+))?(\\s+until\\b)?|`([^`]+)`|\"([^\"]+)\""));
    for (ReadmeStep &step : steps) {
        const QString text = step.text.simplified();
        for (auto it = token.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedLength(1) > 0)
                step.tokens.append({ReadmeStep::Token::key, m.captured(1),
                                    m.capturedLength(2) > 0 ? m.captured(2).toInt() : 1, m.capturedLength(3) > 0});
            else if (m.capturedLength(4) > 0)
                step.tokens.append({ReadmeStep::Token::text, m.captured(4)});
            else
                step.tokens.append({ReadmeStep::Token::label, m.captured(5)});
        }
    }
    return steps;
}

// What the control that has the focus shows and is called: its own texts and those drawn inside
// it, and the labels of the fields it stands in (a field's input inside its field); not the texts of
// what holds it (a card's delete button is not the card).
QStringList labelsAtFocus(QQuickWindow *window)
{
    QStringList labels;
    const auto takeLabels = [&labels](QObject *object) {
        for (const char *name : {"placeholderText", "label"}) {
            const QVariant value = object->property(name);
            if (value.metaType() == QMetaType::fromType<QString>() && !value.toString().isEmpty())
                labels.append(value.toString().simplified());
        }
    };
    const auto take = [&labels](QObject *object) {
        for (const char *name : {"text", "displayText", "placeholderText", "label", "title"}) {
            const QVariant value = object->property(name);
            if (value.metaType() == QMetaType::fromType<QString>() && !value.toString().isEmpty())
                labels.append(value.toString().simplified());
        }
        if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object)) {
            if (const QString name = accessible->text(QAccessible::Name); !name.isEmpty())
                labels.append(name.simplified());
        }
    };
    QQuickItem *focused = window->activeFocusItem();
    if (focused)
        take(focused);
    int depth = 0;
    for (QQuickItem *item = focused ? focused->parentItem() : nullptr; item && depth < 2; item = item->parentItem(), ++depth)
        takeLabels(item);
    std::function<void(QQuickItem *, int)> inside = [&](QQuickItem *item, int level) {
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            take(child);
            if (level < 3)
                inside(child, level + 1);
        }
    };
    if (focused)
        inside(focused, 0);
    return labels;
}

std::optional<std::pair<Qt::Key, Qt::KeyboardModifiers>> keyNamed(const QString &name)
{
    static const QList<std::tuple<const char *, Qt::Key, Qt::KeyboardModifiers>> keys = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier},      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},  {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"End", Qt::Key_End, Qt::NoModifier},      {"Down", Qt::Key_Down, Qt::NoModifier},
        {"Escape", Qt::Key_Escape, Qt::NoModifier},
    };
    for (const auto &[text, key, modifiers] : keys) {
        if (name == QLatin1String(text))
            return std::make_pair(key, modifiers);
    }
    return std::nullopt;
}

// The safety guidelines on show read to their end and accepted, by the keyboard.
void acceptGuidelines(QQuickWindow *window)
{
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("safetyRules")); }));
    // End once the rules are laid out (a press before that finds nothing to scroll).
    ASSERT_TRUE(waitUntil([&] {
        press(window, Qt::Key_End);
        return findShown(window, QStringLiteral("acceptGuidelinesBox"))->isEnabled();
    }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("acceptGuidelinesBox")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(tabTo(window, QStringLiteral("continueButton")));
    press(window, Qt::Key_Return);
}

} // namespace

TEST_F(MainRoadTest, FromAnEmptyHomeToAStoredSixtyShotRifleMatchByTheKeyboardAlone)
{
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort))
        << "run inside scripts/netns-run.sh";
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));

    // The application as main() starts it.
    picturePrefix = QStringLiteral("road");
    ASSERT_TRUE(start());

    // The safety guidelines, read to the end and accepted.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("safetyGuidelinesScreen")) != nullptr; }, 30000));
    ASSERT_NO_FATAL_FAILURE(acceptGuidelines(window));

    // The empty player list; a player is added.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerListEmpty")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("addPlayerButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("addPlayerDialog")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("nameField")); }));
    type(window, QStringLiteral("Anna Berg"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("dobField")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("dobCalendar")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("calendarGrid")); }));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("dobCalendar")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("dobField")); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("pinField")));
    type(window, QStringLiteral("4827"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("eventBox")));
    press(window, Qt::Key_Down); // 10m Air Rifle
    const QStringList fields = {QStringLiteral("mobileField"), QStringLiteral("emailField"), QStringLiteral("clubField"),
                                QStringLiteral("stateField"), QStringLiteral("countryField")};
    const QStringList values = {QStringLiteral("+49 170 1234567"), QStringLiteral("anna@club.de"), QStringLiteral("SV Nord"),
                                QStringLiteral("Hamburg"), QStringLiteral("Germany")};
    for (int i = 0; i < fields.size(); ++i) {
        ASSERT_TRUE(tabTo(window, fields[i]));
        type(window, values[i]);
    }
    picture(QStringLiteral("add-player"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("addPlayerConfirmButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("addPlayerDialog")); }));

    // Chosen with the PIN: the match selector opens with the player's event.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Anna Berg")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("playerCard_Anna Berg")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("pinDialog")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("pinField")); }));
    type(window, QStringLiteral("4827"));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("matchModeCard_0")); })) << "the first card has the focus";
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("playerManagementScreen")).isEmpty(); }))
        << "the list was replaced";
    EXPECT_TRUE(findItem(findShown(window, QStringLiteral("matchModeCard_0")), QStringLiteral("focusRing"))->isVisible())
        << "the keyboard's focus is seen";
    EXPECT_EQ(findShown(window, QStringLiteral("playerChipName"))->property("text").toString(), QStringLiteral("Anna Berg"));
    EXPECT_TRUE(findShown(window, QStringLiteral("playerChipLine"))->property("text").toString().contains(QStringLiteral("AR 10m")));
    picture(QStringLiteral("selector"));

    // The logo block opens the contact information; Escape closes it.
    ASSERT_TRUE(tabTo(window, QStringLiteral("logoBlock")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("contactInfoDialog")); }));
    EXPECT_NE(findShown(window, QStringLiteral("contactRow_4")), nullptr) << "web, mail and three phones";
    picture(QStringLiteral("contact"));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("contactInfoDialog")); }));

    // The academy takes the selector's place; its back action brings the selector back.
    ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::txAcademy))));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("startMatchButton")) != nullptr; }));
    EXPECT_EQ(findShown(window, QStringLiteral("loadSessionsButton")), nullptr) << "no stored sessions for the academy";
    ASSERT_TRUE(tabTo(window, QStringLiteral("startMatchButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("academyHubScreen")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("matchSelectorScreen")).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("academyHubScreen")); }));
    // The duel against a recorded athlete opens from it for an air-rifle shooter: the setup over
    // the shipped competitions preselects an opponent; Escape returns to the hub.
    ASSERT_TRUE(tabTo(window, QStringLiteral("moduleCard_shadowMatch")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("opponentCard")) != nullptr; }));
    EXPECT_FALSE(findShown(window, QStringLiteral("opponentName"))->property("text").toString().isEmpty());
    picture(QStringLiteral("shadow-match-setup"));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("shadowMatchSetupScreen")); }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("shadowMatchSetupScreen")) == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("academyHubScreen")); }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr; }));
    // The hub's buttons leave the tab chain only once the hub is gone.
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("academyHubScreen")).isEmpty(); }));
    EXPECT_EQ(findShown(window, QStringLiteral("playerChipName"))->property("text").toString(), QStringLiteral("Anna Berg"));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("matchModeCard_0")); }));

    // The analysis and the stored sessions of the mode open on top and go back to the selector.
    ASSERT_TRUE(tabTo(window, QStringLiteral("analysisButton")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("analysisDashboard")) != nullptr; }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("matchSelectorScreen")); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::match60))));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("loadSessionsButton")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("loadSessionsButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("sessionResumeScreen")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("sessionResumeScreen")); }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("matchSelectorScreen")); }));

    // The 60-shot match, chosen and started.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("startMatchButton")) != nullptr; }))
        << "the selection outlives the sub-screens";
    ASSERT_TRUE(tabTo(window, QStringLiteral("startMatchButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }));
    HomeScreenState *state = scoringState();
    MatchFlow &flow = *state->matchFlow();
    EXPECT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("matchSelectorScreen")).isEmpty(); }))
        << "the selector was replaced, not kept below";

    // The screen connects by itself to the target on its default address.
    ASSERT_TRUE(waitUntil([&] { return state->linkSupervision()->isConnected(); }, 30000));
    ASSERT_TRUE(target.waitForClient());
    ASSERT_EQ(flow.clock()->currentPhase(), MatchPhase::sighting);

    for (int i = 0; i < kSightingShots; ++i) {
        const QPointF p = FakeShotSeries::sightingShot(i);
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return !flow.book()->series().isEmpty() && int(flow.book()->series()[0].sightingShots.size()) == i + 1; }))
            << "sighting shot " << i;
    }
    picture(QStringLiteral("sighting"));

    // The review options' screens go on top of the running match and come back to it: the
    // review of the match as it stands, then the player's history.
    QQuickItem *home = findShown(window, QStringLiteral("homeScreen"));
    ASSERT_NE(home, nullptr);
    QMetaObject::invokeMethod(home, "sessionReviewRequested");
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("sessionReviewScreen")) != nullptr && !home->isVisible(); }));
    picture(QStringLiteral("running-review"));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return scoringState() == state; })) << "the same scoring screen, still running";
    QMetaObject::invokeMethod(home, "performanceHistoryRequested");
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("analysisDashboard")) != nullptr && !home->isVisible(); }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return scoringState() == state; }));
    EXPECT_TRUE(state->linkSupervision()->isConnected());

    // Match time, by the keyboard.
    ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 120));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::match; }));

    for (int i = 0; i < kMatchShots; ++i) {
        const QPointF p = FakeShotSeries::matchShot(i);
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "match shot " << i;
    }
    ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::complete; }));

    // The overlay shows the total the target's positions give.
    const FakeShotSeries::Totals expected = FakeShotSeries::matchTotals(EventType::airRifle10m, kMatchShots);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchCompleteOverlay")) != nullptr; }));
    EXPECT_EQ(findShown(window, QStringLiteral("matchCompleteOverlay"))->property("totalText").toString(),
              fixedText(expected.decimalTotal, 1) + QStringLiteral("/654.0"));
    picture(QStringLiteral("complete"));

    // The database holds the session, complete, with its 60 shots and the total.
    ASSERT_TRUE(waitUntil([&] { return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); }));
    const std::optional<Session> stored = runTask(root->database().sessions().getSessionById(flow.sessionId()));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->status, QStringLiteral("complete"));
    EXPECT_EQ(stored->currentPhase, MatchPhase::complete);
    EXPECT_EQ(stored->matchType, MatchMode::match60);
    EXPECT_EQ(int(stored->totalScore), expected.total);
    EXPECT_NEAR(stored->totalDecimalScore, expected.decimalTotal, 1e-6);
    int shots = 0;
    for (const Series &series : stored->series)
        shots += int(series.shots.size());
    EXPECT_EQ(shots, kMatchShots);
    ASSERT_FALSE(stored->series.isEmpty());
    EXPECT_EQ(stored->series[0].sightingShots.size(), kSightingShots);
    const QList<Player> players = runTask(root->database().players().loadAllPlayers());
    ASSERT_EQ(players.size(), 1);
    EXPECT_EQ(stored->playerId, players[0].id);

    // The scoring screen's mode change leads back to the selector, for the same player.
    state->changeMode();
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr; }));
    EXPECT_EQ(findShown(window, QStringLiteral("playerChipName"))->property("text").toString(), QStringLiteral("Anna Berg"));
    EXPECT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("homeScreen")).isEmpty(); })) << "the scoring screen was replaced";
}

TEST_F(MainRoadTest, TheReadmesRoadFromANewHomeByItsKeys)
{
    const QList<ReadmeStep> steps = readmeRoad();
    // What each step of the README reaches, waited for at its end.
    struct Stop
    {
        const char *title;
        std::function<bool()> reached;
        const char *what;
    };
    const auto playerCount = [&] { return int(runTask(root->database().players().loadAllPlayers()).size()); };
    const auto scoring = [&](MatchMode mode) {
        HomeScreenState *state = scoringState();
        return state && state->matchFlow()->config().mode == mode && state->linkSupervision()->isConnected() &&
               focusIsIn(window, QStringLiteral("homeScreen"));
    };
    const Stop stops[] = {
        {"Safety guidelines.", [&] { return scoring(MatchMode::practice); }, "the practice, connected, with the focus"},
        {"The practice", [&] {
             return scoringState() == nullptr && focusIsIn(window, QStringLiteral("playerManagementScreen"));
         }, "the player list with the focus"},
        {"A player.", [&] {
             return !dialogOpen(window, QStringLiteral("addPlayerDialog")) && playerCount() == 1 &&
                    findShown(window, QStringLiteral("playerCard_") +
                                          runTask(root->database().players().loadAllPlayers()).constFirst().name) != nullptr;
         }, "one player stored and shown"},
        {"The player's card.", [&] {
             return focusIsIn(window, QStringLiteral("matchSelectorScreen")) && findShown(window, QStringLiteral("playerChipName")) &&
                    !findShown(window, QStringLiteral("playerChipName"))->property("text").toString().isEmpty();
         }, "the match selector for the player, with the focus"},
        {"The mode.", [&] { return scoring(MatchMode::match60); }, "the 60-shot match, connected, with the focus"},
        {"The scoring screen", [&] {
             HomeScreenState *state = scoringState();
             return state && state->matchFlow()->clock()->currentPhase() == MatchPhase::match &&
                    state->matchFlow()->book()->matchShotsFired() >= 1;
         }, "match time, and a shot of the target counted as a match shot"},
    };
    ASSERT_EQ(steps.size(), std::size(stops)) << "the README's road has " << steps.size() << " steps";

    // The demonstration target: a shot every second while the application is connected.
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort))
        << "run inside scripts/netns-run.sh";
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
    int fired = 0;
    QTimer shots;
    shots.setInterval(1000);
    QObject::connect(&shots, &QTimer::timeout, &target, [&] {
        if (target.clientCount() == 0)
            return;
        const QPointF p = FakeShotSeries::demoShot(fired++);
        target.sendShot(p.x(), p.y());
    });
    shots.start();

    // As scripts/run-app.sh --demo starts it.
    const CommandLine commandLine = readCommandLine({QStringLiteral("--scoring-screen=practice")});
    ASSERT_EQ(commandLine.outcome, CommandLine::Outcome::start);
    picturePrefix = QStringLiteral("readme");
    startsAsNewUser = true;
    ASSERT_TRUE(start(commandLine.startMatch));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("safetyGuidelinesScreen")) != nullptr; }, 30000))
        << "the safety guidelines come first, whatever the command line asks";
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("safetyRules")); }));
    // Once the rules are laid out: a key pressed before finds nothing to scroll.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("safetyRules"))->property("contentHeight").toReal() > 0; }));

    // The window at rest for the next key: no popup or page moving in, the focus somewhere.
    const auto settled = [&]() -> ::testing::AssertionResult {
        QQuickItem *navigator = findShown(window, QStringLiteral("navigator"));
        if (!waitUntil([&] {
                return noPopupMoving(window) && !(navigator && navigator->property("busy").toBool()) &&
                       window->activeFocusItem() && window->activeFocusItem() != navigator && nextFrame(window);
            }))
            return ::testing::AssertionFailure() << "the window never came to rest, focus: " << focusPath(window);
        // What the key set moving has ended (a scroll, a fold), as a hand waits to see it.
        return atRest(window);
    };
    const auto focusShows = [&](const QString &label) { return labelsAtFocus(window).contains(label); };
    ASSERT_TRUE(settled());

    // Where each key of the step left the focus, for a failure's message.
    QStringList trail;
    const auto note = [&](const QString &what) {
        QQuickItem *item = window->activeFocusItem();
        trail.append(what + QStringLiteral(" -> ") + (item ? item->objectName() : QStringLiteral("nothing")) + QStringLiteral(" [") +
                     labelsAtFocus(window).join(QStringLiteral(" | ")) + u']');
    };
    for (qsizetype s = 0; s < steps.size(); ++s) {
        trail.clear();
        ASSERT_TRUE(settled());
        note(QStringLiteral("(the step's start)"));
        const ReadmeStep &step = steps[s];
        SCOPED_TRACE("README step " + std::to_string(s + 1) + ", " + step.title.toStdString());
        ASSERT_EQ(step.title, QString::fromLatin1(stops[s].title));
        for (qsizetype t = 0; t < step.tokens.size(); ++t) {
            const ReadmeStep::Token &token = step.tokens[t];
            SCOPED_TRACE("at " + token.value.toStdString());
            switch (token.kind) {
            case ReadmeStep::Token::key: {
                const auto key = keyNamed(token.value);
                ASSERT_TRUE(key) << "no such key";
                const bool until = token.untilLabel;
                const QString label = until && t + 1 < step.tokens.size() ? step.tokens[t + 1].value : QString();
                ASSERT_TRUE(!until || step.tokens[t + 1].kind == ReadmeStep::Token::label) << "until what?";
                for (int i = 0; i < (until ? 60 : token.count); ++i) {
                    press(window, key->first, key->second);
                    ASSERT_TRUE(settled());
                    note(token.value);
                    if (until && focusShows(label))
                        break;
                }
                break;
            }
            case ReadmeStep::Token::text:
                type(window, token.value);
                ASSERT_TRUE(settled());
                note(token.value);
                break;
            case ReadmeStep::Token::label:
                ASSERT_TRUE(waitUntil([&] { return focusShows(token.value); }))
                    << focusPath(window) << ", which shows "
                    << labelsAtFocus(window).join(QStringLiteral(" | ")).toStdString() << "\nthe keys of the step so far:\n"
                    << trail.join(u'\n').toStdString();
                break;
            }
        }
        ASSERT_TRUE(waitUntil([&] { return stops[s].reached(); })) << "not reached: " << stops[s].what << "; focus: " << focusPath(window);
        picture(QStringLiteral("step-") + QString::number(s + 1));
    }
}

// Any match the command line gives, on a start without the guidelines' acceptance.
class FirstScreenTest : public RunningApplicationTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(FirstScreenTest, TheSafetyGuidelinesComeFirstWhateverMatchTheCommandLineGives)
{
    const CommandLine commandLine = readCommandLine({QStringLiteral("--scoring-screen=") + QLatin1String(GetParam())});
    ASSERT_EQ(commandLine.outcome, CommandLine::Outcome::start);
    startsAsNewUser = true;
    ASSERT_TRUE(start(commandLine.startMatch));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("safetyGuidelinesScreen")) != nullptr; }, 30000));
    EXPECT_EQ(scoringState(), nullptr) << "no scoring screen before the guidelines are accepted";
    ASSERT_NO_FATAL_FAILURE(acceptGuidelines(window));
    // Then the match given, in the guidelines' place.
    ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }));
    EXPECT_EQ(scoringState()->matchFlow()->config().mode, commandLine.startMatch->mode);
    EXPECT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("safetyGuidelinesScreen")).isEmpty(); }));
}

INSTANTIATE_TEST_SUITE_P(MatchesOnTheCommandLine, FirstScreenTest,
                         ::testing::Values("match60:airRifle10m", "finals:airPistol10m"));

// Every screen of the application walked by Tab at a desktop's size, through the application as
// main() starts it: whatever the mouse can click, Tab reaches, and wherever the focus lands the
// user sees it. One row per screen; each row opens its screen by the keyboard where the road to it
// is the keyboard's, then walks the whole chain (screen_audit::walkTabChain) until it comes round.

#include "../review/review_fixtures.h"
#include "fake_target.h"
#include "firmware_release.h"
#include "quick_view_support.h"
#include "running_application.h"
#include "screen_audit.h"
#include "wait.h"

#include "scoring_screen/link_supervision.h"
#include "analysis/date_range_picker_state.h"
#include "data/database_helper.h"
#include "data/settings_service.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/scoring_screen_states.h"
#include "scoring_screen/screen_views.h"
#include "ui/app_error_boundary.h"

#include <QHostAddress>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace quick_view;

namespace {

// Drives the running application to one screen or dialog per Row and audits the keyboard focus
// chain it finds there. The test body hands the row's Screen to open(), whose switch strings
// together steps that build on one another: toPlayerList() stores the data and starts the
// application, toSelector() goes on through the PIN, toSessionList() and toReviewPage() go on from
// there, while toScoring() is a separate start against a fake target. Steps wait for what they
// opened, because the next key goes to whatever holds the focus. A fatal assertion leaves only the
// function it stands in, so callers wrap the steps in ASSERT_NO_FATAL_FAILURE.
enum class Screen {
    PlayerList,
    AddPlayerDialog,
    PlayerProfile,
    MatchSelector,
    SessionList,
    ReviewOverview,
    ReviewSeries,
    ReviewAnalysis,
    ReviewTargetAnalysis,
    AnalysisDashboard,
    AcademyHub,
    Help,
    Scoring,
    ScoringBarsHidden,
    ReviewOptionsSheet,
    SystemSheet,
    LedSheet,
    PaperSheet,
    FirmwarePanel,
    Console,
    PinDialog,
    DobCalendar,
    AddPlayerEvents,
    SecuritySettings,
    ProfileAddEvent,
    DateRangeDialog,
};

// One instance of the test. A new screen needs an enumerator, a case in open() and a row in the
// list at the end; a forgotten row breaks no build, the screen is just never walked.
struct Row
{
    // Serves as the suffix of the test's name and as the name of its picture, so it has to be
    // unique among the rows and hold nothing but letters, digits and underscores, as GoogleTest
    // demands.
    const char *name;
    Screen screen;
    // Also every text of the view read against its ground (the views mended for legibility).
    bool texts = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Row's namespace; without
// it a failing row would be printed as raw bytes.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

// What cannot be used is dimmed on purpose, as WCAG allows: a disabled control's text, the days a
// calendar does not let pick.
bool notToUse(const QQuickItem *text)
{
    // isEnabled() also takes the ancestors into account, so the label inside a disabled button is
    // caught here without looking at the button.
    if (!text->isEnabled())
        return true;
    // Only the direct parent is asked whether it is a calendar's day; a text nested deeper inside
    // the cell would be judged like any other text.
    const QQuickItem *day = text->parentItem();
    if (!day)
        return false;
    // property() gives an invalid QVariant for a name the item doesn't have, which tells this kind
    // of day cell from other items. A day with inMonth true and selectable false is not to be
    // used; with both true its text is checked.
    if (day->property("inMonth").isValid())
        return !(day->property("inMonth").toBool() && day->property("selectable").toBool());
    // The other kind of day cell carries one state instead of two flags. An item with neither kind
    // of property ends in false, so its text has to meet the contrast like the rest.
    const QVariant state = day->property("dayState");
    return state.isValid() && state.toInt() == int(DateRangePickerState::DayState::Disabled);
}

// The base is already a GoogleTest fixture, so the parameter comes in through WithParamInterface
// rather than TestWithParam, which would bring a second Test base.
class TabChainsTest : public RunningApplicationTest, public ::testing::WithParamInterface<Row>
{
protected:
    void TearDown() override
    {
        // Done before the base's teardown, since the member would otherwise live on until the
        // fixture is destroyed. For rows that never made a target the pointer is null and this
        // does nothing.
        target.reset();
        RunningApplicationTest::TearDown();
    }

    // Anna with one completed 60-shot session, the guidelines accepted; a PIN is asked.
    static void storeAnnaWithASession()
    {
        const Player anna = completeShooter(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airRifle10m);
        const Session stored = review_fixtures::session(QStringLiteral("done"), anna.id, MatchMode::match60, TargetType::airRifle,
                                                        review_fixtures::filledSeries(6, 10), true);
        {
            // The braces end the helper's life before the settings are written and before
            // toPlayerList() starts the application.
            DatabaseHelper database;
            // The player goes in first, as both sessions refer to her by anna.id.
            runTask(database.players().insertPlayer(anna));
            runTask(database.sessions().saveSession(stored));
            // A second session, left unfinished: 2 series of 10 make 20 of the 60 shots. It stands
            // beside the completed one so that both tabs of the session list have an entry.
            runTask(database.sessions().saveSession(review_fixtures::session(QStringLiteral("open"), anna.id, MatchMode::match60,
                                                                             TargetType::airRifle, review_fixtures::filledSeries(2, 10),
                                                                             false, 30)));
        }
        SettingsService settings;
        settings.setSafetyGuidelinesAccepted();
    }

    // Reaches the control by Tab alone and never by a click, so a control missing from the chain
    // fails the road to the screen before any walk begins.
    void activate(const QString &name)
    {
        ASSERT_TRUE(tabTo(window, name)) << name.toStdString();
        press(window, Qt::Key_Return);
    }

    void toPlayerList()
    {
        // Must come before start(), so that the list finds Anna when it is first loaded.
        storeAnnaWithASession();
        ASSERT_TRUE(start());
        // This wait spans the start of the application, hence a limit of its own instead of the
        // default.
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Anna Berg")) != nullptr; }, 30000));
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("playerManagementScreen")));
    }

    void enterPin()
    {
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("pinDialog")); }));
        // An open dialog does not yet mean a focused field. Keys go to the window's focus item, so
        // digits typed too early would miss the field.
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("pinField")); }));
        type(window, QStringLiteral("4827"));
        press(window, Qt::Key_Return);
    }

    void toSelector()
    {
        ASSERT_NO_FATAL_FAILURE(toPlayerList());
        ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("playerCard_Anna Berg")));
        ASSERT_NO_FATAL_FAILURE(enterPin());
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("matchSelectorScreen")));
    }

    void toSessionList()
    {
        ASSERT_NO_FATAL_FAILURE(toSelector());
        // The card's name ends in the enumerator's number. The mode has to be match60, the one
        // both stored sessions were saved with, or the list would have nothing of Anna's to show.
        ASSERT_TRUE(tabTo(window, QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::match60))));
        press(window, Qt::Key_Space);
        // The button is waited for after the mode is chosen, because activate() looks for it at
        // once.
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("loadSessionsButton")) != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("loadSessionsButton")));
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionResumeScreen")));
    }

    void toReviewPage(int page)
    {
        ASSERT_NO_FATAL_FAILURE(open(Screen::SessionList));
        ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("viewDetailsButton")));
        ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("sessionReviewScreen"), QStringLiteral("sessionResumeScreen")));
        // The page number is simply how often Right is pressed; page 0 presses nothing and stays
        // where the review opens.
        for (int i = 0; i < page; ++i)
            press(window, Qt::Key_Right);
        ASSERT_TRUE(atRest(window));
    }

    // The scoring screen of a practice, connected to the fake target.
    void toScoring(bool withRelease = false)
    {
        // The target listens and has its answers ready before start(), so the application finds it
        // at its first attempt to connect.
        target = std::make_unique<FakeTarget>();
        ASSERT_TRUE(target->listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort))
            << "run inside scripts/netns-run.sh";
        target->answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1","TX_VERSION":109)"), QByteArrayLiteral("Lane 1"));
        if (withRelease) {
            // Put in place before the application starts; an empty result means the release could
            // not be placed, and the firmware row could not go on.
            ASSERT_FALSE(firmware_release::place(appDataPath() + QStringLiteral("/firmware")).isEmpty());
        }
        // The match given at the start leads straight to the scoring screen, so this road needs
        // neither stored player nor PIN.
        ASSERT_TRUE(start(ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m"))));
        // This has to hold before the next wait, which dereferences the state.
        ASSERT_TRUE(waitUntil([&] { return scoringState() != nullptr; }, 30000));
        ASSERT_TRUE(waitUntil([&] { return scoringState()->linkSupervision()->isConnected(); }));
        ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("systemTool")) != nullptr; }));
    }

    void openSheet(const QString &tool, const QString &sheet)
    {
        ASSERT_TRUE(tabTo(window, tool, 120)) << tool.toStdString();
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, sheet); })) << sheet.toStdString();
    }

    // Each case returns by itself, and there is no default, so a compiler can warn of an
    // enumerator left out. Cases that end in a call such as toScoring() leave its failures to the
    // caller's check. Some cases call open() again for the screen beneath their dialog.
    void open(Screen screen)
    {
        switch (screen) {
        case Screen::PlayerList:
            return toPlayerList();
        case Screen::AddPlayerDialog:
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("addPlayerButton")));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("addPlayerDialog")); }));
            return;
        case Screen::PlayerProfile:
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("editPlayerButton")));
            ASSERT_NO_FATAL_FAILURE(enterPin());
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("playerProfileScreen")));
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("sessionCard")) != nullptr; }));
            return;
        case Screen::MatchSelector:
            return toSelector();
        case Screen::SessionList:
            // On the COMPLETED tab, where "View Details" shows; IN PROGRESS's "Resume Session" is
            // reached on the way.
            ASSERT_NO_FATAL_FAILURE(toSessionList());
            ASSERT_TRUE(tabTo(window, QStringLiteral("sessionTabs")));
            press(window, Qt::Key_Right);
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("viewDetailsButton")) != nullptr; }));
            ASSERT_TRUE(atRest(window));
            return;
        case Screen::ReviewOverview:
            return toReviewPage(0);
        case Screen::ReviewTargetAnalysis:
            return toReviewPage(1);
        case Screen::ReviewSeries:
            return toReviewPage(2);
        case Screen::ReviewAnalysis:
            // Deliberately more presses than there are pages: overview 0, target analysis 1, the
            // six series 2 to 7, analysis 8. It relies on Right doing nothing on the last page;
            // longer sessions than 18 series would need a larger number.
            return toReviewPage(20); // the last page, after one page per series
        case Screen::AnalysisDashboard:
            ASSERT_NO_FATAL_FAILURE(toSelector());
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("analysisButton")));
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("analysisDashboard"), QStringLiteral("matchSelectorScreen")));
            return;
        case Screen::AcademyHub:
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            ASSERT_NO_FATAL_FAILURE(openAcademy());
            return;
        case Screen::Help:
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("openHelpButton")));
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("helpScreen"), QStringLiteral("playerManagementScreen")));
            return;
        case Screen::Scoring:
            return toScoring();
        case Screen::ScoringBarsHidden:
            ASSERT_NO_FATAL_FAILURE(toScoring());
            // Set on the state directly, with no key pressed; only the walk that follows is the
            // keyboard's.
            scoringState()->views()->hideBars();
            ASSERT_TRUE(waitUntil([&] { return scoringState()->views()->barsHidden(); }));
            ASSERT_TRUE(atRest(window));
            return;
        case Screen::ReviewOptionsSheet:
            ASSERT_NO_FATAL_FAILURE(toScoring());
            return openSheet(QStringLiteral("reviewTool"), QStringLiteral("reviewOptionsSheet"));
        case Screen::SystemSheet:
            ASSERT_NO_FATAL_FAILURE(toScoring());
            return openSheet(QStringLiteral("systemTool"), QStringLiteral("systemSheet"));
        case Screen::LedSheet:
            ASSERT_NO_FATAL_FAILURE(toScoring());
            return openSheet(QStringLiteral("ledTool"), QStringLiteral("ledSheet"));
        case Screen::PaperSheet:
            ASSERT_NO_FATAL_FAILURE(toScoring());
            return openSheet(QStringLiteral("paperTool"), QStringLiteral("paperSheet"));
        case Screen::FirmwarePanel:
            ASSERT_NO_FATAL_FAILURE(toScoring(true));
            ASSERT_NO_FATAL_FAILURE(openSheet(QStringLiteral("systemTool"), QStringLiteral("systemSheet")));
            // Waits for the button to be enabled and not merely shown, since Tab passes over a
            // disabled control and the walk would miss it.
            ASSERT_TRUE(waitUntil([&] {
                QQuickItem *button = findShown(window, QStringLiteral("updateFirmware"));
                return button && button->isEnabled();
            }));
            return;
        case Screen::PinDialog:
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("playerCard_Anna Berg")));
            // Stops at the open dialog instead of calling enterPin(), which would send it away.
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("pinDialog")); }));
            return;
        case Screen::DobCalendar:
            ASSERT_NO_FATAL_FAILURE(open(Screen::AddPlayerDialog));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("dobField")));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("dobCalendar")); }));
            return;
        case Screen::AddPlayerEvents:
            // The further events unfolded from their header by Return: a check box each.
            ASSERT_NO_FATAL_FAILURE(open(Screen::AddPlayerDialog));
            ASSERT_TRUE(tabTo(window, QStringLiteral("moreEventsToggle")));
            press(window, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("moreEvent_10m Air Rifle")) != nullptr; }));
            // One ticked by Space: the box keeps the focus, and the walk goes on from it.
            ASSERT_TRUE(tabTo(window, QStringLiteral("moreEvent_10m Air Rifle")));
            press(window, Qt::Key_Space);
            ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("moreEvent_10m Air Rifle"))->property("checked").toBool(); }));
            // An EXPECT, so a lost focus is reported and the walk still takes place.
            EXPECT_TRUE(focusIsIn(window, QStringLiteral("moreEvent_10m Air Rifle")));
            return;
        case Screen::SecuritySettings:
            ASSERT_NO_FATAL_FAILURE(toPlayerList());
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("securitySettingsButton")));
            ASSERT_NO_FATAL_FAILURE(waitForScreen(QStringLiteral("securitySettingsScreen"), QStringLiteral("playerManagementScreen")));
            return;
        case Screen::ProfileAddEvent:
            ASSERT_NO_FATAL_FAILURE(open(Screen::PlayerProfile));
            ASSERT_NO_FATAL_FAILURE(activate(QStringLiteral("addEventButton")));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("addEventDialog")); }));
            return;
        case Screen::DateRangeDialog:
            ASSERT_NO_FATAL_FAILURE(open(Screen::AnalysisDashboard));
            ASSERT_TRUE(tabTo(window, QStringLiteral("timeChip3")));
            press(window, Qt::Key_Space);
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("dateRangePicker")); }));
            return;
        case Screen::Console:
            ASSERT_NO_FATAL_FAILURE(toScoring());
            // The same tool opens systemSheet on a key press; the way to the console is the long
            // press.
            ASSERT_TRUE(longPress(window, findShown(window, QStringLiteral("systemTool"))));
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("consoleCodeDialog")); }));
            ASSERT_TRUE(waitUntil([&] { QQuickItem *f = findShown(window, QStringLiteral("newCodeField")); return f && f->hasActiveFocus(); }));
            // The new code is given and then repeated, after which codeField asks for it once
            // more. All three entries must be the same for the console to open.
            for (int i = 0; i < 2; ++i) {
                type(window, QStringLiteral("QA417"));
                press(window, Qt::Key_Return);
            }
            ASSERT_TRUE(waitUntil([&] { QQuickItem *f = findShown(window, QStringLiteral("codeField")); return f && f->hasActiveFocus(); }));
            type(window, QStringLiteral("QA417"));
            press(window, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("commandConsole")); }));
            return;
        }
    }

    // Owned by the fixture and not by toScoring(), so the connection lasts through the walk.
    std::unique_ptr<FakeTarget> target;
};

TEST_P(TabChainsTest, TabReachesEveryControlThatTakesAClickAndMarksIt)
{
    const Row &row = GetParam();
    picturePrefix = QStringLiteral("tab-chain");
    ASSERT_NO_FATAL_FAILURE(open(row.screen));
    // No page is still sliding in over the one it leaves, and no popup is opening.
    ASSERT_TRUE(waitUntil([&] {
        // The stack view's class is private to Qt, so it is recognised by its class name; busy is
        // true while a page transition runs.
        for (QObject *o : window->findChildren<QObject *>())
            if (o->inherits("QQuickStackView") && o->property("busy").toBool())
                return false;
        return noPopupMoving(window);
    }));
    ASSERT_TRUE(atRest(window));
    // Taken before the walk, which moves the focus away from where the screen put it.
    picture(QString::fromLatin1(row.name));

    const screen_audit::TabWalk walk = screen_audit::walkTabChain(window);
    const QStringList faults = walk.findings();
    // The checks from here on are EXPECTs, so one run reports focus faults, a warning and faint
    // texts together; the chain is added to show where a fault lies.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString() << "\nchain: "
                                  << walk.chain.join(QStringLiteral(", ")).toStdString();
    // Asked after the walk, so that a warning raised by moving the focus counts too.
    EXPECT_TRUE(boundary->lastWarning().isEmpty()) << boundary->lastWarning().toStdString();
    if (row.texts) {
        // Read on the view as it opened (the walk has moved the focus on since; no ring matters).
        ASSERT_TRUE(atRest(window));
        // notToUse picks out the texts that are allowed to be faint.
        const QStringList faint = screen_audit::Scene(window).lowContrast(notToUse);
        EXPECT_TRUE(faint.isEmpty()) << faint.join(QStringLiteral("\n")).toStdString();
    }
}

// Rows without a third value leave texts false, so only the last six have their contrast read. The
// lambda names each instance after its row instead of its index, which lets a single screen be
// picked with a test filter.
INSTANTIATE_TEST_SUITE_P(
    EveryScreen, TabChainsTest,
    ::testing::Values(Row{"PlayerList", Screen::PlayerList}, Row{"AddPlayerDialog", Screen::AddPlayerDialog},
                      Row{"PlayerProfile", Screen::PlayerProfile}, Row{"MatchSelector", Screen::MatchSelector},
                      Row{"SessionList", Screen::SessionList}, Row{"ReviewOverview", Screen::ReviewOverview},
                      Row{"ReviewTargetAnalysis", Screen::ReviewTargetAnalysis}, Row{"ReviewSeries", Screen::ReviewSeries},
                      Row{"ReviewAnalysis", Screen::ReviewAnalysis},
                      Row{"AnalysisDashboard", Screen::AnalysisDashboard}, Row{"AcademyHub", Screen::AcademyHub},
                      Row{"Help", Screen::Help}, Row{"Scoring", Screen::Scoring},
                      Row{"ScoringBarsHidden", Screen::ScoringBarsHidden},
                      Row{"ReviewOptionsSheet", Screen::ReviewOptionsSheet}, Row{"SystemSheet", Screen::SystemSheet},
                      Row{"LedSheet", Screen::LedSheet}, Row{"PaperSheet", Screen::PaperSheet},
                      Row{"FirmwarePanel", Screen::FirmwarePanel}, Row{"Console", Screen::Console},
                      Row{"PinDialog", Screen::PinDialog, true}, Row{"DobCalendar", Screen::DobCalendar, true},
                      Row{"AddPlayerEvents", Screen::AddPlayerEvents, true}, Row{"SecuritySettings", Screen::SecuritySettings, true},
                      Row{"ProfileAddEvent", Screen::ProfileAddEvent, true}, Row{"DateRangeDialog", Screen::DateRangeDialog, true}),
    [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

} // namespace

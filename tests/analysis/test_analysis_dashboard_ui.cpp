// The dashboard in a real window over a history of 300 sessions of several modes: loaded at a
// phone, a desktop and a TV size without a QML warning, then driven by the keyboard alone (filter
// chips, the refresh key, the range picker, section headers, the comparison and both reports).
// With TARVEX_SCREENSHOT_DIR set the screens are saved there as pictures.

#include "analysis/analysis_dashboard_state.h"
#include "analysis/session_comparison_state.h"
#include "analysis/session_list_model.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "reports/pdf_saver.h"
#include "review/review_states.h"
#include "review/session_review_state.h"
#include "ui/app_error_boundary.h"
#include "ui/app_fonts.h"

#include "analysis_test_support.h"
#include "analysis_database_test.h"
#include "database_test_access.h"
#include "fake_save_location_chooser.h"
#include "qml_smoke.h"
#include "quick_view_support.h"
#include "test_environment.h"
#include "wait.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// Each macro pulls in a statically linked QML plugin. Nothing in C++ refers to these plugins
// otherwise, so without the macros the linker could drop them and an import such as Tarvex.Ui in
// bindMetrics would not resolve.
Q_IMPORT_QML_PLUGIN(Tarvex_AnalysisPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ReviewPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

using namespace analysis;
using namespace analysis_test;

namespace {

// The tests that need just one size take kSizes[1], and the drag test presses at (640, 300), the
// middle of that window's width. Reordering or changing the entries moves those tests too.
const QSize kSizes[] = {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)};

// Writes the window size into Responsive through a throwaway QML object, because Responsive is
// reached by name from QML. It has to run before the screen is loaded, so that the first layout
// already uses the right size class.
void bindMetrics(QmlSmoke &smoke, QSize size)
{
    QQmlComponent binder(&smoke.engine());
    binder.setData(QStringLiteral("import QtQuick\nimport Tarvex.Ui\nQtObject { Component.onCompleted: { "
                                  "Responsive.windowWidth = %1; Responsive.windowHeight = %2 } }\n")
                       .arg(size.width())
                       .arg(size.height())
                       .toUtf8(),
                   QUrl(QStringLiteral("qrc:/analysis/MetricsBinder.qml")));
    // create() runs Component.onCompleted before it returns, so both values are set here. The
    // object itself dies at the end of the scope, while Responsive belongs to the engine and keeps
    // them.
    std::unique_ptr<QObject> done(binder.create());
}

// Walks the visual tree depth first, the item itself included, and keeps every match in that
// order. It follows childItems() because an item made by a view or repeater has a visual parent
// but need not be a QObject child of it. A null root gives an empty list.
QList<QQuickItem *> itemsNamed(QQuickItem *item, const QString &name)
{
    QList<QQuickItem *> found;
    if (!item)
        return found;
    // A match does not end the descent, so an item of the same name nested inside another is found
    // as well.
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem *child : item->childItems())
        found += itemsNamed(child, name);
    return found;
}

// Returns the first visible item of that name, or null if there is none. isVisible() is false as
// soon as an ancestor is hidden, so items in a closed part of the page are passed over; an item
// merely scrolled out of view still counts as shown.
QQuickItem *shown(QmlSmoke &smoke, const QString &name)
{
    for (QQuickItem *item : itemsNamed(smoke.window()->contentItem(), name)) {
        if (item->isVisible())
            return item;
    }
    // The second search goes by QObject ownership and so reaches items that the visual tree under
    // contentItem does not lead to.
    for (QObject *object : smoke.window()->findChildren<QObject *>(name)) {
        auto *item = qobject_cast<QQuickItem *>(object);
        if (item && item->isVisible())
            return item;
    }
    return nullptr;
}

void screenshot(QmlSmoke &smoke, const QString &name)
{
    quick_view::screenshot(smoke, QStringLiteral("analysis-"), name);
}

// Climbs from the focused item through its visual parents, so a container such as a list or a grid
// counts as focused when one of its children holds the focus. With no focused item the answer is
// false.
bool focusIsIn(QmlSmoke &smoke, const QString &name)
{
    for (QQuickItem *item = quick_view::focused(smoke); item; item = item->parentItem()) {
        if (item->objectName() == name)
            return true;
    }
    return false;
}

::testing::AssertionResult tabTo(QmlSmoke &smoke, const QString &name, int maxTabs = 80)
{
    // Key presses move the focus only in an active window, so a failed activation is reported at
    // once instead of as a Tab that led nowhere.
    if (::testing::AssertionResult active = quick_view::activated(smoke); !active)
        return active;
    // The name is checked before each press, so no key is sent if the focus is already there. A
    // limit of 10 therefore reaches targets up to nine Tabs away.
    for (int i = 0; i < maxTabs; ++i) {
        if (focusIsIn(smoke, name))
            return ::testing::AssertionSuccess();
        QTest::keyClick(smoke.window(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Naming the item that holds the focus shows where the Tab chain got stuck or which part of
    // the screen it went round in.
    QQuickItem *focus = smoke.window()->activeFocusItem();
    return ::testing::AssertionFailure() << "Tab never reached " << name.toStdString() << " (focus on "
                                         << (focus ? focus->objectName().toStdString() : "nothing") << ")";
}

using quick_view::press;

// 300 sessions: 60- and 40-shot matches, finals, academy runs and practices.
QList<Session> mixedHistory()
{
    // Modes are reassigned by index, so the mix is the same on every run. Sessions that match no
    // rule keep the mode historySessions gave them.
    QList<Session> sessions = historySessions(300);
    for (int i = 0; i < sessions.size(); ++i) {
        Session &s = sessions[i];
        if (s.matchType == MatchMode::practice)
            continue;
        // The first rule that fits wins: 57 satisfies both 57 % 7 == 1 and 57 % 11 == 2 and
        // becomes a 40-shot match, not a final. Changing the order changes the mix.
        if (i % 7 == 1)
            s.matchType = MatchMode::match40;
        else if (i % 11 == 2)
            s.matchType = MatchMode::finals;
        else if (i % 13 == 3)
            s.matchType = MatchMode::txAcademy;
    }
    return sessions;
}

// Gives each test a database, a clock, a PDF saver and review states, and load() puts the screen
// on top of them. The dashboard state keeps pointers to these members, so the QmlSmoke that shows
// it must be local to the test body, which ends before the fixture is destroyed.
class DashboardUiTest : public AnalysisDatabaseTest
{
protected:
    void SetUp() override
    {
        AnalysisDatabaseTest::SetUp();
        AppFonts::registerApplicationFonts();
    }

    // Saves through db->sessions(), the same object load() hands to the dashboard, so the screen
    // reads back what really went through the database.
    void saveHistory()
    {
        for (const Session &s : mixedHistory())
            runTask(db->sessions().saveSession(s));
    }

    // Returns as soon as the reload has been started and the screen loaded, without waiting for
    // the data. Callers wait for body() to reach the value they expect before they look for items.
    AnalysisDashboardState *load(QmlSmoke &smoke, QSize size, EventType event = EventType::airRifle10m)
    {
        AppErrorBoundary::forEngine(&smoke.engine());
        bindMetrics(smoke, size);
        // The name comes back in the suggested report names as "AnnaBerg", with the space removed.
        Player player(QStringLiteral("Anna Berg"), 30, false, false, QStringLiteral("!"));
        player.id = QStringLiteral("p1");
        player.eventType = event;
        // The state is made before the view because the screen receives it as its initial
        // "dashboard" property; its bindings would otherwise start out on a missing object.
        auto *state = new AnalysisDashboardState({&db->sessions(), &clock, &saver, &reviewStates}, player, MatchTypeFilter::all);
        state->reload();
        QObject *view = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Analysis/qml/AnalysisDashboardScreen.qml")), size,
                                   {{QStringLiteral("dashboard"), QVariant::fromValue(state)}});
        // The parent deletes the state, so callers must not. If the screen failed to load there is
        // no view, and the window takes it instead.
        state->setParent(view ? view : static_cast<QObject *>(smoke.window()));
        return state;
    }

    // A fixed "today" keeps the time filters, the days of the range picker and the dates in the
    // report names independent of the machine's date.
    VirtualClock clock{kBase.addDays(300)};
    FakeSaveLocationChooser chooser;
    // The saver is built with the chooser, so the chooser has to be declared above it. The tests
    // set the chooser's answer in place of a real save dialog.
    PdfSaver saver{chooser, QProcessEnvironment()};
    ReviewStates reviewStates{ReviewStates::Services{}};
};

} // namespace

TEST_F(DashboardUiTest, TheDashboardShowsEverySectionAtEverySizeWithoutAWarning)
{
    saveHistory();
    // Each size gets its own engine, window and state, so neither warnings nor opened sections
    // carry over from the size before.
    for (const QSize size : kSizes) {
        QmlSmoke smoke;
        AnalysisDashboardState *state = load(smoke, size);
        ASSERT_TRUE(waitUntil([&] { return state->body() == AnalysisDashboardState::Body::Data; }));
        // The shot charts follow from a worker.
        ASSERT_TRUE(waitUntil([&] { return !state->chartLayers(ChartKind::heatmap, 12).isEmpty(); }));
        ASSERT_TRUE(smoke.nextFrame());
        // Checked here and again at the end of the pass, so a warning from the first load is told
        // apart from one that appears when the sections open.
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
        ASSERT_TRUE(shown(smoke, QStringLiteral("dataBody")));
        EXPECT_TRUE(shown(smoke, QStringLiteral("exportReport")));
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        screenshot(smoke, name + QStringLiteral("-top"));

        // Every section open, the comparison with five sessions picked; then the page a screen at a time.
        for (QQuickItem *section : itemsNamed(smoke.window()->contentItem(), QStringLiteral("sectionHeader"))) {
            QQuickItem *card = section->parentItem();
            if (!card->property("expanded").toBool())
                QMetaObject::invokeMethod(card, "toggle");
        }
        state->comparison()->selectLastN(5);
        QQuickItem *body = shown(smoke, QStringLiteral("dataBody"));
        ASSERT_NE(body, nullptr);
        // The opened sections have grown to their full height.
        const double height = quick_view::steady(smoke, [&] { return body->property("contentHeight"); }).toDouble();
        ASSERT_GT(height, 0);
        int page = 0;
        // Each step is 90 percent of the visible height, so neighbouring pictures overlap by a
        // tenth, and the last one is held at the bottom. With 800 visible of 2000, y runs 800,
        // 1520 and contentY becomes 800, 1200. A page that fits the window gives no picture here.
        for (double y = body->height(); y < height; y += body->height() * 0.9) {
            body->setProperty("contentY", std::min(y, height - body->height()));
            screenshot(smoke, name + QStringLiteral("-page%1").arg(++page));
        }
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
    }
}

TEST_F(DashboardUiTest, TheErrorAndEmptyBodiesShowTheirTexts)
{
    QmlSmoke smoke;
    AnalysisDashboardState *state = load(smoke, kSizes[1]);
    // Nothing was saved in this test, so the load succeeds with no sessions and ends in Empty, not
    // in Error.
    ASSERT_TRUE(waitUntil([&] { return state->body() == AnalysisDashboardState::Body::Empty; }));
    // The state changes first and the screen follows, hence a second wait for the item itself.
    EXPECT_TRUE(waitUntil([&] { return shown(smoke, QStringLiteral("emptyBody")) != nullptr; }));
    EXPECT_FALSE(shown(smoke, QStringLiteral("exportReport")));
    screenshot(smoke, QStringLiteral("empty"));
    // With the table gone the next read has to fail, which is a real database error rather than a
    // simulated one. The refresh key then shows that a reload also works from the empty body.
    runTask(DatabaseTestAccess(*db).run([](SqliteDb &d) { d.execute(QStringLiteral("DROP TABLE sessions")); }));
    press(smoke, Qt::Key_F5);
    ASSERT_TRUE(waitUntil([&] { return state->body() == AnalysisDashboardState::Body::Error; }));
    EXPECT_TRUE(waitUntil([&] { return shown(smoke, QStringLiteral("retryButton")) != nullptr; }));
    EXPECT_FALSE(shown(smoke, QStringLiteral("errorText"))->property("text").toString().isEmpty());
    screenshot(smoke, QStringLiteral("error"));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
}

TEST_F(DashboardUiTest, PullingThePageDownPastItsTopReloadsIt)
{
    for (const Session &s : historySessions(12))
        save(s);
    QmlSmoke smoke;
    AnalysisDashboardState *state = load(smoke, kSizes[1]);
    ASSERT_TRUE(waitUntil([&] { return state->body() == AnalysisDashboardState::Body::Data; }));
    // A reload may replace the data body and delete this item. QPointer turns null when that
    // happens, which the wait inside drag relies on.
    QPointer<QQuickItem> body = shown(smoke, QStringLiteral("dataBody"));
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(quick_view::steady(smoke, [&] { return body->property("contentHeight"); }).isValid());
    // Created after the first load, so it counts only the body changes the drags cause.
    QSignalSpy bodies(state, &AnalysisDashboardState::bodyChanged);

    // A short drag is a scroll, not a refresh.
    const QPoint from(640, 300);
    // Moves in 20 small steps with pauses, because the page recognises a drag from a series of
    // moves, not from one jump. A distance of 40 gives 2 pixels a step, 400 gives 20. An ASSERT
    // that fails in here leaves only the lambda, not the test.
    const auto drag = [&](int distance) {
        QTest::mousePress(smoke.window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 20; ++step) {
            QTest::mouseMove(smoke.window(), from + QPoint(0, distance * step / 20), 10);
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(smoke.window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, distance), 10);
        // The page has sprung back to its top.
        ASSERT_TRUE(waitUntil([&] { return !body || !body->property("moving").toBool(); }));
    };
    drag(40);
    EXPECT_EQ(bodies.count(), 0);
    drag(400);
    // A reload leaves Data and comes back to it, which makes two changes. Waiting for Data alone
    // could succeed at once on the body that was there before the drag.
    ASSERT_TRUE(waitUntil([&] { return bodies.count() >= 2 && state->body() == AnalysisDashboardState::Body::Data; }));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
}

TEST_F(DashboardUiTest, EveryControlWorksFromTheKeyboardAlone)
{
    saveHistory();
    QmlSmoke smoke;
    AnalysisDashboardState *state = load(smoke, kSizes[1]);
    ASSERT_TRUE(waitUntil([&] { return state->body() == AnalysisDashboardState::Body::Data; }));
    const auto loaded = [&] { return waitUntil([&] { return state->body() == AnalysisDashboardState::Body::Data; }); };

    // A time chip, then the refresh key.
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("timeChip1")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(loaded());
    // The chip numbers stand for fixed choices in this test: 1 is 30 days, 2 is all time and 3 is
    // the custom range.
    EXPECT_EQ(state->filters()->timeFilter(), TimeFilter::days30);
    QSignalSpy bodies(state, &AnalysisDashboardState::bodyChanged);
    press(smoke, Qt::Key_F5);
    // As in the drag test, two changes are required so that the Data body from before the key
    // press is not taken for the reloaded one.
    ASSERT_TRUE(waitUntil([&] { return bodies.count() >= 2 && state->body() == AnalysisDashboardState::Body::Data; }));

    // The custom range: open, pick two days with the arrows, confirm.
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("timeChip3")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return smoke.window()->activeFocusItem() && focusIsIn(smoke, QStringLiteral("monthGrid")); }));
    screenshot(smoke, QStringLiteral("range-picker"));
    // Up and Down move by a week, Left and Right by a day. From the clock's day two Ups give -14,
    // the first pick; Down and Right then give -14 + 7 + 1 = -6, the second.
    press(smoke, Qt::Key_Up);
    press(smoke, Qt::Key_Up);
    press(smoke, Qt::Key_Space);
    press(smoke, Qt::Key_Down);
    press(smoke, Qt::Key_Right);
    press(smoke, Qt::Key_Space);
    EXPECT_TRUE(state->filters()->rangePicker()->complete());
    // The small limit makes sure the confirm button is close behind the grid, not somewhere the
    // focus reaches after a long way round.
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("confirmRange"), 10));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(state->filters()->timeFilter(), TimeFilter::custom);
    // Both ends count, so the range spans -6 - (-14) + 1 = 9 days, with one session on each.
    EXPECT_EQ(state->dataPoints().size(), 9); // days -14 .. -6 of the clock's day

    // Back to all time; a match type.
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("timeChip2")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("matchChip2")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(state->filters()->matchType(), MatchTypeFilter::match60);
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("matchChip0")));
    // Going back to all match types matters for what follows: the button for all 300 sessions and
    // the rows below need the unfiltered history.
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(loaded());

    // A session row opens its review.
    QSignalSpy reviews(state, &AnalysisDashboardState::sessionReviewRequested);
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("sessionRow")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return reviews.count() == 1; }));

    // "Show all 300 sessions": the sheet lists them all; the second row opens its review.
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("showAllSessions")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("allSessionsList")); }));
    screenshot(smoke, QStringLiteral("all-sessions"));
    press(smoke, Qt::Key_Down);
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return reviews.count() == 2; }));
    // Down moved from the first row to the second, so the review must carry the id at index 1.
    // reviews[1][0] is the first argument of the second signal.
    EXPECT_EQ(reviews[1][0].value<SessionReviewState *>()->input().sessionId, state->sessions()->sessionIdAt(1));
    // Choosing a row closes the sheet. The wait keeps the following Tabs from landing in a sheet
    // that is still there.
    ASSERT_TRUE(waitUntil([&] { return !shown(smoke, QStringLiteral("allSessionsList")); }));

    // The comparison: open its section, pick the last five, tick off the first row.
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("compareSection")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shown(smoke, QStringLiteral("quickPick5")) != nullptr; }));
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("quickPick5")));
    press(smoke, Qt::Key_Space);
    EXPECT_EQ(state->comparison()->selectedCount(), 5);
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("comparisonList")));
    // Space acts on the list's current row, the first one, which the quick pick had selected, so
    // the count falls from 5 to 4.
    press(smoke, Qt::Key_Space);
    EXPECT_EQ(state->comparison()->selectedCount(), 4);

    // Both reports, each offered under its name and written where chosen.
    QTemporaryDir folder;
    // The answer must be in place before the key press, since the export asks the chooser for its
    // path while it runs.
    chooser.answer = folder.filePath(QStringLiteral("comparison.pdf"));
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("exportComparison")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(folder.filePath(QStringLiteral("comparison.pdf"))); }));
    // A file that exists does not prove that the run is over, so the second export waits for the
    // flag as well.
    ASSERT_TRUE(waitUntil([&] { return !state->reportRunning(); }));
    chooser.answer = folder.filePath(QStringLiteral("full.pdf"));
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("exportReport")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(folder.filePath(QStringLiteral("full.pdf"))); }));
    // One request per export. This is an ASSERT because the next lines index into the list.
    ASSERT_EQ(chooser.requests.size(), 2);
    // The name is made of player, report kind and the clock's day. kBase is 5 March 2025, so 300
    // days later the date part reads 30122025.
    EXPECT_EQ(chooser.requests[0].suggestedName, QStringLiteral("AnnaBerg-Comparison-") + clock.now().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".pdf"));
    EXPECT_EQ(chooser.requests[1].suggestedName, QStringLiteral("AnnaBerg-Analysis-") + clock.now().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".pdf"));
    QFile full(folder.filePath(QStringLiteral("full.pdf")));
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    // These five bytes open every PDF, so this tells a real document from an empty or wrong file;
    // the pages themselves are not examined.
    EXPECT_TRUE(full.read(5) == "%PDF-");

    // Escape goes back.
    QSignalSpy back(smoke.window()->contentItem()->childItems().first(), SIGNAL(back()));
    // The spy sits on the first child of the content item, the loaded screen. back() is declared
    // in QML and has no C++ member to point to, hence the SIGNAL string.
    press(smoke, Qt::Key_Escape);
    EXPECT_EQ(back.count(), 1);
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
}

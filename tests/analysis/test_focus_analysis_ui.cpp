// The focus analysis, the headband's presentation and the focus history in a real window over a
// real database: at a phone, a desktop and a TV size without a QML warning, the trimmed view, a
// failed read with its "Retry", and the history's texts. With TARVEX_SCREENSHOT_DIR set the
// screens are saved there as pictures.

#include "analysis/focus_analysis_state.h"
#include "analysis/focus_history_state.h"
#include "ui/app_error_boundary.h"
#include "ui/app_fonts.h"

#include "analysis_database_test.h"
#include "focus_fixtures.h"
#include "qml_smoke.h"
#include "quick_view_support.h"
#include "wait.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Imports the statically linked QML modules, without which the engine could not find them, then
// drives the focus screens as a user would see them. Each test first saves sessions, then hands a
// state object to a screen, which takes over its lifetime. Reads finish later, so tests wait for
// the state to reach the expected body and then for a frame before looking for items. Changes to
// the state, the table or a button then lead to the next view.
Q_IMPORT_QML_PLUGIN(Tarvex_AnalysisPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

using namespace analysis;
using namespace focus_fixtures;

namespace {

// The shorter sides are 400, 800 and 1080, and the column count checked below depends on them.
const QSize kSizes[] = {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)};
const QDateTime kFirst(QDate(2026, 2, 2), QTime(10, 0));

QString sizeName(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

// Sets the window size that the screens' layout reads. The values are written from QML because
// they belong to a singleton of this engine, so a new engine needs them set again.
void bindMetrics(QmlSmoke &smoke, QSize size)
{
    QQmlComponent binder(&smoke.engine());
    binder.setData(QStringLiteral("import QtQuick\nimport Tarvex.Ui\nQtObject { Component.onCompleted: { "
                                  "Responsive.windowWidth = %1; Responsive.windowHeight = %2 } }\n")
                       .arg(size.width())
                       .arg(size.height())
                       .toUtf8(),
                   QUrl(QStringLiteral("qrc:/analysis/FocusMetricsBinder.qml")));
    // Creating the object runs its completion handler, which does the assignment. The object can
    // then go: the singleton keeps the values.
    std::unique_ptr<QObject> done(binder.create());
}

class FocusAnalysisUiTest : public AnalysisDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base comes first, since it prepares the database that the tests use.
        AnalysisDatabaseTest::SetUp();
        AppFonts::registerApplicationFonts();
        player = Player(QStringLiteral("Anna Berg"), 30, false, false, QStringLiteral("!"));
        player.id = QStringLiteral("p1");
        player.eventType = EventType::airPistol10m;
    }

    // `count` sessions a week apart; those of `withSamples` carry their samples.
    void saveHistory(int count, const QList<int> &withoutSamples = {})
    {
        for (int i = 0; i < count; ++i) {
            // The focus level rises by 2 with each session, so a longer history has a rising
            // trend. Each session has three series of ten shots.
            const Session s = focusSession(QStringLiteral("session%1").arg(i), player.id, kFirst.addDays(7 * i), 3, 10, 50 + i * 2);
            save(s);
            if (!withoutSamples.contains(i))
                runTask(db->focus().insertFocusSamplesBatch(sampleRows(s, 50 + i * 2)));
            // Sessions without samples are listed as well, so an index here matches the number in
            // the id.
            sessions << s;
        }
    }

    // Loads a screen with its state set as an initial property, so the QML has it from its first
    // binding. A template keeps the concrete pointer type in the variant, which lets both kinds of
    // state use it.
    template <typename State>
    QObject *show(QmlSmoke &smoke, QSize size, const char *view, const char *property, State *state)
    {
        AppErrorBoundary::forEngine(&smoke.engine());
        // Must come before loading, or the first layout would be made for another size.
        bindMetrics(smoke, size);
        QObject *root = smoke.load(QUrl(QStringLiteral("qrc:/Tarvex/Analysis/qml/") + QLatin1String(view)), size,
                                   {{QLatin1String(property), QVariant::fromValue(state)}});
        // Hands the state to the screen, or to the window if loading failed, so it is deleted
        // either way and the test must not delete it.
        state->setParent(root ? root : static_cast<QObject *>(smoke.window()));
        return root;
    }

    // Returns an unowned object: ownership passes on only when it is given to show().
    FocusAnalysisState *analysis(const Session &session, bool hasFocusData = true)
    {
        return new FocusAnalysisState(db->focus(), {session.id, session.series, player, hasFocusData});
    }

    // Moving the table away makes every read of it fail while its rows survive, so the same data
    // can be brought back for a retry.
    void renameSamples(const char *from, const char *to)
    {
        runTask(DatabaseTestAccess(*db).run([=](SqliteDb &d) {
            // Table names cannot be bound as SQL parameters, so they are put into the text.
            d.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(from), QLatin1String(to)));
        }));
    }

    Player player{QStringLiteral("x"), 30, false, false, QStringLiteral("!")};
    QList<Session> sessions;
};

// Scrolls the screen's content to its end.
void scrollToEnd(QmlSmoke &smoke, const QString &content)
{
    QQuickItem *flick = smoke.findShown(content);
    ASSERT_NE(flick, nullptr);
    // The furthest offset is the content's height minus the visible height, held at 0 when the
    // content is shorter than the view.
    flick->setProperty("contentY", std::max(0.0, flick->property("contentHeight").toDouble() - flick->height()));
}

} // namespace

TEST_F(FocusAnalysisUiTest, TheAnalysisShowsItsCardsAndBothViewsAtEverySize)
{
    saveHistory(4);
    for (const QSize size : kSizes) {
        QmlSmoke smoke;
        FocusAnalysisState *state = analysis(sessions.last());
        show(smoke, size, "FocusAnalysisScreen.qml", "analysis", state);
        // The read finishes after show() has returned, so the cards cannot be checked before this.
        ASSERT_TRUE(waitUntil([&] { return state->body() == FocusAnalysisState::Body::Loaded; }));
        ASSERT_TRUE(smoke.nextFrame());
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
        EXPECT_EQ(smoke.findShown(QStringLiteral("seriesTimeline")) != nullptr, true);
        EXPECT_NE(smoke.findShown(QStringLiteral("correlationCard")), nullptr);
        EXPECT_NE(smoke.findShown(QStringLiteral("viewFocusTrendsButton")), nullptr) << "four sessions with samples";
        EXPECT_NE(smoke.findShown(QStringLiteral("correlationVerdict")), nullptr) << "thirty points: a verdict";
        quick_view::screenshot(smoke, QStringLiteral("focus-analysis-"), sizeName(size) + QStringLiteral("-full"));
        scrollToEnd(smoke, QStringLiteral("focusAnalysisContent"));
        quick_view::screenshot(smoke, QStringLiteral("focus-analysis-"), sizeName(size) + QStringLiteral("-summary"));

        state->setShowFullTimeline(false);
        ASSERT_TRUE(smoke.nextFrame());
        QQuickItem *grid = smoke.findShown(QStringLiteral("trimmedGrid"));
        ASSERT_NE(grid, nullptr);
        // The sides 800 and 1080 both fall in the two-column range, so even the largest window
        // does not get a third.
        EXPECT_EQ(grid->property("columns").toInt(), size.width() == 400 ? 1 : size.width() == 1280 ? 2 : 2)
            << "by the shorter side: under 600 one column, up to 1200 two";
        EXPECT_EQ(smoke.findShown(QStringLiteral("seriesTimeline")), nullptr);
        QQuickItem *flick = smoke.findShown(QStringLiteral("focusAnalysisContent"));
        // The offset was left at the end for the summary picture, so it is reset to start this one
        // at the top.
        flick->setProperty("contentY", 0);
        quick_view::screenshot(smoke, QStringLiteral("focus-analysis-"), sizeName(size) + QStringLiteral("-trimmed"));
        // Checked again because warnings from the trimmed view can only appear after the switch.
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
    }
}

TEST_F(FocusAnalysisUiTest, ASessionWithoutFocusDataShowsThePresentationAndReadsNothing)
{
    saveHistory(1);
    for (const QSize size : kSizes) {
        QmlSmoke smoke;
        // Samples exist, but the review said the session has no focus data: the presentation.
        FocusAnalysisState *state = analysis(sessions.first(), false);
        show(smoke, size, "FocusAnalysisScreen.qml", "analysis", state);
        // One frame is enough: there is no read to wait for.
        ASSERT_TRUE(smoke.nextFrame());
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
        EXPECT_NE(smoke.findShown(QStringLiteral("focusPromoPage")), nullptr);
        EXPECT_NE(smoke.findShown(QStringLiteral("mockupGraph")), nullptr);
        EXPECT_EQ(smoke.findShown(QStringLiteral("viewToggleFull")), nullptr);
        EXPECT_EQ(state->body(), FocusAnalysisState::Body::Loaded);
        // The table does hold samples for this session, so an average of 0 shows that they were
        // not read.
        EXPECT_EQ(state->stats().sessionAvgFocus, 0.0);
        quick_view::screenshot(smoke, QStringLiteral("focus-promo-"), sizeName(size));
    }
}

TEST_F(FocusAnalysisUiTest, TheHistoryShowsItsTrendAndTilesAtEverySize)
{
    // Twelve sessions less three without samples leave the nine expected below.
    saveHistory(12, {2, 5, 8});
    for (const QSize size : kSizes) {
        QmlSmoke smoke;
        // The session to highlight must be one with samples, or it would have no tile.
        auto *state = new FocusHistoryState(db->focus(), {player.id, player.name, std::nullopt, QStringLiteral("session10")});
        show(smoke, size, "FocusHistoryScreen.qml", "history", state);
        ASSERT_TRUE(waitUntil([&] { return state->body() == FocusHistoryState::Body::Content; }));
        ASSERT_TRUE(smoke.nextFrame());
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
        EXPECT_EQ(smoke.findShown(QStringLiteral("basedOnText"))->property("text").toString(), QStringLiteral("Based on 9 sessions"));
        EXPECT_EQ(state->tiles().size(), 9);
        // Tiles run newest first: the twelfth session is 77 days after February 2, which is April
        // 20.
        EXPECT_EQ(state->tiles().first().toMap().value(QStringLiteral("date")).toString(), QStringLiteral("Apr 20"));
        EXPECT_NE(smoke.findShown(QStringLiteral("highlightedTile")), nullptr);
        // The levels of the nine average about 61 and the last five about 67, a rise of roughly 6
        // and well past the limit of 3.
        EXPECT_EQ(state->trend().direction, TrendDirection::improving) << state->trend().message.toStdString();
        quick_view::screenshot(smoke, QStringLiteral("focus-history-"), sizeName(size));
        state->setShowScoreOverlay(true);
        quick_view::screenshot(smoke, QStringLiteral("focus-history-"), sizeName(size) + QStringLiteral("-scores"));
    }
}

TEST_F(FocusAnalysisUiTest, AFailedReadShowsItsErrorAndRetryInsteadOfTooFewSessions)
{
    saveHistory(2);
    // Done before the state exists, so its very first read fails.
    renameSamples("focus_samples", "focus_samples_away");
    QmlSmoke smoke;
    auto *history = new FocusHistoryState(db->focus(), {player.id, player.name, std::nullopt, QString()});
    show(smoke, QSize(1280, 800), "FocusHistoryScreen.qml", "history", history);
    ASSERT_TRUE(waitUntil([&] { return history->body() == FocusHistoryState::Body::Error; }));
    ASSERT_TRUE(smoke.nextFrame());
    EXPECT_NE(smoke.findShown(QStringLiteral("historyRetryButton")), nullptr);
    // A failed read must not look like a short history, which would tell the player to shoot more
    // sessions.
    EXPECT_EQ(smoke.findShown(QStringLiteral("historyInsufficient")), nullptr);
    quick_view::screenshot(smoke, QStringLiteral("focus-history-"), QStringLiteral("error"));

    QmlSmoke second;
    FocusAnalysisState *state = analysis(sessions.first());
    show(second, QSize(1280, 800), "FocusAnalysisScreen.qml", "analysis", state);
    ASSERT_TRUE(waitUntil([&] { return state->body() == FocusAnalysisState::Body::Error; }));
    ASSERT_TRUE(second.nextFrame());
    EXPECT_NE(second.findShown(QStringLiteral("focusRetryButton")), nullptr);

    // The table back: "Retry" reads again.
    renameSamples("focus_samples_away", "focus_samples");
    // Emits the button's signal by name, so the screen's own handler runs without a simulated
    // click position.
    QMetaObject::invokeMethod(second.findShown(QStringLiteral("focusRetryButton")), "clicked");
    ASSERT_TRUE(waitUntil([&] { return state->body() == FocusAnalysisState::Body::Loaded; }));
    EXPECT_GT(state->stats().sessionAvgFocus, 40.0);
    // Called on the state directly; the button's path was covered on the other screen.
    history->retry();
    // The same screen now reaches the other outcome: the read succeeds, but two sessions are one
    // short of the three a trend needs.
    ASSERT_TRUE(waitUntil([&] { return history->body() == FocusHistoryState::Body::Insufficient; }));
    ASSERT_TRUE(smoke.nextFrame());
    EXPECT_EQ(smoke.findShown(QStringLiteral("insufficientText"))->property("text").toString(),
              QStringLiteral("1 more session with Cortiva data needed for trend analysis."));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
}

// The dashboard's state over a real database file: loads under each filter, the sections' texts,
// the error and empty bodies, the comparison's picks and marks, the range picker, the review
// request and the reports' faults (a failed save is told, a cancel is not, one report at a time).

#include "analysis/analysis_dashboard_state.h"
#include "analysis/date_range_picker_state.h"
#include "analysis/session_comparison_state.h"
#include "analysis/session_list_model.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "reports/pdf_saver.h"
#include "review/review_states.h"
#include "review/session_review_state.h"

#include "analysis_test_support.h"
#include "analysis_database_test.h"
#include "database_test_access.h"
#include "fake_save_location_chooser.h"
#include "test_environment.h"
#include "wait.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis_test;

namespace {

// Shares its id with the row the base fixture inserts and with the built sessions. The dashboard
// is handed this object, so a test picks the event here whatever the stored row says.
Player shooter(EventType event)
{
    Player p(QStringLiteral("Anna Berg"), 30, true, false, QStringLiteral("!"));
    p.id = QStringLiteral("p1");
    p.eventType = event;
    return p;
}

// Keeps the cards' order, so a comparison with a list checks both which cards there are and how
// they are arranged.
QStringList cardTitles(const QVariantList &cards)
{
    QStringList titles;
    for (const QVariant &card : cards)
        titles << card.toMap().value(QStringLiteral("title")).toString();
    return titles;
}

// Runs a dashboard against the test's database with a virtual clock and a scripted save dialog.
// The state is given pointers to the other members and to the database's session store, so it is
// declared last and released first.
class DashboardTest : public AnalysisDatabaseTest
{
protected:
    void TearDown() override
    {
        // The state points into db, which the base's TearDown() destroys, so it has to go before
        // that call.
        state.reset();
        AnalysisDatabaseTest::TearDown();
    }

    // Session i is dated i days after kBase and has the id "h" plus i; the tests below derive
    // their expected rows and counts from that.
    void saveHistory(int count)
    {
        for (const Session &s : historySessions(count))
            runTask(db->sessions().saveSession(s));
    }

    // Returns with the first load finished, so a test can check sections at once. A further call
    // replaces the state, and a reference from an earlier call must not be used after it.
    AnalysisDashboardState &open(EventType event = EventType::airRifle10m, MatchTypeFilter filter = MatchTypeFilter::all)
    {
        state = std::make_unique<AnalysisDashboardState>(
            AnalysisDashboardState::Services{&db->sessions(), &clock, &saver, &reviews}, shooter(event), filter);
        runTask(state->loadData());
        return *state;
    }

    // Stands far beyond the histories saved here (30 sessions end on day 29), so a filter relative
    // to now finds none of them.
    VirtualClock clock{kBase.addDays(400)};
    FakeSaveLocationChooser chooser;
    // Must follow chooser, which it is built with; tests change chooser.answer later and the saver
    // acts on the new answer.
    PdfSaver saver{chooser, QProcessEnvironment()};
    ReviewStates reviews{ReviewStates::Services{}};
    std::unique_ptr<AnalysisDashboardState> state;
};

} // namespace

TEST(DashboardRules, DecimalScoresFollowTheEventAndWhetherFinalsAreInView)
{
    struct Case
    {
        EventType event;
        bool finals;
        bool decimal;
    };
    // Three behaviours: free pistol stays on whole scores even with finals, three-position rifle
    // and air pistol turn decimal only once finals are in view, and the last two events are
    // decimal without them.
    const Case cases[] = {
        {EventType::freePistol50m, false, false}, {EventType::freePistol50m, true, false},
        {EventType::rifle3P50m, false, false},    {EventType::rifle3P50m, true, true},
        {EventType::airPistol10m, false, false},  {EventType::airPistol10m, true, true},
        {EventType::airRifle10m, false, true},    {EventType::rapidFire25m, false, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnalysisFilters::useDecimalScoring(c.event, c.finals), c.decimal) << int(c.event) << c.finals;

    // Several modes share the txAcademy filter, so the mapping cannot be turned back from a filter
    // to one mode.
    const std::pair<MatchMode, MatchTypeFilter> modes[] = {
        {MatchMode::practice, MatchTypeFilter::practice}, {MatchMode::match60, MatchTypeFilter::match60},
        {MatchMode::match40, MatchTypeFilter::match40},   {MatchMode::finals, MatchTypeFilter::finals},
        {MatchMode::catchMe, MatchTypeFilter::catchMe},   {MatchMode::txSpread, MatchTypeFilter::txAcademy},
        {MatchMode::rankMe, MatchTypeFilter::txAcademy},  {MatchMode::txAcademy, MatchTypeFilter::txAcademy},
        {MatchMode::shadowMatch, MatchTypeFilter::txAcademy}, {MatchMode::championshipSim, MatchTypeFilter::txAcademy},
        {MatchMode::txFinalsComp, MatchTypeFilter::txAcademy},
    };
    for (const auto &[mode, filter] : modes)
        EXPECT_EQ(AnalysisDashboardState::filterForMode(mode), filter) << int(mode);

    // Dates appear only when the custom filter is active and a range is set; either one alone
    // leaves the plain word. A one-day range still prints both ends.
    EXPECT_EQ(AnalysisFilters::customChipLabel(true, std::nullopt), QStringLiteral("Custom"));
    EXPECT_EQ(AnalysisFilters::customChipLabel(false, std::pair(QDate(2025, 3, 1), QDate(2025, 3, 15))), QStringLiteral("Custom"));
    EXPECT_EQ(AnalysisFilters::customChipLabel(true, std::pair(QDate(2025, 3, 1), QDate(2025, 3, 15))), QStringLiteral("3/1 - 3/15"));
    EXPECT_EQ(AnalysisFilters::customChipLabel(true, std::pair(QDate(2025, 3, 7), QDate(2025, 3, 7))), QStringLiteral("3/7 - 3/7"));
}

TEST(DashboardRules, TheReportsFocusFiguresCountTenSamplesAPoint)
{
    // Twelve shots carry a focus level, seven at 75 and five at 40. At ten samples a shot that
    // makes 70 high samples out of 120, so the threshold for high lies somewhere above 40 and no
    // higher than 75.
    SessionDataPoint session = point(SessionCategory::practice, 90, 0);
    for (int i = 0; i < 12; ++i) {
        ShotPoint shot;
        shot.score = i % 2;
        shot.decimalScore = 9.5;
        shot.focusLevel = i < 7 ? 75.0 : 40.0;
        session.shots.append(shot);
    }
    // Left out of the points, which is why 12 and not 13 are expected below.
    session.shots.append(ShotPoint{}); // no focus level
    const auto points = AnalysisDashboardState::focusPoints({session});
    ASSERT_TRUE(points);
    EXPECT_EQ(points->size(), 12);
    const auto summary = AnalysisDashboardState::focusSummary(points);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->value(QStringLiteral("high_focus_samples")), 70);
    EXPECT_EQ(summary->value(QStringLiteral("total_samples")), 120);
    EXPECT_EQ(summary->value(QStringLiteral("total_blinks")), 0);
    // point() adds no shots, so there is no focus data at all: the result is an empty optional,
    // not an empty list, and focusSummary() passes that absence on.
    EXPECT_FALSE(AnalysisDashboardState::focusPoints({point(SessionCategory::completed, 500, 1)}));
    EXPECT_FALSE(AnalysisDashboardState::focusSummary(std::nullopt));
}

TEST_F(DashboardTest, ALoadFillsEverySectionAndEachFilterReloads)
{
    saveHistory(30);
    AnalysisDashboardState &dashboard = open();
    EXPECT_EQ(dashboard.body(), AnalysisDashboardState::Body::Data);
    EXPECT_EQ(dashboard.sessionSectionTitle(), QStringLiteral("Session Overview (30)"));
    EXPECT_EQ(dashboard.sessions()->rowCount(), 30);
    // The page itself lists 20 of the 30 rows; the text checked next offers the rest.
    EXPECT_EQ(dashboard.inlineSessionCount(), 20);
    EXPECT_EQ(dashboard.showAllText(), QStringLiteral("Show all 30 sessions"));
    EXPECT_EQ(cardTitles(dashboard.summaryCards()),
              (QStringList{QStringLiteral("Sessions"), QStringLiteral("Avg Score"), QStringLiteral("Personal Best"),
                           QStringLiteral("Trend"), QStringLiteral("Inner 10 Rate"), QStringLiteral("Total Shots"),
                           QStringLiteral("Completion")}));
    // Of sessions 0 to 29, every fifth from 4 on is a practice (6), number 16 stops at 25 shots (1
    // unfinished), and the other 23 are complete.
    EXPECT_EQ(dashboard.summaryCards()[0].toMap().value(QStringLiteral("subtitle")).toString(), QStringLiteral("23C 1U 6P"));
    EXPECT_TRUE(dashboard.scoreTrends().value(QStringLiteral("message")).toString().isEmpty());
    // The shot charts follow the data from a worker.
    ASSERT_TRUE(waitUntil([&] { return !dashboard.chartLayers(ChartKind::spread, 12).isEmpty(); }));
    EXPECT_TRUE(dashboard.shotPlacement().value(QStringLiteral("spreadText")).toString().startsWith(QStringLiteral("Spread: ")));
    EXPECT_TRUE(dashboard.practiceVsCompetition().value(QStringLiteral("visible")).toBool());
    EXPECT_EQ(dashboard.fatigue().value(QStringLiteral("boxes")).toList().size(), 3);
    for (ChartKind kind : {ChartKind::scoreTimeline, ChartKind::ringDistribution, ChartKind::heatmap, ChartKind::spread,
                           ChartKind::groupSizeTrend, ChartKind::clockRadar, ChartKind::shotInterval,
                           ChartKind::intervalScatter, ChartKind::fatigue})
        EXPECT_FALSE(dashboard.chartLayers(kind, 12).isEmpty()) << int(kind);
    // The newest session is the first row.
    EXPECT_EQ(dashboard.sessions()->sessionIdAt(0), QStringLiteral("h29"));

    // A match-type chip: practice only, and "Practice vs Competition" leaves.
    QSignalSpy bodies(&dashboard, &AnalysisDashboardState::bodyChanged);
    // The argument is the chip's position in the row, not a MatchTypeFilter value, so a reordering
    // of the chips changes what this picks.
    dashboard.filters()->chooseMatchType(6);
    // The body is already Data from the first load, so that alone proves nothing. Two changes,
    // away from Data and back, show that the reload has run.
    ASSERT_TRUE(waitUntil([&] { return dashboard.body() == AnalysisDashboardState::Body::Data && bodies.count() >= 2; }));
    EXPECT_EQ(dashboard.sessions()->rowCount(), 6);
    EXPECT_FALSE(dashboard.practiceVsCompetition().value(QStringLiteral("visible")).toBool());
    EXPECT_EQ(dashboard.scoreTrends().value(QStringLiteral("message")).toString(), QStringLiteral("No match sessions to analyze"));
    EXPECT_TRUE(dashboard.chartLayers(ChartKind::scoreTimeline, 12).isEmpty());
    // Practice sessions are not offered for comparison, so this filter leaves nothing to compare.
    EXPECT_FALSE(dashboard.comparison()->enoughSessions());

    // A custom range keeps its last day whole: sessions of days 3 to 5.
    dashboard.filters()->chooseMatchType(0);
    ASSERT_TRUE(waitUntil([&] { return dashboard.body() == AnalysisDashboardState::Body::Data; }));
    bodies.clear();
    // Sessions start at 10:00, so h5 is kept only if the range runs past the start of its last
    // day; h3, h4 and h5 make the three rows.
    dashboard.filters()->pickCustomRange(kBase.date().addDays(3), kBase.date().addDays(5));
    ASSERT_TRUE(waitUntil([&] { return dashboard.body() == AnalysisDashboardState::Body::Data && bodies.count() >= 2; }));
    // Choosing the range sets both the filter and its dates; a reload for each would give four
    // changes.
    EXPECT_EQ(bodies.count(), 2); // one load
    EXPECT_EQ(dashboard.sessions()->rowCount(), 3);
    EXPECT_EQ(dashboard.filters()->timeChips().last().toMap().value(QStringLiteral("label")).toString(),
              AnalysisFilters::customChipLabel(true, std::pair(kBase.date().addDays(3), kBase.date().addDays(5))));

    // Last 7 days of a clock 400 days on: nothing, the empty body without export.
    dashboard.filters()->chooseTimeFilter(0);
    // The clock is at day 400 and the newest session at day 29, so the week holds none and the
    // body settles on Empty.
    ASSERT_TRUE(waitUntil([&] { return dashboard.body() == AnalysisDashboardState::Body::Empty; }));
    EXPECT_FALSE(dashboard.canExport());
}

TEST_F(DashboardTest, ScoresAreDecimalOnlyWhereTheEventWantsThem)
{
    // Session 9 is the newest and a practice (9 % 5 == 4), so row 0 is a practice and row 1 is the
    // match h8.
    saveHistory(10);
    AnalysisDashboardState &pistol = open(EventType::airPistol10m);
    EXPECT_FALSE(pistol.filters()->useDecimalScoring());
    // Card 2 is Personal Best. The same card is read again for the rifle shooter, so only the
    // event differs between the two checks.
    const QString integerBest = pistol.summaryCards()[2].toMap().value(QStringLiteral("value")).toString();
    EXPECT_FALSE(integerBest.contains(QLatin1Char('.')));
    // Row 1 is a match (the newest session is a practice, whose best series is always decimal).
    EXPECT_EQ(pistol.sessions()->data(pistol.sessions()->index(0), SessionListModel::ModeRole).toString(), QStringLiteral("Practice"));
    EXPECT_TRUE(pistol.sessions()->data(pistol.sessions()->index(0), SessionListModel::ScoreRole).toString().startsWith(QStringLiteral("Best: ")));
    EXPECT_FALSE(pistol.sessions()->data(pistol.sessions()->index(1), SessionListModel::ScoreRole).toString().contains('.'));
    AnalysisDashboardState &rifle = open(EventType::airRifle10m);
    EXPECT_TRUE(rifle.summaryCards()[2].toMap().value(QStringLiteral("value")).toString().contains(QLatin1Char('.')));
}

TEST_F(DashboardTest, AFailedLoadShowsTheErrorAndKeepsTheEarlierDataForTheReport)
{
    saveHistory(6);
    AnalysisDashboardState &dashboard = open();
    ASSERT_TRUE(dashboard.canExport());
    runTask(DatabaseTestAccess(*db).run([](SqliteDb &d) { d.execute(QStringLiteral("DROP TABLE sessions")); }));
    runTask(dashboard.loadData());
    EXPECT_EQ(dashboard.body(), AnalysisDashboardState::Body::Error);
    EXPECT_FALSE(dashboard.errorText().isEmpty());
    // The six points of the first load outlive the failure, and export stays possible because of
    // them, although the body shows the error.
    EXPECT_EQ(dashboard.dataPoints().size(), 6);
    EXPECT_TRUE(dashboard.canExport());
}

TEST_F(DashboardTest, AReportFailureIsToldACancelIsNotAndOneReportRunsAtATime)
{
    saveHistory(6);
    AnalysisDashboardState &dashboard = open();
    QSignalSpy notices(&dashboard, &AnalysisDashboardState::notice);

    // No answer stands for a cancelled dialog: the run ends quietly and must still clear the
    // running flag, or the next report could not start.
    chooser.answer = std::nullopt;
    runTask(dashboard.runFullReport());
    EXPECT_EQ(notices.count(), 0);
    EXPECT_FALSE(dashboard.reportRunning());

    // No folder can be created under /proc, so the dialog succeeds and the write after it fails.
    chooser.answer = QStringLiteral("/proc/no-such-folder/report.pdf");
    runTask(dashboard.runFullReport());
    ASSERT_EQ(notices.count(), 1);
    EXPECT_TRUE(notices[0][0].toString().startsWith(QStringLiteral("Failed to save report: ")));
    // The second argument marks the notice as a failure.
    EXPECT_TRUE(notices[0][1].toBool());

    // While one report runs the action is disabled and a second press does nothing.
    QTemporaryDir folder;
    chooser.answer = folder.filePath(QStringLiteral("a.pdf"));
    // Drops the requests of the two runs above, so the count at the end covers only the presses
    // that follow.
    chooser.requests.clear();
    // Unlike the awaited runFullReport(), this returns while the report is still under way. The
    // running flag must be set by then, since the next presses come before the event loop turns.
    dashboard.exportFullReport();
    EXPECT_TRUE(dashboard.reportRunning());
    dashboard.exportFullReport();
    // Gives the comparison sessions to export, so that the running report, and not an empty
    // selection, is what stops its export.
    dashboard.comparison()->selectAll();
    dashboard.comparison()->exportComparison();
    ASSERT_TRUE(waitUntil([&] { return !dashboard.reportRunning(); }));
    EXPECT_EQ(chooser.requests.size(), 1);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("a.pdf"))));
    // Still the one notice from the failed save: neither the finished report nor the ignored
    // presses add one.
    EXPECT_EQ(notices.count(), 1);
}

TEST_F(DashboardTest, TheReviewOpensOnlyForAStoredSessionWithTheDecimalsOfItsMode)
{
    // The only stored session, and a final, so its decimal rule differs from the one the dashboard
    // uses for air pistol under the all filter.
    Session finals = session(QStringLiteral("f1"), MatchMode::finals, kBase, 24, QStringLiteral("complete"));
    runTask(db->sessions().saveSession(finals));
    AnalysisDashboardState &dashboard = open(EventType::airPistol10m);
    QSignalSpy requests(&dashboard, &AnalysisDashboardState::sessionReviewRequested);
    // Goes first, so a signal for the unknown id would show up in the count of one checked below.
    dashboard.openSessionReview(QStringLiteral("gone"));
    dashboard.openSessionReview(QStringLiteral("f1"));
    // wait() sees only signals that arrive after it is called, so the count covers a request that
    // was already delivered.
    ASSERT_TRUE(requests.wait(kPatienceMs) || requests.count() > 0);
    ASSERT_EQ(requests.count(), 1);
    auto *review = requests[0][0].value<SessionReviewState *>();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->parent(), &dashboard) << "the review lives no longer than the dashboard";
    const SessionReviewInput &input = review->input();
    EXPECT_EQ(input.sessionId, QStringLiteral("f1"));
    EXPECT_EQ(input.series.size(), finals.series.size());
    // Decimals come from the session's own mode, a final, while the next check but one shows the
    // dashboard itself on whole scores.
    EXPECT_TRUE(input.useDecimal);
    EXPECT_FALSE(dashboard.filters()->useDecimalScoring());
    EXPECT_EQ(input.matchTypeName, QStringLiteral("Finals"));
    EXPECT_EQ(input.matchMode, MatchMode::finals);
    EXPECT_EQ(input.requiredShots, 24);
    // The times of its own format: a final has five minutes of sighting and no preparation.
    EXPECT_EQ(input.prepTime, 0);
    // In seconds: 300 is the five minutes.
    EXPECT_EQ(input.sightingTime, 300);
    EXPECT_EQ(input.eventType, EventType::airPistol10m);
    EXPECT_EQ(input.targetType, TargetType::airPistol) << "the target of the player's current event";
    ASSERT_TRUE(input.player.has_value());
}

TEST(SessionComparison, QuickPicksAndMarksFollowTheNewestSelectedSession)
{
    // Oldest first, as loaded: the best score twice among the older sessions.
    QList<SessionDataPoint> sessions{point(SessionCategory::completed, 570, 1), point(SessionCategory::completed, 575, 2),
                                     point(SessionCategory::completed, 575, 3), point(SessionCategory::unfinished, 300, 4),
                                     point(SessionCategory::practice, 500, 5), point(SessionCategory::completed, 560, 6)};
    // Sessions are named by day, so index 5 is s6, the newest and thus the reference. Against its
    // 3.20, s3 is 0.005 wider, s2 is 0.05 wider and s1 is 0.30 tighter, one case for each mark in
    // the group size row.
    sessions[5].meanRadius = 3.20;
    sessions[2].meanRadius = 3.205;
    sessions[1].meanRadius = 3.25;
    sessions[0].meanRadius = 2.9;
    sessions[1].innerTens = 9;
    SessionComparisonState comparison(sessions, EventType::airRifle10m, true);
    EXPECT_EQ(comparison.rowCount(), 5); // practice is never offered
    EXPECT_TRUE(comparison.enoughSessions());

    // The best earlier score, 575, belongs to both s2 and s3; the older one wins the tie. The
    // selection is listed newest first, whatever the order of the input.
    comparison.selectLatestVsPB();
    QStringList picked;
    for (const SessionDataPoint &s : comparison.selectedSessions())
        picked << s.sessionId;
    EXPECT_EQ(picked, (QStringList{QStringLiteral("s6"), QStringLiteral("s2")}));

    comparison.selectAll();
    // Of the five rows offered, s4 stays unticked, which leaves s6, s3, s2 and s1 as the table's
    // columns.
    EXPECT_EQ(comparison.selectedCount(), 4); // the unfinished one is never picked
    const QVariantList rows = comparison.tableRows();
    // Row is the metric and column the session, with column 0 the reference. It reads the copy of
    // the rows taken above, so later changes to the selection do not reach it.
    const auto cell = [&](int row, int column) { return rows[row].toMap()[QStringLiteral("cells")].toList()[column].toMap(); };
    // Group size: columns s6 (reference), s3, s2, s1.
    EXPECT_EQ(cell(2, 0)[QStringLiteral("color")].value<QColor>(), QColor(0x37, 0x41, 0x51));
    // A difference of 0.005 counts as equal and keeps the neutral colour; 0.05 is enough for a
    // mark.
    EXPECT_EQ(cell(2, 1)[QStringLiteral("color")].value<QColor>(), QColor(0x37, 0x41, 0x51));
    // Red for a wider group than the reference, green for a tighter one. Inner tens run the other
    // way, where more is better.
    EXPECT_EQ(cell(2, 2)[QStringLiteral("color")].value<QColor>(), QColor(0xDC, 0x26, 0x26));
    EXPECT_EQ(cell(2, 3)[QStringLiteral("color")].value<QColor>(), QColor(0x16, 0xA3, 0x4A));
    EXPECT_EQ(cell(1, 2)[QStringLiteral("color")].value<QColor>(), QColor(0x16, 0xA3, 0x4A)); // more inner tens
    EXPECT_EQ(cell(4, 2)[QStringLiteral("color")].value<QColor>(), QColor(0x37, 0x41, 0x51)); // shots fired unmarked
    EXPECT_EQ(comparison.tableHeader().first(), QStringLiteral("Metric"));

    // One ticked: the hint; none: nothing.
    // Rows: s6, s4 (unfinished), s3, s2, s1.
    comparison.selectLastN(3);
    // The last three completed sessions sit in rows 0, 2 and 3, as row 1 is the unfinished s4.
    // Clearing 0 and 2 leaves only s2, which the toggle of row 3 then removes.
    comparison.setChecked(0, false);
    comparison.setChecked(2, false);
    EXPECT_TRUE(comparison.showHint());
    comparison.toggle(3);
    EXPECT_FALSE(comparison.showHint());
    EXPECT_EQ(comparison.selectedCount(), 0);

    // Latest vs PB when the newest is the best: the selection stays.
    QList<SessionDataPoint> best{point(SessionCategory::completed, 570, 1), point(SessionCategory::completed, 590, 2)};
    SessionComparisonState newestBest(best, EventType::airRifle10m, true);
    // Row 1 is the older session, since rows run newest first. With no better earlier session to
    // set against the newest, the pick must leave this tick alone.
    newestBest.toggle(1);
    newestBest.selectLatestVsPB();
    EXPECT_EQ(newestBest.selectedCount(), 1);

    // One completed and one unfinished: picks do nothing, ticking both compares them.
    SessionComparisonState mixed({point(SessionCategory::completed, 570, 1), point(SessionCategory::unfinished, 300, 2)},
                                 EventType::airRifle10m, true);
    // Quick picks count completed sessions only, and a single one makes no pair, so nothing gets
    // ticked.
    mixed.selectAll();
    mixed.selectLastN(3);
    EXPECT_EQ(mixed.selectedCount(), 0);
    // Ticking by hand is not bound by that rule: the unfinished session is accepted and, being the
    // newest, comes first.
    mixed.toggle(0);
    mixed.toggle(1);
    EXPECT_TRUE(mixed.showComparison());
    EXPECT_EQ(mixed.selectedSessions().first().sessionId, QStringLiteral("s2"));
    EXPECT_FALSE(mixed.hasOverlay()); // no shots
}

TEST(SessionComparison, SevenSessionsTakeTheFirstColourAgain)
{
    QList<SessionDataPoint> sessions;
    for (int i = 0; i < 7; ++i) {
        SessionDataPoint s = point(SessionCategory::completed, 500 + i, i);
        // The overlay draws shots, and point() supplies none, so each session needs at least one
        // here.
        s.shots.append(ShotPoint{1.0 * i, 0.0, 9});
        sessions.append(s);
    }
    SessionComparisonState comparison(sessions, EventType::airRifle10m, false);
    comparison.selectAll();
    const QVariantList legend = comparison.legend();
    ASSERT_EQ(legend.size(), 7);
    // Six colours go round: entry 6 takes the colour of entry 0.
    EXPECT_EQ(legend[6].toMap()[QStringLiteral("color")], legend[0].toMap()[QStringLiteral("color")]);
    // The legend runs newest first, so entry 0 is day 6 with 500 + 6 = 506, printed whole because
    // decimals are off.
    EXPECT_EQ(legend[0].toMap()[QStringLiteral("label")].toString(), shortDateText(sessions[6].date) + QStringLiteral(" (506)"));
    // The number of layers does not grow with the sessions: seven of them still give two.
    EXPECT_EQ(comparison.chartLayers(ChartKind::comparisonOverlay, 12).size(), 2);
}

TEST(DateRangePicker, TwoPicksMakeARangeWithinTheLimits)
{
    DateRangePickerState picker;
    picker.setLimits(QDate(2020, 1, 1), QDate(2025, 3, 20));
    // Invalid dates mean no range yet; the picker then opens on the month of the upper limit, with
    // nothing later to page to.
    picker.open(QDate(), QDate());
    // Months count from 0, here and in pickDay() and dayState(), so 2 is March; the QDate values
    // count from 1.
    EXPECT_EQ(picker.month(), 2);
    EXPECT_FALSE(picker.canGoForward());
    EXPECT_FALSE(picker.complete());
    picker.pickDay(2025, 2, 10);
    picker.pickDay(2025, 2, 4); // before the start: a new start
    EXPECT_EQ(picker.start(), QDate(2025, 3, 4));
    EXPECT_FALSE(picker.complete());
    // March 25 lies after the limit of March 20. It must not end the range, so the pick of the
    // 15th can still do so.
    picker.pickDay(2025, 2, 25); // past the last day: ignored
    picker.pickDay(2025, 2, 15);
    EXPECT_TRUE(picker.complete());
    EXPECT_EQ(picker.rangeText(), QStringLiteral("Mar 4, 2025 - Mar 15, 2025"));
    EXPECT_EQ(picker.dayState(2025, 2, 10, 2, 0), DateRangePickerState::DayState::InRange);
    EXPECT_EQ(picker.dayState(2025, 2, 4, 2, 0), DateRangePickerState::DayState::Start);
    EXPECT_EQ(picker.dayState(2025, 2, 21, 2, 0), DateRangePickerState::DayState::Disabled);
    // February 28 lies within the limits but not in the March grid being asked about, so it is
    // Outside and not Disabled.
    EXPECT_EQ(picker.dayState(2025, 1, 28, 2, 0), DateRangePickerState::DayState::Outside);

    // The keyboard: a week back crosses into February; the focus never leaves the limits.
    picker.moveFocus(-15);
    EXPECT_EQ(picker.month(), 1);
    picker.pickFocused();
    // Fifteen days back from March 15 is February 28. The range was complete, so this pick begins
    // a new one.
    EXPECT_EQ(picker.start(), QDate(2025, 2, 28));
    picker.moveFocus(100);
    // A hundred days on would be June 8; the focus stops at the upper limit instead.
    EXPECT_EQ(picker.focusDate(), QDate(2025, 3, 20));
    // Only the start is out of bounds, yet the range is dropped whole and not trimmed to the
    // limits.
    picker.open(QDate(2019, 5, 1), QDate(2025, 3, 1)); // outside the limits: no range
    EXPECT_FALSE(picker.start().isValid());
}

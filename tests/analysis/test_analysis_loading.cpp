// Loading a player's history for analysis from a real database file, and the cutting, ordering,
// categorising and reduction of the sessions read.

#include "analysis/analysis_report_tables.h"
#include "analysis/analysis_service.h"
#include "core/clock.h"
#include "data/database_helper.h"

#include "analysis_test_support.h"
#include "analysis_database_test.h"
#include "database_test_access.h"
#include "test_environment.h"
#include "wait.h"

#include <QDir>
#include <QLoggingCategory>

#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis_test;

namespace {

// Reads sessions back from the test database through AnalysisService, with a fixed clock for the
// relative time filters. The tests without this fixture call the static functions of the service
// on sessions built in memory and need no database.
class AnalysisLoadingTest : public AnalysisDatabaseTest
{
protected:
    // Loads for player "p1" and waits for the result. Without bounds or a type it applies the time
    // filter alone. An exception from the read passes out through runTask, which the failed-read
    // test depends on.
    QList<SessionDataPoint> load(TimeFilter time, std::optional<QDateTime> start = std::nullopt,
                                 std::optional<QDateTime> end = std::nullopt,
                                 MatchTypeFilter type = MatchTypeFilter::all)
    {
        AnalysisService service(db->sessions(), clock);
        return runTask(service.loadPlayerSessions(QStringLiteral("p1"), time, start, end, type));
    }

    // Noon on 20 March 2025, 15 days after kBase.
    VirtualClock clock{QDateTime(QDate(2025, 3, 20), QTime(12, 0))};
};

// Keeps the order of the points, so comparing the lists checks the sorting as well as the
// selection.
QStringList ids(const QList<SessionDataPoint> &points)
{
    QStringList list;
    for (const SessionDataPoint &p : points)
        list << p.sessionId;
    return list;
}

TEST_F(AnalysisLoadingTest, LeavesSessionsWithoutShotsOutAndDeletesNothing)
{
    // Saved newest first on purpose: the expected list is oldest first, so the order cannot come
    // from the order of saving.
    save(session(QStringLiteral("newer"), MatchMode::match60, kBase.addDays(2), 60, QStringLiteral("complete")));
    save(session(QStringLiteral("older"), MatchMode::match40, kBase, 12));
    save(session(QStringLiteral("open"), MatchMode::match60, kBase.addDays(3), 0)); // the one on the scoring screen
    Session sighters = session(QStringLiteral("sighters"), MatchMode::match60, kBase.addDays(1), 0);
    // The first shot list of a Series holds match shots, the second sighting shots. This session
    // has one sighting shot and no match shot, and its sighting time is not marked as included, so
    // it counts as having no shots.
    sighters.series.append(Series(0, QStringLiteral("sighters_0"), sighters.id, {}, {matchShot(1, 1, 9, 0)}));
    save(sighters);

    const QList<SessionDataPoint> points = load(TimeFilter::allTime);
    EXPECT_EQ(ids(points), (QStringList{QStringLiteral("older"), QStringLiteral("newer")}));
    // 12 of 40 shots make it unfinished, yet it is kept; only sessions without counted shots drop
    // out.
    EXPECT_EQ(points[0].category, SessionCategory::unfinished);
    EXPECT_EQ(points[1].category, SessionCategory::completed);
    EXPECT_EQ(points[1].matchShots, 60);

    // Four sessions were saved and two were listed. All four must still be stored, because leaving
    // a session out is a matter of reading and must not touch the one still open on the scoring
    // screen.
    const QList<Session> stored = runTask(db->sessions().getAllPlayerSessions(QStringLiteral("p1")));
    EXPECT_EQ(stored.size(), 4);
}

TEST_F(AnalysisLoadingTest, ACustomRangeKeepsItsLastDayWhole)
{
    const QDate last(2025, 3, 15);
    // One millisecond before the first day begins, the closest a session can come without
    // belonging to the range.
    save(session(QStringLiteral("before"), MatchMode::match60, QDateTime(QDate(2025, 3, 1), QTime(0, 0)).addMSecs(-1), 10));
    save(session(QStringLiteral("first"), MatchMode::match60, QDateTime(QDate(2025, 3, 1), QTime(0, 0)), 10));
    save(session(QStringLiteral("lastMidnight"), MatchMode::match60, QDateTime(last, QTime(0, 0)), 10));
    // The last millisecond of the final day. It lies almost 24 hours after the end bound passed
    // below and must still be kept.
    save(session(QStringLiteral("lastEvening"), MatchMode::match60, QDateTime(last, QTime(23, 59, 59, 999)), 10));
    save(session(QStringLiteral("after"), MatchMode::match60, QDateTime(last.addDays(1), QTime(0, 0)), 10));

    // The end is given as midnight at the start of 15 March, as a day picker gives it, and stands
    // for that whole day. A plain comparison with it would lose "lastEvening"; midnight of 16
    // March is already outside.
    const auto points = load(TimeFilter::custom, QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(last, QTime(0, 0)));
    EXPECT_EQ(ids(points), (QStringList{QStringLiteral("first"), QStringLiteral("lastMidnight"), QStringLiteral("lastEvening")}));
    // The range bounds are read only for a custom range.
    EXPECT_EQ(load(TimeFilter::allTime, QDateTime(last, QTime(0, 0)), QDateTime(last, QTime(0, 0))).size(), 5);
}

TEST_F(AnalysisLoadingTest, AFailedReadReachesTheCallerInsteadOfAnEmptyHistory)
{
    save(session(QStringLiteral("s"), MatchMode::match60, kBase, 10));
    // Dropping the table makes the query itself fail, so a failed read can be told apart from a
    // player who has no sessions.
    runTask(DatabaseTestAccess(*db).run([](SqliteDb &d) { d.execute(QStringLiteral("DROP TABLE sessions")); }));

    // The caller needs the exception to show an error with a retry. getAllPlayerSessions, read
    // below, answers the same failure with an empty list instead.
    EXPECT_ANY_THROW(load(TimeFilter::allTime));
    // The tolerant reader keeps its own contract.
    EXPECT_TRUE(runTask(db->sessions().getAllPlayerSessions(QStringLiteral("p1"))).isEmpty());
}

// Tests each limit at its exact instant and one millisecond earlier. With now at 20 March 12:00,
// the 7-day filter keeps 13 March 12:00:00.000 and drops 11:59:59.999; it does not round to whole
// days.
TEST(AnalysisSelection, TimeBoundsAreInclusiveAtTheInstant)
{
    const QDateTime now(QDate(2025, 3, 20), QTime(12, 0));
    struct Case
    {
        TimeFilter filter;
        QDateTime start;
        bool kept;
    } cases[] = {
        {TimeFilter::days7, now.addDays(-7), true},
        {TimeFilter::days7, now.addDays(-7).addMSecs(-1), false},
        {TimeFilter::days30, now.addDays(-30), true},
        {TimeFilter::days30, now.addDays(-30).addMSecs(-1), false},
        {TimeFilter::allTime, now.addYears(-20), true},
        {TimeFilter::custom, now.addYears(-20), true}, // a custom range without a start
    };
    // A single session with five shots goes in each time, so the time bound alone decides whether
    // one point or none comes out. Without a start, a custom range has no lower limit.
    for (const Case &c : cases) {
        const auto points = AnalysisService::selectSessions({session(QStringLiteral("s"), MatchMode::match60, c.start, 5)},
                                                            c.filter, std::nullopt, std::nullopt, MatchTypeFilter::all, now);
        EXPECT_EQ(points.size(), c.kept ? 1 : 0) << qPrintable(textForm(c.filter)) << " " << qPrintable(c.start.toString());
    }
}

TEST(AnalysisSelection, MatchTypeFilterStandsForOneModeAndTheRestShowOnlyUnderAll)
{
    QList<Session> sessions;
    // Each session starts one second after the one before, which gives them a definite order, and
    // takes the text form of its mode as its id, so the expectations can name the mode.
    for (MatchMode mode : {MatchMode::txAcademy, MatchMode::txSpread, MatchMode::rankMe, MatchMode::practice, MatchMode::match40})
        sessions << session(textForm(mode), mode, kBase.addSecs(sessions.size()), 5);
    // now is kBase here while the sessions start up to four seconds later, so the filter for all
    // time must not cut off at now either.
    auto kept = [&](MatchTypeFilter filter) {
        return ids(AnalysisService::selectSessions(sessions, TimeFilter::allTime, std::nullopt, std::nullopt, filter, kBase));
    };
    // The whole list is compared, so a filter that also let a related mode through, such as
    // txSpread under txAcademy, would fail.
    EXPECT_EQ(kept(MatchTypeFilter::txAcademy), QStringList{QStringLiteral("MatchMode.txAcademy")});
    EXPECT_EQ(kept(MatchTypeFilter::practice), QStringList{QStringLiteral("MatchMode.practice")});
    EXPECT_EQ(kept(MatchTypeFilter::match40), QStringList{QStringLiteral("MatchMode.match40")});
    // A filter whose mode does not occur gives an empty list, not the full history.
    EXPECT_TRUE(kept(MatchTypeFilter::finals).isEmpty());
    EXPECT_EQ(kept(MatchTypeFilter::all).size(), 5);
}

// Practice comes first, whatever the status or the count. Any other session is completed if it is
// marked complete or has all its shots, and unfinished otherwise.
TEST(AnalysisSelection, CategoryOfASession)
{
    // The rows sit on both sides of the limit: 59 and 60 shots for a 60-shot match, 23 and 24 for
    // a final. A match marked complete after 12 shots is still completed.
    struct Case
    {
        MatchMode mode;
        QString status;
        int shots;
        SessionCategory expected;
    } cases[] = {
        {MatchMode::practice, QStringLiteral("complete"), 60, SessionCategory::practice},
        {MatchMode::match60, QStringLiteral("in_progress"), 60, SessionCategory::completed},
        {MatchMode::match60, QStringLiteral("in_progress"), 59, SessionCategory::unfinished},
        {MatchMode::match60, QStringLiteral("complete"), 12, SessionCategory::completed},
        {MatchMode::finals, QStringLiteral("in_progress"), 23, SessionCategory::unfinished},
        {MatchMode::finals, QStringLiteral("in_progress"), 24, SessionCategory::completed},
        {MatchMode::match40, QStringLiteral("in_progress"), 40, SessionCategory::completed},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnalysisService::categorizeSession(session(QStringLiteral("s"), c.mode, kBase, c.shots, c.status)), c.expected)
            << qPrintable(textForm(c.mode)) << " " << c.shots;
}

// A gap of zero or of five minutes and more does not count as shooting rhythm. Left in, it would
// distort both the mean interval and its spread.
TEST(AnalysisReduction, IntervalsCountOnlyGapsAboveZeroAndBelowFiveMinutes)
{
    Session s = session(QStringLiteral("s"), MatchMode::match60, kBase, 0);
    const qint64 t0 = kBase.toMSecsSinceEpoch();
    // Gaps: 0 ms (same instant), 300 s exactly, 299.999 s, 10 s. Only the last two count.
    s.series.append(Series(0, QStringLiteral("a"), s.id,
                           {matchShot(0, 0, 9, t0), matchShot(1, 0, 9, t0), matchShot(2, 0, 9, t0 + 300000),
                            matchShot(3, 0, 0, t0 + 599999), matchShot(4, 0, 9, t0 + 609999)}));
    // The shot times are t0 plus 0, 0, 300000, 599999 and 609999 ms. The miss at x = 3 still ends
    // one gap and starts the next, so both counted intervals touch it.
    const SessionDataPoint p = AnalysisService::sessionToDataPoint(s);
    // The mean of 299.999 and 10 seconds is 154.9995. The result is in seconds although the shot
    // times are in milliseconds.
    EXPECT_DOUBLE_EQ(p.avgInterval, (299.999 + 10.0) / 2.0);
    // For two values the population standard deviation is half their difference, here 144.9995.
    // Dividing by n - 1 would give a larger figure.
    EXPECT_NEAR(p.intervalStdDev, (299.999 - 10.0) / 2.0, 1e-9);
    // All five shots count, the miss included.
    EXPECT_EQ(p.matchShots, 5);
    // The miss counts as a shot but not in the group: scoring shots at x = 0, 1, 2, 4 around 1.75.
    EXPECT_DOUBLE_EQ(p.meanRadius, (1.75 + 0.75 + 0.25 + 2.25) / 4.0);

    Session single = session(QStringLiteral("one"), MatchMode::match60, kBase, 1);
    // One shot has no gap and no spread. The results must be plain zeros, because a division by a
    // count of zero would give NaN and spread into later averages.
    const SessionDataPoint q = AnalysisService::sessionToDataPoint(single);
    EXPECT_EQ(q.meanRadius, 0.0);
    EXPECT_EQ(q.avgInterval, 0.0);
    EXPECT_EQ(q.intervalStdDev, 0.0);
}

TEST(AnalysisReduction, ShotsSeriesAndCountsOfASession)
{
    Session s = session(QStringLiteral("s"), MatchMode::practice, kBase, 0);
    // This flag decides whether sighting shots count towards shotsFired. It does not make them
    // match shots.
    s.includedSightingTime = true;
    s.series.append(Series(0, QStringLiteral("sight"), s.id, {}, {matchShot(5, 5, 10, 0)}, 0, 0.0));
    // The first shot is marked as an inner ten and the second is not. The last two arguments are
    // the stored integer and decimal score, which must come through unchanged.
    s.series.append(Series(1, QStringLiteral("m"), s.id, {matchShot(0, -10, 10, 0, true), matchShot(-10, -10, 8, 1000)}, {},
                           18, 19.4));
    s.shotsRemaining = 997;
    const SessionDataPoint p = AnalysisService::sessionToDataPoint(s);
    EXPECT_EQ(p.shotsFired, 3); // sighting shots count when the sighting time was included
    // The total is the match shots filed plus those remaining: 2 + 997 = 999. The sighting shot
    // stays out even though shotsFired includes it; otherwise this would be 1000.
    EXPECT_EQ(p.requiredShots, 999);
    EXPECT_EQ(p.matchShots, 2);
    EXPECT_EQ(p.innerTens, 1);
    ASSERT_EQ(p.series.size(), 2);
    // The sighting series stays in the list, marked, so the numbers of the later series do not
    // shift: the match series is still number 1.
    EXPECT_TRUE(p.series[0].sightingOnly);
    EXPECT_FALSE(p.series[1].sightingOnly);
    EXPECT_EQ(p.series[1].seriesNumber, 1);
    EXPECT_EQ(p.series[1].score, 18);
    EXPECT_DOUBLE_EQ(p.series[1].decimalScore, 19.4);
    ASSERT_EQ(p.shots.size(), 2); // sighting shots never become shot points
    // Negative y points up, so (0, -10) is at twelve o'clock.
    EXPECT_EQ(p.shots[0].clockPosition, 12);
    // (-10, -10) lies at 315 degrees clockwise from the top, and 315 / 30 = 10.5 rounds up to
    // eleven.
    EXPECT_EQ(p.shots[1].clockPosition, 11);
    // Two series are stored, but the one with sighting shots alone is not counted.
    EXPECT_EQ(p.statusDisplay(), QStringLiteral("○ 1 series"));

    // Kept with sighting shots only: no shot points, no group, no intervals.
    Session sighters = session(QStringLiteral("t"), MatchMode::match60, kBase, 0);
    // With the flag set the session survives the selection without a single match shot. In the
    // first loading test the same kind of session, without the flag, is left out.
    sighters.includedSightingTime = true;
    sighters.series.append(Series(0, QStringLiteral("x"), sighters.id, {}, {matchShot(1, 1, 9, 0), matchShot(2, 1, 9, 5000)}));
    const auto kept = AnalysisService::selectSessions({sighters}, TimeFilter::allTime, std::nullopt, std::nullopt,
                                                      MatchTypeFilter::all, kBase);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].shots.isEmpty());
    EXPECT_EQ(kept[0].meanRadius, 0.0);
    // The two sighting shots are five seconds apart, but intervals are taken from match shots, so
    // none is measured.
    EXPECT_EQ(kept[0].avgInterval, 0.0);
    EXPECT_TRUE(kept[0].series[0].sightingOnly);
}

// A session is counted against the match it is and named by its own format: a 30-shot match is no
// 40-shot one, whatever its mode is called, and a practice counts only the series it shot in.
TEST(AnalysisReduction, ASessionCountsAndNamesItsOwnMatch)
{
    // Each row gives a session and the texts expected for it on the dashboard, in the report and
    // in its name. The mode alone is not enough: match40 appears with totals of 30 and 40 and
    // under three different names, depending on the event.
    struct Case
    {
        const char *name;
        MatchMode mode;
        // A session may have no event stored. Its name then follows from the mode alone, "40 Shot
        // Match" for match40.
        std::optional<EventType> event;
        int shots;
        int total; // the match's own total: shots filed plus shots still to go
        QString status;
        SessionCategory category;
        QString statusDisplay;
        QString reportStatus;
        QString matchName;
    } cases[] = {
        {"half match left after 8", MatchMode::match40, EventType::rifle3P50m, 8, 30, QStringLiteral("in_progress"),
         SessionCategory::unfinished, QStringLiteral("⚠ 8/30"), QStringLiteral("8/30 shots"), QStringLiteral("Half Match")},
        {"half match of 30, not yet marked", MatchMode::match40, EventType::rifle3P50m, 30, 30,
         QStringLiteral("in_progress"), SessionCategory::completed, QStringLiteral("✓ Complete"), QStringLiteral("Complete"),
         QStringLiteral("Half Match")},
        {"free pistol 30", MatchMode::match40, EventType::freePistol50m, 12, 30, QStringLiteral("in_progress"),
         SessionCategory::unfinished, QStringLiteral("⚠ 12/30"), QStringLiteral("12/30 shots"),
         QStringLiteral("30 Shot Match")},
        {"standard pistol 30 (10+10+10)", MatchMode::match40, EventType::standardPistol25m, 5, 30, QStringLiteral("in_progress"),
         SessionCategory::unfinished, QStringLiteral("⚠ 5/30"), QStringLiteral("5/30 shots"),
         QStringLiteral("30 Shot Match")},
        {"prone 40", MatchMode::match40, EventType::rifleProne50m, 12, 40, QStringLiteral("in_progress"),
         SessionCategory::unfinished, QStringLiteral("⚠ 12/40"), QStringLiteral("12/40 shots"),
         QStringLiteral("40 Shot Match")},
        {"40 without a stored event", MatchMode::match40, std::nullopt, 40, 40, QStringLiteral("complete"),
         SessionCategory::completed, QStringLiteral("✓ Complete"), QStringLiteral("Complete"), QStringLiteral("40 Shot Match")},
        {"3P 60", MatchMode::match60, EventType::rifle3P50m, 37, 60, QStringLiteral("in_progress"),
         SessionCategory::unfinished, QStringLiteral("⚠ 37/60"), QStringLiteral("37/60 shots"),
         QStringLiteral("60 Shot Match")},
        {"practice of 15", MatchMode::practice, EventType::airPistol10m, 15, 999, QStringLiteral("in_progress"),
         SessionCategory::practice, QStringLiteral("○ 2 series"), QStringLiteral("Practice (2 series)"),
         QStringLiteral("Practice")},
    };
    // The second row is the telling one: 30 shots under match40 and not marked complete. It is
    // completed because its own total is 30; measured against the mode's 40 it would be
    // unfinished.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session s = session(QStringLiteral("s"), c.mode, kBase, c.shots, c.status);
        s.eventType = c.event;
        // Sets the match's own total indirectly, since the service adds the shots filed to those
        // still to go. For the first row that is 8 + 22 = 30.
        s.shotsRemaining = c.total - c.shots;
        // The series a new match starts with stand empty beside those shot in (practice makes six).
        for (int i = int(s.series.size()); i < 6; ++i)
            s.series.append(Series(i, QStringLiteral("empty%1").arg(i), s.id));
        const SessionDataPoint p = AnalysisService::sessionToDataPoint(s);
        // The empty series added above must not influence any of these results. The practice row
        // shows it best: 15 shots fill two series, four empty ones follow, and the text still says
        // "2 series".
        EXPECT_EQ(p.category, c.category);
        EXPECT_EQ(p.requiredShots, c.total);
        EXPECT_EQ(p.statusDisplay(), c.statusDisplay);
        // The report words its status differently from the dashboard, but both must rest on the
        // same counts: "⚠ 8/30" there is "8/30 shots" here.
        EXPECT_EQ(ReportTables::statusText(p), c.reportStatus);
        EXPECT_EQ(p.matchName(), c.matchName);
        // The data point and the stored session must agree on the name, or a match would be called
        // one thing in the analysis and another elsewhere.
        EXPECT_EQ(s.matchName(), c.matchName);
        // Returns the best and the lowest series, each of which may be missing. The best must
        // exist before its description is read, hence the ASSERT.
        const auto [best, lowest] = AnalysisService::findNotableSeries({p}, false);
        ASSERT_TRUE(best);
        // The best series has to be the first one, so an empty series cannot take its place. Only
        // the start of the text is compared; the date that follows is covered by the next test.
        EXPECT_TRUE(best->description().startsWith(QStringLiteral("Series 1 (") + c.matchName + QStringLiteral(", ")))
            << best->description().toStdString();
    }
}

TEST(AnalysisTexts, DatesStatusesAndSeriesDescriptions)
{
    SessionDataPoint p = point(SessionCategory::unfinished, 300, 0);
    // The point is changed step by step from here on. The counts show only while it is unfinished;
    // as completed the same 12 of 40 reads "✓ Complete".
    p.shotsFired = 12;
    p.requiredShots = 40;
    EXPECT_EQ(p.statusDisplay(), QStringLiteral("⚠ 12/40"));
    p.category = SessionCategory::completed;
    EXPECT_EQ(p.statusDisplay(), QStringLiteral("✓ Complete"));
    p.category = SessionCategory::practice;
    // The last value in each entry marks a series of sighting shots. The second has it set, so
    // three entries count as two series.
    p.series = {{0, 90, 90, 10, false}, {1, 0, 0, 0, true}, {2, 91, 91, 10, false}};
    EXPECT_EQ(p.statusDisplay(), QStringLiteral("○ 2 series"));
    EXPECT_EQ(p.formattedDate(), QStringLiteral("Mar 5, 2025"));
    // The short form has no year, unlike formattedDate() above.
    EXPECT_EQ(shortDateText(QDateTime(QDate(2025, 12, 25), QTime(9, 0))), QStringLiteral("Dec 25"));

    // Series are stored from 0 and shown from 1, so index 2 reads "Series 3".
    EXPECT_EQ((NotableSeries{kBase, MatchMode::match60, 2, 98.0, false}).description(),
              QStringLiteral("Series 3 (60 Shot Match, Mar 5, 2025)"));
    EXPECT_EQ((NotableSeries{kBase, MatchMode::practice, 0, 98.0, true}).description(),
              QStringLiteral("Series 1 (Practice, Mar 5, 2025)"));
    // The title shown for this mode differs from its name in the code, which textForm still uses
    // for the filter below. The two must not be swapped for each other.
    EXPECT_EQ((NotableSeries{kBase, MatchMode::catchMe, 0, 98.0, false}).description(),
              QStringLiteral("Series 1 (Rediz Id If You Can, Mar 5, 2025)"));
    // The text form carries the type name in front of the value. The tests above use the same form
    // for MatchMode as session ids.
    EXPECT_EQ(textForm(TimeFilter::days30), QStringLiteral("TimeFilter.days30"));
    EXPECT_EQ(textForm(MatchTypeFilter::catchMe), QStringLiteral("MatchTypeFilter.catchMe"));
}

} // namespace

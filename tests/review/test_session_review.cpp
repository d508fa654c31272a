// The session review's rules without a window: the time and date texts, the decimal rule, the
// page count, the statistics and tiles of the fixed pages, the series cards, the focus card and
// the arrow keys.

#include "review_fixtures.h"

#include "review/review_texts.h"
#include "review/session_review_state.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

using namespace review_fixtures;

namespace {

// Gives the first tile with this label; `key` picks another of its texts, such as "subtitle". A
// missing tile gives a text that names it, so a failed comparison tells a lost tile from a wrong
// value.
QString tileValue(const QVariantList &tiles, const QString &label, const char *key = "value")
{
    for (const QVariant &tile : tiles) {
        const QVariantMap map = tile.toMap();
        if (map.value(QStringLiteral("label")) == label)
            return map.value(QString::fromLatin1(key)).toString();
    }
    return QStringLiteral("<no tile %1>").arg(label);
}

// Builds a review input around the given series. Both totals are added up from the series, so a
// test that wants other totals must set them afterwards. The defaults are a practice in decimals
// with the 10 m air pistol.
SessionReviewInput inputOf(const QList<Series> &seriesList, MatchMode mode = MatchMode::practice, bool useDecimal = true,
                           std::optional<EventType> event = EventType::airPistol10m)
{
    SessionReviewInput input;
    input.sessionId = QStringLiteral("s1");
    input.series = seriesList;
    input.useDecimal = useDecimal;
    input.startTime = kStart;
    input.matchMode = mode;
    // Follows the mode and shows up in the tiles: a practice gives the 999 of "20/999".
    input.requiredShots = requiredShotsFor(mode);
    input.matchTypeName = QStringLiteral("Practice");
    input.eventType = event;
    // 754 s is 12 min 34 s. It differs from the shots' own time span in these tests, so a duration
    // tile shows which of the two it was taken from.
    input.elapsedTime = 754;
    for (const Series &one : seriesList) {
        input.totalScore += one.totalScore;
        input.decimalScore += one.decimalTotalScore;
    }
    return input;
}

// Counts the key presses that reach the object it filters.
class KeyCounter : public QObject
{
public:
    int presses = 0;

protected:
    // Returning false lets the event go on to the window. A filter that runs earlier and returns
    // true ends the delivery, so this one counts just the presses left over by the review.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

// An index past the end gives an empty map and so empty texts, without a crash. Tests check the
// number of rows separately.
QVariantMap row(const QVariantMap &card, int index)
{
    return card.value(QStringLiteral("rows")).toList().value(index).toMap();
}

} // namespace

TEST(ReviewTexts, TimeAndDateTextsHaveTheirFixedForms)
{
    struct Case
    {
        QString actual;
        const char *expected;
    };
    // 3909 s is 1 x 3600 + 5 x 60 + 9. The hours grow past two digits and do not wrap at a day,
    // and the card's time drops the seconds without rounding, so 23:59:59 stays 23:59. The short
    // date has no leading zeros, but the time of day has.
    const Case cases[] = {
        {ReviewTexts::remainingTime(3909), "01:05:09"},
        {ReviewTexts::remainingTime(0), "00:00:00"},
        {ReviewTexts::remainingTime(100 * 3600 + 59), "100:00:59"},
        {ReviewTexts::cardDateTime(QDateTime(QDate(2025, 3, 5), QTime(9, 7))), "05 Mar 2025, 09:07"},
        {ReviewTexts::cardDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))), "31 Dec 2024, 23:59"},
        {ReviewTexts::duration(900), "0h 15m 0s"},
        {ReviewTexts::duration(3723), "1h 2m 3s"},
        {ReviewTexts::duration(0), "0h 0m 0s"},
        {ReviewTexts::date(QDateTime(QDate(2025, 3, 5), QTime(9, 5))), "5/3/2025"},
        {ReviewTexts::date(QDateTime(QDate(2025, 11, 25), QTime(0, 0))), "25/11/2025"},
        {ReviewTexts::timeOfDay(QDateTime(QDate(2025, 3, 5), QTime(9, 5))), "09:05"},
        {ReviewTexts::timeOfDay(QDateTime(QDate(2025, 3, 5), QTime(21, 45))), "21:45"},
    };
    // Turned into std::string so that GoogleTest compares the characters and not two pointers.
    for (const Case &c : cases)
        EXPECT_EQ(c.actual.toStdString(), c.expected);
}

TEST(ReviewTexts, DecimalReviewFollowsThePlayersEventAndTheMode)
{
    struct Case
    {
        std::optional<EventType> event;
        MatchMode mode;
        bool decimal;
    };
    // The 50 m free pistol stays in whole scores even in a final. The three position rifle and the
    // air pistol change to decimals for finals, while air rifle and 25 m pistol use them in an
    // ordinary match too. A session without an event is reviewed in decimals.
    const Case cases[] = {
        {EventType::freePistol50m, MatchMode::finals, false},   {EventType::freePistol50m, MatchMode::practice, false},
        {EventType::rifle3P50m, MatchMode::finals, true},       {EventType::rifle3P50m, MatchMode::match60, false},
        {EventType::airPistol10m, MatchMode::finals, true},     {EventType::airPistol10m, MatchMode::match60, false},
        {EventType::airRifle10m, MatchMode::match60, true},     {EventType::sportsPistol25m, MatchMode::match60, true},
        {std::nullopt, MatchMode::match60, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReviewTexts::useDecimalForSession(c.event, c.mode), c.decimal)
            << (c.event ? valueName(*c.event).toStdString() : "none") << " " << valueName(c.mode).toStdString();
}

TEST(ReviewTexts, CardScoreIsDecimalForAirRifleAndAirPistolFinalsOnly)
{
    Session session;
    // The two totals lie far apart, so the text shows at once which was chosen; 98.44 also shows
    // the cut to one decimal.
    session.totalScore = 548;
    session.totalDecimalScore = 98.44;
    session.targetType = TargetType::airRifle;
    EXPECT_EQ(ReviewTexts::sessionScore(session), QStringLiteral("98.4"));
    session.targetType = TargetType::airPistol;
    session.matchType = MatchMode::match60;
    EXPECT_EQ(ReviewTexts::sessionScore(session), QStringLiteral("548"));
    session.matchType = MatchMode::finals;
    EXPECT_EQ(ReviewTexts::sessionScore(session), QStringLiteral("98.4"));
    // The mode is still finals, so this shows that the target type decides as well as the mode.
    session.targetType = TargetType::smallbore;
    EXPECT_EQ(ReviewTexts::sessionScore(session), QStringLiteral("548"));
}

TEST(ReviewTexts, FocusColourFollowsTheUnroundedLevel)
{
    // No level has its own grey and is not treated as 0, which would be red.
    EXPECT_EQ(ReviewTexts::focusColor(std::nullopt), QColor(0x9E, 0x9E, 0x9E));
    EXPECT_EQ(ReviewTexts::focusColor(70), QColor(0x4C, 0xAF, 0x50));
    // 69.6 would be shown as 70 but must not get the green of 70. The amber differs from that of
    // 30, so there is another step between the two.
    EXPECT_EQ(ReviewTexts::focusColor(69.6), QColor(0xFF, 0xA0, 0x00));
    EXPECT_EQ(ReviewTexts::focusColor(30), QColor(0xFF, 0x98, 0x00));
    // 29.9 rounds to 30 and still gets the red below it; the limits of 70 and 30 themselves belong
    // to the better colour.
    EXPECT_EQ(ReviewTexts::focusColor(29.9), QColor(0xF4, 0x43, 0x36));
}

TEST(SessionReview, EverySeriesOfASessionHasAPage)
{
    struct Case
    {
        MatchMode mode;
        int series;
        int pages;
    };
    // Three pages are fixed and the series go two to a page, rounded up: 5 series give 3 + 3 = 6
    // and 100 give 3 + 50 = 53. A match keeps room for its planned series, so a 60 shot match has
    // 6 pages even with none, while more series than planned add pages, as with 14 in a finals
    // competition.
    const Case cases[] = {
        {MatchMode::practice, 0, 3},   {MatchMode::practice, 5, 6},   {MatchMode::practice, 100, 53},
        {MatchMode::match60, 0, 6},    {MatchMode::match60, 6, 6},    {MatchMode::rankMe, 2, 6},
        {MatchMode::match40, 4, 5},    {MatchMode::finals, 3, 8},     {MatchMode::txFinalsComp, 14, 10},
        // A 25 m match of twelve five-shot series: six series pages, not three.
        {MatchMode::match60, 12, 9},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SessionReviewState::calculateTotalPages(c.mode, c.series), c.pages)
            << valueName(c.mode).toStdString() << " with " << c.series << " series";

    SessionReviewState review(inputOf(filledSeries(12, 5), MatchMode::match60, true, EventType::sportsPistol25m));
    ASSERT_EQ(review.totalPages(), 9);
    // Two fixed pages come first, so page 7 is the sixth series page and holds the indexes 10 and
    // 11. Indexes count from 0, titles from 1.
    EXPECT_EQ(review.seriesOnPage(7), (QVariantList{10, 11}));
    EXPECT_EQ(review.seriesCard(11).value(QStringLiteral("title")).toString(), QStringLiteral("Series 12"));
    // The analysis is the last page, after all the series pages; with nine pages its index is 8.
    EXPECT_EQ(review.pageKind(8), SessionReviewState::PageKind::Analysis);
}

TEST(SessionReview, StatisticsAndFixedPagesCountMatchShotsOnly)
{
    QList<Series> list = filledSeries(2, 10);
    // Placed 600 s before the start, so counting it would stretch the duration as well as add a
    // score of 5.
    list[0].sightingShots = {shot(5, 5, 3.0, -600)}; // never counted
    list.append(series(2, {}));                     // a series still empty
    SessionReviewState review(inputOf(list, MatchMode::practice, false));

    // Adds up all the scores, so a sighting shot counted under any of them would make 21.
    int scored = 0;
    for (int count : review.scoreCounts())
        scored += count;
    EXPECT_EQ(scored, 20);
    EXPECT_EQ(review.scoreCounts().value(9), 3);
    EXPECT_EQ(review.innerTenCount(), 3);
    // Measured from the first match shot to the last, 3 min 10 s, and not taken from the input's
    // elapsed time of 754 s.
    EXPECT_EQ(review.actualDurationSeconds(), 190);
    EXPECT_EQ(tileValue(review.matchDetails(), QStringLiteral("Duration")), QStringLiteral("0h 3m 10s"));
    EXPECT_EQ(tileValue(review.matchDetails(), QStringLiteral("Date")), QStringLiteral("5/3/2025"));
    EXPECT_EQ(tileValue(review.matchDetails(), QStringLiteral("Time")), QStringLiteral("09:07"));
    EXPECT_EQ(tileValue(review.scoreSummary(), QStringLiteral("Shots")), QStringLiteral("20/999"));
    // 17 tens and 3 nines make 170 + 27 = 197. The average is 197 / 20 = 9.85, shown as 9.8, and
    // the two series of 99 and 98 add up to the same total.
    EXPECT_EQ(tileValue(review.scoreSummary(), QStringLiteral("Total Score")), QStringLiteral("197"));
    EXPECT_EQ(tileValue(review.scoreSummary(), QStringLiteral("Average")), QStringLiteral("9.8"));
    EXPECT_EQ(tileValue(review.scoreSummary(), QStringLiteral("Best Series")), QStringLiteral("99"));
    // The empty series a practice makes ahead of its shots is no series of it: not the lowest, and
    // no page of its own (one page for the two series shot in).
    EXPECT_EQ(tileValue(review.scoreSummary(), QStringLiteral("Lowest Series")), QStringLiteral("98"));
    // Three series went in and two are kept: for a practice the review drops the empty one from
    // its own input, so page count and series indexes agree.
    EXPECT_EQ(review.input().series.size(), 2);
    EXPECT_EQ(review.totalPages(), 4);
    // A match keeps the series it is still to shoot, on its pages, but not in its figures.
    QList<Series> match = filledSeries(2, 10);
    // Four empty series after the two shot in make the six of a 60 shot match.
    for (int i = 2; i < 6; ++i)
        match.append(series(i, {}));
    const SessionReviewState running(inputOf(match, MatchMode::match60, false));
    EXPECT_EQ(tileValue(running.scoreSummary(), QStringLiteral("Lowest Series")), QStringLiteral("98"));
    // Three fixed pages and three for the six series; the empty ones keep their place.
    EXPECT_EQ(running.totalPages(), 6);
    EXPECT_EQ(tileValue(review.matchConfiguration(), QStringLiteral("Prep Time")), QStringLiteral("0h 15m 0s"));
    EXPECT_EQ(tileValue(review.matchConfiguration(), QStringLiteral("Target Type")), QStringLiteral("airPistol"));
    // The breakdown belongs to three position events; for the air pistol the list is empty.
    EXPECT_TRUE(review.positionBreakdown().isEmpty());
    // The analysis page: scores 10 down to 0, then the twelve hours, each with its share.
    const QVariantList scores = review.scoreDistribution();
    // An ASSERT, since the rows are reached by index below: row 0 is the score 10 and row 10 the
    // score 0.
    ASSERT_EQ(scores.size(), 11);
    EXPECT_EQ(scores[0].toMap().value(QStringLiteral("key")).toString(), QStringLiteral("10"));
    EXPECT_EQ(scores[0].toMap().value(QStringLiteral("count")).toInt(), 17);
    // 17 of 20 shots are tens, which is 85.0%.
    EXPECT_EQ(scores[0].toMap().value(QStringLiteral("share")).toString(), QStringLiteral("85.0%"));
    EXPECT_EQ(scores[10].toMap().value(QStringLiteral("share")).toString(), QStringLiteral("0.0%"));
    const QVariantList hours = review.clockDistribution();
    ASSERT_EQ(hours.size(), 12);
    EXPECT_EQ(hours[11].toMap().value(QStringLiteral("key")).toString(), QStringLiteral("12 o'clock"));
    int counted = 0;
    for (const QVariant &hour : hours)
        counted += hour.toMap().value(QStringLiteral("count")).toInt();
    // The twelve counts add up to the 20 match shots, so no shot is lost or counted under two
    // hours, and the sighting shot is in none.
    EXPECT_EQ(counted, 20);
    // With no shots the share must still be a number, so the division by the shot count has to be
    // avoided.
    EXPECT_EQ(SessionReviewState(inputOf({})).scoreDistribution()[0].toMap().value(QStringLiteral("share")).toString(),
              QStringLiteral("0.0%"));
    EXPECT_EQ(review.player()->name(), QStringLiteral("Guest Player"));
    EXPECT_EQ(review.player()->line(), QStringLiteral("N/A | N/A"));
}

TEST(SessionReview, EmptyAndSingleShotSessionsHaveTheirOwnFigures)
{
    SessionReviewState empty(inputOf({}, MatchMode::practice, true));
    EXPECT_EQ(empty.totalPages(), 3);
    // Without shots there is no span to measure, and the input's 754 s are shown as 12 min 34 s.
    EXPECT_EQ(tileValue(empty.matchDetails(), QStringLiteral("Duration")), QStringLiteral("0h 12m 34s"));
    // An average over no shots and the best of no series must come out as zero, not as a blank or
    // an invalid number.
    EXPECT_EQ(tileValue(empty.scoreSummary(), QStringLiteral("Average")), QStringLiteral("0.0"));
    EXPECT_EQ(tileValue(empty.scoreSummary(), QStringLiteral("Best Series")), QStringLiteral("0"));
    EXPECT_EQ(tileValue(empty.shotAnalysis(), QStringLiteral("Total Shots")), QStringLiteral("0/999"));
    EXPECT_EQ(tileValue(empty.shotAnalysis(), QStringLiteral("Group Size")), QStringLiteral("0.0 mm"));
    EXPECT_EQ(tileValue(empty.shotAnalysis(), QStringLiteral("Mean Radius")), QStringLiteral("0.0 mm"));

    SessionReviewInput one = inputOf({series(0, {shot(1, 1, 10.4, 33, true)})}, MatchMode::match60, true);
    // Totals set apart from the one shot's 10.4 prove that the tile reads the session's stored
    // totals and does not add up the shots again.
    one.totalScore = 548;
    one.decimalScore = 566.4;
    SessionReviewState single(one);
    // One shot is first and last at once, so the span is 0 s. The elapsed time stands in just when
    // there is no shot at all.
    EXPECT_EQ(tileValue(single.matchDetails(), QStringLiteral("Duration")), QStringLiteral("0h 0m 0s"));
    EXPECT_EQ(tileValue(single.scoreSummary(), QStringLiteral("Total Score")), QStringLiteral("566.4"));
    // A decimal review puts the whole score in brackets below; the two would change places if the
    // tile ignored the decimal setting.
    EXPECT_EQ(tileValue(single.scoreSummary(), QStringLiteral("Total Score"), "subtitle"), QStringLiteral("(548)"));
    EXPECT_EQ(single.totalPages(), 6);
}

TEST(SessionReview, ThreePositionsBreakdownReadsDecimalScoresOfEachPositionsSeries)
{
    // Kneeling and prone fired, standing not yet.
    QList<Series> list = {series(0, {shot(0, 0, 10.5, 0, true), shot(0, 0, 9.7, 10)}), series(1, {shot(0, 0, 10.1, 20)}),
                          series(2, {shot(0, 0, 10.0, 30)}), series(3, {})};
    // Whole scores are asked for here, yet the breakdown must still show decimals. In this mode
    // two series make a position: indexes 0 and 1 are kneeling, 2 and 3 prone, and standing has
    // none in the list yet.
    SessionReviewState review(inputOf(list, MatchMode::match60, false, EventType::rifle3P50m));
    const QVariantList rows = review.positionBreakdown();
    ASSERT_EQ(rows.size(), 3);
    const QVariantMap kneeling = rows[0].toMap();
    const QVariantMap prone = rows[1].toMap();
    const QVariantMap standing = rows[2].toMap();
    // 10.5 + 9.7 from the first series and 10.1 from the second make 30.3, and over three shots
    // 10.10. The single inner ten comes from the shot's flag.
    EXPECT_EQ(kneeling.value(QStringLiteral("total")).toString(), QStringLiteral("30.3"));
    EXPECT_EQ(kneeling.value(QStringLiteral("shots")).toString(), QStringLiteral("3 shots"));
    EXPECT_EQ(kneeling.value(QStringLiteral("average")).toString(), QStringLiteral("10.10"));
    EXPECT_EQ(kneeling.value(QStringLiteral("innerTens")).toString(), QStringLiteral("1"));
    // The word stays in the plural for one shot as well.
    EXPECT_EQ(prone.value(QStringLiteral("shots")).toString(), QStringLiteral("1 shots"));
    EXPECT_EQ(standing.value(QStringLiteral("label")).toString(), QStringLiteral("Standing"));
    EXPECT_EQ(standing.value(QStringLiteral("total")).toString(), QStringLiteral("0.0"));
    EXPECT_EQ(standing.value(QStringLiteral("shots")).toString(), QStringLiteral("0 shots"));
    // A position without shots keeps its row, and its average is 0.00 with no division by zero.
    EXPECT_EQ(standing.value(QStringLiteral("average")).toString(), QStringLiteral("0.00"));
    EXPECT_EQ(standing.value(QStringLiteral("innerTens")).toString(), QStringLiteral("0"));
}

// A 30-shot half match (3x10) fires one series a position.
TEST(SessionReview, AHalfMatchsBreakdownTakesOneSeriesAPosition)
{
    QList<Series> list = {series(0, {shot(0, 0, 10.5, 0, true)}), series(1, {shot(0, 0, 9.7, 10), shot(0, 0, 9.0, 20)}),
                          series(2, {shot(0, 0, 8.5, 30)})};
    // The mode decides how many series a position takes. With two, the first row would read 10.5 +
    // 18.7 = 29.2 instead of 10.5.
    SessionReviewState review(inputOf(list, MatchMode::match40, false, EventType::rifle3P50m));
    const QVariantList rows = review.positionBreakdown();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toMap().value(QStringLiteral("total")).toString(), QStringLiteral("10.5"));
    EXPECT_EQ(rows[1].toMap().value(QStringLiteral("shots")).toString(), QStringLiteral("2 shots"));
    EXPECT_EQ(rows[1].toMap().value(QStringLiteral("total")).toString(), QStringLiteral("18.7"));
    EXPECT_EQ(rows[2].toMap().value(QStringLiteral("total")).toString(), QStringLiteral("8.5"));
}

TEST(SessionReview, SeriesCardsListTheirRowsWithScorePositionAndPace)
{
    // Practice: ten rows, four shots; the second shot 5.7 s after the first, the third 0.4 s later.
    const QList<Shot> shots = {shot(0, -3, 10.4, 0, true), shot(3, 0, 9.8, 5.7), shot(0, 3, 9.1, 6.1),
                               shot(-3, 0, 8.9, 30)};
    SessionReviewState review(inputOf({series(0, shots)}));
    const QVariantMap card = review.seriesCard(0);
    EXPECT_EQ(card.value(QStringLiteral("title")).toString(), QStringLiteral("Series 1"));
    // 10.4 + 9.8 + 9.1 + 8.9 = 38.2.
    EXPECT_EQ(card.value(QStringLiteral("total")).toString(), QStringLiteral("38.2"));
    // The card is filled up to the planned ten shots, so rows 4 to 9 stand for shots not yet
    // fired.
    ASSERT_EQ(card.value(QStringLiteral("rows")).toList().size(), 10);
    EXPECT_EQ(row(card, 0).value(QStringLiteral("score")).toString(), QStringLiteral("10.4*"));
    // y grows downwards, so the shot at y = -3 is above the centre and reads as 12 o'clock, and
    // the one at x = 3 as 3 o'clock.
    EXPECT_EQ(row(card, 0).value(QStringLiteral("pos")).toString(), QStringLiteral("12"));
    EXPECT_EQ(row(card, 1).value(QStringLiteral("pos")).toString(), QStringLiteral("3"));
    EXPECT_EQ(row(card, 2).value(QStringLiteral("pos")).toString(), QStringLiteral("6"));
    // The angle runs clockwise from the right: a shot straight below the centre, at 6 o'clock,
    // points at 90 degrees.
    EXPECT_DOUBLE_EQ(row(card, 2).value(QStringLiteral("arrowAngle")).toDouble(), 90.0);
    // Counted from the first shot of the series, not from the shot before, which would give 23.9
    // s.
    EXPECT_EQ(row(card, 3).value(QStringLiteral("time")).toString(), QStringLiteral("0m 30s"));
    EXPECT_EQ(row(card, 4).value(QStringLiteral("score")).toString(), QStringLiteral("--.-"));
    EXPECT_EQ(row(card, 9).value(QStringLiteral("time")).toString(), QStringLiteral("Pending"));
    EXPECT_TRUE(row(card, 9).value(QStringLiteral("empty")).toBool());
    // Mean gap: (5 + 0 + 23) / 3 = 9 s. The first shot is dark slate, a 5.7 s gap grey, a 0.4 s
    // gap quick (orange).
    const QColor slate(0x37, 0x41, 0x51);
    // Gaps are cut to whole seconds before they are averaged: 5.7 counts as 5, 0.4 as 0 and 23.9
    // as 23. The mean of 28 / 3 is cut to 9 as well.
    EXPECT_EQ(row(card, 0).value(QStringLiteral("timeColor")).value<QColor>(), slate);
    EXPECT_EQ(row(card, 1).value(QStringLiteral("timeColor")).value<QColor>(), QColor(0x61, 0x61, 0x61));
    EXPECT_EQ(row(card, 2).value(QStringLiteral("timeColor")).value<QColor>(), QColor(0xF5, 0x7C, 0x00));

    // Two shots 0.4 s apart: the mean gap is 0 s and the second shot stays dark slate.
    SessionReviewState quick(inputOf({series(0, {shot(0, 0, 10, 0), shot(0, 0, 10, 0.4)})}));
    EXPECT_EQ(row(quick.seriesCard(0), 1).value(QStringLiteral("timeColor")).value<QColor>(), slate);
}

TEST(SessionReview, RowsFollowTheFinalsLayoutAndThe25mShotTimes)
{
    // A final has two series of five shots and then series of two, which for 24 shots makes 5 + 5
    // + 7 x 2. The empty middle series keeps its place, so index 2 is the first of the short ones.
    SessionReviewState finals(inputOf({series(0, filledSeries(1, 5)[0].shots), series(1, {}), series(2, filledSeries(1, 2)[0].shots)},
                                      MatchMode::finals));
    EXPECT_EQ(finals.seriesCard(0).value(QStringLiteral("rows")).toList().size(), 5);
    EXPECT_EQ(finals.seriesCard(2).value(QStringLiteral("rows")).toList().size(), 2);

    QList<Shot> shots = {shot(0, 0, 10, 0), shot(0, 0, 10, 3), shot(0, 0, 10, 6)};
    // The shot's own time is a separate value from the moment it was fired; the third shot is left
    // without one.
    shots[0].time = 3.0;
    shots[1].time = 3.1;
    SessionReviewState sport(inputOf({series(0, shots)}, MatchMode::match60, true, EventType::sportsPistol25m));
    EXPECT_TRUE(sport.is25mEvent());
    const QVariantMap card = sport.seriesCard(0);
    // A 25 m series has five shots, so three fired shots are followed by two rows still to come.
    EXPECT_EQ(card.value(QStringLiteral("rows")).toList().size(), 5);
    EXPECT_EQ(row(card, 0).value(QStringLiteral("shotTime")).toString(), QStringLiteral("3.0s"));
    // 3.0 s still gets the green and 3.1 s does not, so the limit belongs to the good side.
    EXPECT_EQ(row(card, 0).value(QStringLiteral("shotTimeColor")).value<QColor>(), QColor(0x4C, 0xAF, 0x50));
    EXPECT_EQ(row(card, 1).value(QStringLiteral("shotTimeColor")).value<QColor>(), QColor(0x37, 0x41, 0x51));
    // A shot without a time shows a dash, not 0.0s.
    EXPECT_EQ(row(card, 2).value(QStringLiteral("shotTime")).toString(), QStringLiteral("-"));

    SessionReviewState noEvent(inputOf({series(0, shots)}, MatchMode::match60, true, std::nullopt));
    EXPECT_FALSE(noEvent.is25mEvent());
}

TEST(SessionReview, FocusCardSummarisesTheRecordedFocusOrPresentsTheHeadband)
{
    SessionReviewState without(inputOf(filledSeries(2, 10)));
    EXPECT_FALSE(without.hasFocusData());
    EXPECT_EQ(without.focusCardTitle(), QStringLiteral("Cortiva EEG Headband"));
    EXPECT_EQ(without.focusCardLine(),
              QStringLiteral("See your focus level at every shot  •  Track focus trends  •  Blink detection"));
    EXPECT_EQ(without.focusActionTooltip(), QStringLiteral("Cortiva EEG Headband"));
    // An empty chip text is how a card without focus data is told from one with an average.
    EXPECT_TRUE(without.seriesCard(0).value(QStringLiteral("focusChip")).toString().isEmpty());

    // Focus 80, 92 and 92 on shots 3, 7 and 12; a blink on shot 7 and on shot 1 (no level there).
    QList<Series> list = filledSeries(2, 10);
    list[0].shots[2].focusLevel = 80;
    list[0].shots[6].focusLevel = 92;
    list[0].shots[6].eyeBlinkDetected = true;
    list[0].shots[0].eyeBlinkDetected = true;
    list[1].shots[1].focusLevel = 92;
    SessionReviewState with(inputOf(list));
    EXPECT_TRUE(with.hasFocusData());
    EXPECT_EQ(with.focusCardTitle(), QStringLiteral("Cortiva Focus Analysis"));
    // (80 + 92 + 92) / 3 = 88. The blink on shot 1 is left out because that shot has no level.
    // Shots 7 and 12 share the highest level and the earlier one is named; shots are numbered
    // through the whole session, so index 1 of the second series is number 12.
    EXPECT_EQ(with.focusCardLine(), QStringLiteral("Avg Focus: 88%  •  Blinks: 1  •  Best: #7: 10.2 @ 92%"));
    // The chip averages the shots of its own series that have a level: (80 + 92) / 2 = 86.
    EXPECT_EQ(with.seriesCard(0).value(QStringLiteral("focusChip")).toString(), QStringLiteral("Fo 86%"));
    EXPECT_EQ(row(with.seriesCard(0), 0).value(QStringLiteral("focus")).toString(), QStringLiteral("-"));
    EXPECT_EQ(row(with.seriesCard(0), 2).value(QStringLiteral("focus")).toString(), QStringLiteral("80"));

    // The spy has to exist before the call, as it records just what is emitted from then on.
    QSignalSpy opened(&with, &SessionReviewState::focusAnalysisRequested);
    with.openFocusAnalysis();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].toString(), QStringLiteral("s1"));
    EXPECT_TRUE(opened[0][1].toBool());
}

TEST(SessionReview, ArrowKeysPageOnKeyDownOnlyAndAreHandledAtTheEnds)
{
    QWindow window;
    KeyCounter reachedWindow;
    window.installEventFilter(&reachedWindow);
    // Held by pointer so that the review can be destroyed in the middle of the test while the
    // window lives on.
    auto review = std::make_unique<SessionReviewState>(inputOf(filledSeries(3, 10)));
    ASSERT_EQ(review->totalPages(), 5);
    const auto press = [&](int key, bool repeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        // sendEvent delivers before it returns, so the page can be checked right after a press
        // without running an event loop.
        QCoreApplication::sendEvent(&window, &event);
    };
    QSignalSpy changed(review.get(), &SessionReviewState::currentPageChanged);
    // At the first page the arrow changes nothing but still counts as handled, so it does not
    // reach whatever lies behind the review.
    EXPECT_TRUE(review->handleKeyPress(Qt::Key_Left, false));
    EXPECT_EQ(review->currentPage(), 0);
    press(Qt::Key_Right);
    EXPECT_EQ(review->currentPage(), 1);
    press(Qt::Key_Right, true); // a key repeat pages no further
    EXPECT_EQ(review->currentPage(), 1);
    EXPECT_FALSE(review->handleKeyPress(Qt::Key_Up, false));
    // Ten presses from page 1 are more than the three it takes to reach the last page, index 4;
    // the rest must stop there.
    for (int i = 0; i < 10; ++i)
        press(Qt::Key_Right);
    EXPECT_EQ(review->currentPage(), 4);
    EXPECT_TRUE(review->handleKeyPress(Qt::Key_Right, false));
    EXPECT_EQ(review->currentPage(), 4);
    // One signal for each real change, from 0 up to 4. Presses at either end and the key repeat
    // emit none.
    EXPECT_EQ(changed.size(), 4);
    review->previousPage();
    EXPECT_EQ(review->currentPage(), 3);
    // The handled arrows never reached the window; the key repeat and other keys did.
    EXPECT_EQ(reachedWindow.presses, 1);
    press(Qt::Key_A);
    EXPECT_EQ(reachedWindow.presses, 2);

    // Once the review is gone the arrows are the application's again.
    review.reset();
    press(Qt::Key_Left);
    EXPECT_EQ(reachedWindow.presses, 3);
}

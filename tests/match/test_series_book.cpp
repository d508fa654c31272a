// The series book on its own: where a full series leads in each kind of mode, a restored
// session's current series, the 25 m flow's jump to a later series, and a reset.

#include "match_test_support.h"

#include "match/series_book.h"

namespace {

// Describes a series layout without a match flow. An empty event counts as not 25 m, and the check
// before is25mEvent keeps it from being dereferenced. The number of shots is not set here; a test
// that needs it fills in totalShots itself.
SeriesFormat formatFor(MatchMode mode, std::optional<EventType> event = EventType::airRifle10m)
{
    SeriesFormat format;
    format.mode = mode;
    format.event = event;
    format.is25mSession = event && is25mEvent(*event);
    return format;
}

// The whole score is the decimal one cut down, not rounded: 10.9 gives 10 and 9.5 gives 9.
Shot scored(double decimal)
{
    Shot shot;
    shot.decimalScore = decimal;
    shot.score = int(decimal);
    return shot;
}

// Fills the current series with match shots of 10.0.
void fillCurrent(SeriesBook &book)
{
    // The index is taken once, so the shots go into one series until it holds its capacity; a
    // series already full gets none.
    const int index = book.currentSeriesIndex();
    while (int(book.series()[index].shots.size()) < book.shotsPerSeries())
        book.addMatchShot(index, scored(10.0));
}

} // namespace

TEST(SeriesBook, AFullSeriesLeadsWhereItsModeSays)
{
    using After = SeriesBook::AfterFullSeries;
    struct Case
    {
        const char *name;
        SeriesFormat format;
        int series;     // at the start
        int totalShots;
        // Its length is also the number of series the test fills.
        QList<After> afterEach; // after each full series in turn
        int seriesAtEnd;
    };
    const Case cases[] = {
        {"40-shot match", formatFor(MatchMode::match40), 4, 40,
         {After::nextSeries, After::nextSeries, After::nextSeries, After::matchComplete}, 4},
        {"a 30-shot half match ends with its third series", formatFor(MatchMode::match40, EventType::freePistol50m), 3,
         30, {After::nextSeries, After::nextSeries, After::matchComplete}, 3},
        {"practice grows its series", formatFor(MatchMode::practice), 1, 30,
         {After::nextSeries, After::nextSeries, After::matchComplete}, 3},
        {"a final moves nothing itself", formatFor(MatchMode::finals), 9, 24, {After::stays}, 9},
        {"a 25 m match ends after its last series", formatFor(MatchMode::match40, EventType::standardPistol25m), 1, 30,
         {After::nextSeries, After::nextSeries, After::nextSeries, After::nextSeries, After::nextSeries, After::stays}, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SeriesFormat format = c.format;
        format.totalShots = c.totalShots;
        SeriesBook book(format);
        book.begin(c.series, c.totalShots);
        QList<After> seen;
        for (int i = 0; i < c.afterEach.size(); ++i) {
            // completeSeries only says where the match goes; the move to the pending series is
            // made here, before the next shots. Without it the following pass would find the same
            // full series and add nothing.
            book.moveToPendingSeries();
            fillCurrent(book);
            seen << book.completeSeries(c.totalShots);
        }
        EXPECT_EQ(seen, c.afterEach);
        // Practice starts with one series and grows to 3 for its 30 shots; the 25 m match reaches
        // 6, at 5 shots each. The others keep the number they began with.
        EXPECT_EQ(book.series().size(), c.seriesAtEnd);
        EXPECT_EQ(book.shotsRemaining(), c.totalShots - book.matchShotsFired());
        // Each shot scores 10, so the 40-shot match ends with 400 and no shot remaining.
        EXPECT_EQ(book.totalScore(), 10 * book.matchShotsFired());
    }
}

TEST(SeriesBook, ARestoredSessionContinuesInTheSeriesALiveOneWouldBeIn)
{
    struct Case
    {
        const char *name;
        QList<int> shotsPerSeries;
        // The first series with room is the current one: {10, 5, 0, 0} gives 1 and {10, 10, 0, 0}
        // gives 2. With no room left anywhere the last index stays, here 3.
        int current;
    };
    const Case cases[] = {
        {"nothing shot", {0, 0, 0, 0}, 0},
        {"half the second series", {10, 5, 0, 0}, 1},
        {"the second series full", {10, 10, 0, 0}, 2},
        {"the last series full stays in it", {10, 10, 10, 10}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Series> stored;
        for (int i = 0; i < c.shotsPerSeries.size(); ++i) {
            Series series(i);
            for (int s = 0; s < c.shotsPerSeries[i]; ++s)
                series.shots.append(scored(9.5));
            stored.append(series);
        }
        SeriesBook book(formatFor(MatchMode::match40));
        // The book takes its series from the stored list, with no begin before it.
        book.restore(stored);
        EXPECT_EQ(book.currentSeriesIndex(), c.current);
    }
}

TEST(SeriesBook, ALaterSeriesIsAddedUpToButNeverMovesBack)
{
    SeriesBook book(formatFor(MatchMode::match40, EventType::standardPistol25m));
    book.begin(1, 30);
    // Only series 0 exists after begin, so asking for index 3 adds 1, 2 and 3, which makes four.
    // The later request for 2 is behind the pending one and changes nothing.
    book.startSeriesAtNextShot(3);
    EXPECT_EQ(book.series().size(), 4);
    EXPECT_EQ(book.pendingSeriesIndex(), 3);
    book.startSeriesAtNextShot(2);
    EXPECT_EQ(book.pendingSeriesIndex(), 3);
    book.moveToPendingSeries();
    EXPECT_EQ(book.currentSeriesIndex(), 3);
    // The valid indexes are 0 to 3. The throw must come before anything is counted, as the next
    // check shows.
    EXPECT_THROW(book.addMatchShot(4, scored(10.0)), std::out_of_range);
    EXPECT_EQ(book.matchShotsFired(), 0) << "a shot for a missing series is not filed";
}

TEST(SeriesBook, ClearingShotsKeepsTheSeriesAndStartsAgainAtTheFirst)
{
    SeriesBook book(formatFor(MatchMode::practice));
    book.begin(2, 60);
    book.addSightingShot(0, scored(8.0));
    book.addMatchShot(0, scored(10.4));
    // Moving to the second series first lets the return to index 0 after clearing be seen.
    book.setCurrentSeriesIndex(1);
    book.addMatchShot(1, scored(9.1));
    // 10.4 + 9.1: the sighting shot of 8.0 is kept in its series but does not count.
    ASSERT_DOUBLE_EQ(book.totalDecimalScore(), 19.5);
    book.clearShots(60);
    EXPECT_EQ(book.series().size(), 2);
    for (const Series &series : book.series()) {
        EXPECT_TRUE(series.shots.isEmpty());
        EXPECT_TRUE(series.sightingShots.isEmpty());
        EXPECT_EQ(series.totalScore, 0);
    }
    EXPECT_EQ(book.totalScore(), 0);
    EXPECT_EQ(book.totalDecimalScore(), 0.0);
    EXPECT_EQ(book.shotsRemaining(), 60);
    EXPECT_EQ(book.currentSeriesIndex(), 0);
}

// The 50 m free pistol match of 326.8 whose shots' reals add up to 326.79999999999995: the series
// and the match totals the book keeps (and the session is saved with) are the tenths themselves.
TEST(SeriesBook, DecimalTotalsAreExactToTheirTenths)
{
    SeriesBook book(formatFor(MatchMode::match60, EventType::freePistol50m));
    book.begin(3, 30);
    // Parentheses give ten values of 10.9, while the braces give a list of the one value 10.7. The
    // second series is thus 10.7 + 9 x 10.9 = 108.8, the others 109.0 each, together 326.8.
    const QList<QList<double>> series = {QList<double>(10, 10.9), QList<double>{10.7} + QList<double>(9, 10.9), QList<double>(10, 10.9)};
    const double exact[] = {109.0, 108.8, 109.0};
    for (int s = 0; s < 3; ++s) {
        for (double decimal : series[s])
            book.addMatchShot(s, scored(decimal));
        // Compared for equality on purpose: a tolerance would let through the small error that
        // plain adding of reals leaves behind.
        EXPECT_EQ(book.series()[s].decimalTotalScore, exact[s]) << s;
    }
    EXPECT_EQ(book.totalDecimalScore(), 326.8);
}

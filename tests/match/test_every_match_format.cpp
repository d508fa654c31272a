// Every mode and event of the match presets, shot through the match flow: the series a new match
// has, the labels the grid gives them, and the shot that ends a match that ends on its shots.

#include "match_test_support.h"

#include "data/enums.h"
#include "target/series_grid_model.h"

namespace {

// The match shots of an event's presets: the 60-shot match, the shorter match (match40 and, for
// the 25 m and 50 m events, the programmes and simulations too), and the programmes' total.
struct EventShots
{
    std::optional<EventType> event;
    int full;
    int shortMatch;
    int programmes;
};

// How a match of a mode and event ends, and what its grid shows.
struct Expected
{
    int series;                // the series a new match has
    int gridRows;              // the series cards the grid shows
    std::optional<int> endsOn; // the match shot that ends it; none where another road ends it
};

Expected expectedFor(MatchMode mode, const EventShots &e)
{
    const bool is25m = e.event && is25mEvent(*e.event);
    const bool rapidFire = e.event == EventType::rapidFire25m;
    const bool threePositions = e.event == EventType::rifle3P50m;
    switch (mode) {
    case MatchMode::practice:
        return {6, 6, 999}; // the shot after its 999 is refused and ends it
    case MatchMode::finals:
        // A 25 m final's course ends on the shot that fills its last series (twelve series of
        // five in rapid fire, six in the other events); any other final's controller moves the
        // series and ends the match.
        if (rapidFire)
            return {6, 12, 60};
        if (is25m)
            return {6, 6, 30};
        if (threePositions)
            return {5, 5, std::nullopt};
        return {9, 9, std::nullopt};
    case MatchMode::txFinalsComp:
        return {rapidFire ? 6 : 9, 9, std::nullopt};
    case MatchMode::match60:
    case MatchMode::match40: {
        const int shots = mode == MatchMode::match60 ? e.full : e.shortMatch;
        if (is25m) // the 25 m flow adds its series of five and ends the match after the last
            return {rapidFire || mode == MatchMode::match60 ? 6 : 4, mode == MatchMode::match60 ? 12 : 6, std::nullopt};
        return {shots / 10, shots / 10, shots};
    }
    default: // the programmes and simulations end on their shots
        if (is25m) // the 25 m mode's six series of five
            return {6, 6, e.programmes};
        return {e.programmes / 10, e.programmes / 10, e.programmes};
    }
}

QStringList expectedLabels(const EventShots &e, int rows, int series)
{
    QStringList labels;
    for (int i = 0; i < rows; ++i)
        labels << QString::number(i + 1);
    if (e.event != EventType::rifle3P50m)
        return labels;
    const QStringList oneEach{QStringLiteral("K1"), QStringLiteral("P1"), QStringLiteral("S1")};
    const QStringList twoEach{QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("P1"),
                              QStringLiteral("P2"), QStringLiteral("S1"), QStringLiteral("S2")};
    labels.clear();
    for (int i = 0; i < rows; ++i)
        labels << (series == 3 ? oneEach.value(i) : twoEach.value(i < 6 ? i : 4 + i % 2));
    return labels;
}

QStringList gridLabels(const SeriesGridModel &grid)
{
    QStringList labels;
    for (int row = 0; row < grid.rowCount(); ++row)
        labels << grid.data(grid.index(row), SeriesGridModel::LabelRole).toString();
    return labels;
}

} // namespace

TEST_F(MatchFlowTest, EveryModeAndEventHasItsOwnSeriesLabelsAndLastShot)
{
    using E = EventType;
    const EventShots events[] = {
        {std::nullopt, 60, 40, 60},          {E::airPistol10m, 60, 40, 60},     {E::airRifle10m, 60, 40, 60},
        {E::sportsPistol25m, 60, 30, 30},    {E::standardPistol25m, 60, 30, 30}, {E::centreFire25m, 60, 30, 30},
        {E::rapidFire25m, 60, 30, 30},       {E::rifleProne50m, 60, 40, 40},    {E::rifle3P50m, 60, 30, 30},
        {E::freePistol50m, 60, 30, 30},
    };
    for (const EventShots &e : events) {
        for (MatchMode mode : allMatchModes()) {
            SCOPED_TRACE(testing::Message() << textForm(mode).toStdString() << " "
                                            << (e.event ? valueName(*e.event).toStdString() : std::string("no event")));
            std::optional<Player> player;
            if (e.event) {
                player = Player(QStringLiteral("P"), 30, false, true, QStringLiteral("1234"));
                player->eventType = e.event;
            }
            const Expected expected = expectedFor(mode, e);
            messages.clear();
            MatchFlow &f = start(MatchConfig::fromMode(mode, player));
            EXPECT_EQ(f.book()->seriesCount(), expected.series);

            SeriesGridModel grid(clock.clock());
            SeriesGridOptions options;
            options.matchMode = mode;
            options.eventType = f.sessionEvent();
            options.matchSeriesCount = f.book()->format().seriesCount();
            grid.setOptions(options);
            grid.setSeries(f.book()->series());
            EXPECT_EQ(grid.rowCount(), expected.gridRows);
            EXPECT_EQ(gridLabels(grid), expectedLabels(e, expected.gridRows, expected.series));

            if (!expected.endsOn)
                continue;
            f.clock()->setCurrentPhase(MatchPhase::match);
            const int last = *expected.endsOn;
            for (int shot = 1; shot < last; ++shot)
                fire(hit(9.0));
            EXPECT_NE(f.clock()->currentPhase(), MatchPhase::complete) << "before shot " << last;
            fire(hit(10.0));
            if (mode == MatchMode::practice) // practice's end is the refused shot after its total
                fire(hit(10.0));
            EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::complete) << "after shot " << last;
            EXPECT_EQ(f.book()->matchShotsFired(), last);
            EXPECT_EQ(f.book()->shotsRemaining(), 0);
            if (mode != MatchMode::practice && !is25mEvent(e.event.value_or(EventType::airRifle10m))) {
                EXPECT_EQ(f.book()->seriesCount(), expected.series) << "the last series ended the match";
                EXPECT_EQ(f.book()->currentSeriesIndex(), expected.series - 1);
            }

            // A shot after the end is dropped as after any completed match.
            fire(hit(10.0));
            EXPECT_EQ(f.book()->matchShotsFired(), last);
            EXPECT_EQ(f.book()->shotsRemaining(), 0);
            EXPECT_EQ(messages.last(), QStringLiteral("Shot ignored - match is already complete"));
            EXPECT_FALSE(messages.contains(QStringLiteral("Error recording shot")));
        }
    }
}

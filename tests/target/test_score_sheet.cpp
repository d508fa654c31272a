// The score sheet's models: the series grid's cards, cells, colours and reveal rules, the shot
// details column's rows and statistics, the rapid-fire layout, and the live display's pages.

#include "target/rapid_fire_layout_state.h"
#include "target/series_grid_model.h"
#include "target/shot_details_model.h"
#include "target/sighting_cells_model.h"
#include "target/target_display_state.h"

#include "score_sheet_fixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The cells a card shows: a series card's own, the sighting card's from its cells' list.
QVariantList cellsOf(SeriesGridModel &grid, int row)
{
    if (grid.hasSightingCard() && row == 0) {
        SightingCellsModel &cells = *grid.sightingCells();
        QVariantList list;
        for (int j = 0; j < cells.rowCount(); ++j)
            list.append(cells.data(cells.index(j), SightingCellsModel::CellRole));
        return list;
    }
    return grid.data(grid.index(row), SeriesGridModel::CellsRole).toList();
}

QString cellText(SeriesGridModel &grid, int row, int cell)
{
    // at() needs the cell to exist. A key absent from the map gives an empty string instead of an
    // error, so the key has to be spelled as the model spells it.
    return cellsOf(grid, row).at(cell).toMap().value(QStringLiteral("text")).toString();
}

QColor cellColour(SeriesGridModel &grid, int row, int cell)
{
    return cellsOf(grid, row).at(cell).toMap().value(QStringLiteral("background")).value<QColor>();
}

int cellKind(SeriesGridModel &grid, int row, int cell)
{
    // toInt() turns a missing kind into 0, so a cell without one is indistinguishable from a kind
    // numbered 0.
    return cellsOf(grid, row).at(cell).toMap().value(QStringLiteral("kind")).toInt();
}

struct Grid : ::testing::Test
{
    // Members are built in this order and destroyed in reverse, so the clock exists before the
    // grid takes it and is still there when the grid's destructor ends its reveal timers. Swapping
    // the two lines would break both.
    VirtualClock clock;
    SeriesGridModel grid{clock};
};

TEST_F(Grid, CardsAndSlotsFollowTheModeAndEvent)
{
    struct Case {
        MatchMode mode;
        std::optional<EventType> event;
        int listLength;
        QList<int> cellCounts; // the cells of every card
    };
    // The parentheses matter: QList<int>(6, 10) is six entries of ten, while braces would make a
    // list of the two numbers 6 and 10. The table below uses both forms.
    const QList<int> tens6(6, 10);
    // The number of entries is the number of cards. Twelve fives are 60 shots, four tens are 40,
    // and the air rifle final has 5 + 5 + 7 * 2 = 24. The event can outweigh the mode: centre fire
    // under match40 gets six fives, 30 shots.
    const Case cases[] = {
        {MatchMode::practice, EventType::airPistol10m, 3, tens6},
        {MatchMode::match60, EventType::sportsPistol25m, 0, QList<int>(12, 5)},
        {MatchMode::match40, EventType::centreFire25m, 0, QList<int>(6, 5)},
        {MatchMode::match40, EventType::airRifle10m, 0, QList<int>(4, 10)},
        {MatchMode::finals, EventType::airRifle10m, 0, {5, 5, 2, 2, 2, 2, 2, 2, 2}},
        {MatchMode::finals, EventType::rapidFire25m, 0, QList<int>(12, 5)},
        // A three-positions final shows every shot it files: ten kneeling, ten prone, fives standing.
        {MatchMode::finals, EventType::rifle3P50m, 0, {10, 10, 5, 5, 5}},
        {MatchMode::txFinalsComp, EventType::airRifle10m, 0, {5, 5, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (const Case &c : cases) {
        SeriesGridOptions options;
        options.matchMode = c.mode;
        options.eventType = c.event;
        grid.setOptions(options);
        // Outside practice the list stays empty, which shows that those cards come from the mode
        // and the event and not from the series given. Practice gets three series and still shows
        // six cards, the missing ones filled up with empty slots.
        QList<Series> list;
        for (int i = 0; i < c.listLength; ++i)
            list.append(sheetSeries(i, {}));
        grid.setSeries(list);
        // A wrong number of cards has to stop the test here, as the loop below would otherwise ask
        // for rows the grid does not have.
        ASSERT_EQ(grid.rowCount(), c.cellCounts.size()) << int(c.mode);
        for (int row = 0; row < c.cellCounts.size(); ++row)
            EXPECT_EQ(cellsOf(grid, row).size(), c.cellCounts[row]) << int(c.mode) << " row " << row;
    }
}

TEST_F(Grid, PracticeShowsAtMost999Series)
{
    // The options stay at their defaults, and the series are empty because only their number
    // matters: of 1200 the first 999 places get a card.
    QList<Series> list;
    for (int i = 0; i < 1200; ++i)
        list.append(sheetSeries(i, {}));
    grid.setSeries(list);
    EXPECT_EQ(grid.rowCount(), 999);
}

TEST_F(Grid, TextsLabelsAndTotals)
{
    SeriesGridOptions options;
    options.eventType = EventType::rifle3P50m;
    grid.setOptions(options);
    grid.setSeries({sheetSeries(0, {9.0, 10.6, 9.4, 8.0, 10.0, 9.9, 7.0}), sheetSeries(1, {})});
    // Integer display: whole numbers, the inner-ten mark; unfilled slots show "-".
    EXPECT_EQ(cellText(grid, 0, 0), QStringLiteral("9"));
    EXPECT_EQ(cellText(grid, 0, 1), QStringLiteral("10*"));
    EXPECT_EQ(cellText(grid, 0, 7), QStringLiteral("-"));
    // The whole total adds scores already cut: 9 + 10 + 9 + 8 + 10 + 9 + 7 = 62. Cutting the
    // decimal sum of 63.9 would give 63, so the two totals can't be derived from each other.
    EXPECT_EQ(grid.data(grid.index(0), SeriesGridModel::TotalTextRole).toString(), QStringLiteral("62"));
    EXPECT_EQ(grid.data(grid.index(1), SeriesGridModel::TotalTextRole).toString(), QString()); // no shots
    // K1 at row 0 and P2 at row 3 fit two cards to a position, with the number starting from 1
    // again in each.
    EXPECT_EQ(grid.data(grid.index(0), SeriesGridModel::LabelRole).toString(), QStringLiteral("K1"));
    EXPECT_EQ(grid.data(grid.index(3), SeriesGridModel::LabelRole).toString(), QStringLiteral("P2"));

    // The series are not set again from here on: setOptions alone has to refresh the texts of the
    // cards already there.
    options.showDecimal = true;
    grid.setOptions(options);
    EXPECT_EQ(cellText(grid, 0, 0), QStringLiteral("9.0"));
    EXPECT_EQ(cellText(grid, 0, 1), QStringLiteral("10.6*"));
    EXPECT_EQ(grid.data(grid.index(0), SeriesGridModel::TotalTextRole).toString(), QStringLiteral("63.9"));

    // With totals switched off the text is empty even for a series with shots, the same value a
    // series without shots gives.
    options.showSeriesTotals = false;
    grid.setOptions(options);
    EXPECT_EQ(grid.data(grid.index(0), SeriesGridModel::TotalTextRole).toString(), QString());
}

TEST_F(Grid, SightingCardComesFirstOnlyWithShots)
{
    SeriesGridOptions options;
    options.showSightingShots = true;
    options.showDecimal = true;
    grid.setOptions(options);
    grid.setSeries({sheetSeries(0, {9.5})});
    EXPECT_EQ(grid.rowCount(), 6); // no sighting shot, no card, numbering unchanged
    EXPECT_EQ(grid.data(grid.index(0), SeriesGridModel::LabelRole).toString(), QStringLiteral("1"));

    // The spies start after the first fill, so they count only what the next setSeries does. The
    // card has to arrive as one inserted row, since a reset would make a view drop the delegates
    // of the series cards too.
    QSignalSpy reset(&grid, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&grid, &QAbstractItemModel::rowsInserted);
    // One card gathers the sighting shots of all series: two from the first and one from the
    // second make three cells and 8.4 + 9.1 + 10.2 = 27.7. The series cards move down a row but
    // keep their numbers, so row 1 is still labelled 1.
    grid.setSeries({sheetSeries(0, {9.5}, {8.4, 9.1}), sheetSeries(1, {}, {10.2})});
    EXPECT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(grid.data(grid.index(0), SeriesGridModel::KindRole).value<SeriesGridModel::RowKind>(),
              SeriesGridModel::RowKind::SightingCard);
    EXPECT_EQ(cellsOf(grid, 0).size(), 3);
    EXPECT_EQ(grid.data(grid.index(0), SeriesGridModel::TotalTextRole).toString(), QStringLiteral("27.7"));
    EXPECT_EQ(grid.data(grid.index(1), SeriesGridModel::LabelRole).toString(), QStringLiteral("1"));
}

// The sighting card's cells are a list of their own: a new sighting shot appends one cell and
// leaves those shown alone; a changed shot, and a reveal, read again only the cells they change.
TEST_F(Grid, ANewSightingShotAppendsItsCell)
{
    SeriesGridOptions options;
    options.showSightingShots = true;
    options.showDecimal = true;
    grid.setOptions(options);
    QList<Series> list{sheetSeries(0, {9.5}, {8.4, 9.1})};
    grid.setSeries(list);
    // The reference is kept through every later setSeries, so the checks below also rely on the
    // grid updating this one model instead of replacing it.
    SightingCellsModel &cells = *grid.sightingCells();
    ASSERT_EQ(cells.rowCount(), 2);
    const auto cellAt = [&](int row) { return cells.data(cells.index(row), SightingCellsModel::CellRole).toMap(); };
    EXPECT_EQ(cellAt(1).value(QStringLiteral("text")).toString(), QStringLiteral("9.1"));

    QSignalSpy inserted(&cells, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&cells, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&cells, &QAbstractItemModel::modelReset);
    QSignalSpy cardChanged(&grid, &QAbstractItemModel::dataChanged);
    list[0].sightingShots.append(sheetShot(10.2));
    grid.setSeries(list);
    ASSERT_EQ(inserted.count(), 1);
    // rowsInserted carries the parent, the first row and the last row. First and last both 2 means
    // a single cell, placed after the two already shown.
    EXPECT_EQ(inserted.first().at(1).toInt(), 2);
    EXPECT_EQ(inserted.first().at(2).toInt(), 2);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(cellAt(2).value(QStringLiteral("text")).toString(), QStringLiteral("10.2"));
    // The card itself reads again its total, not its cells.
    ASSERT_EQ(cardChanged.count(), 1);
    // Argument 2 of dataChanged is the list of roles, compared here in order as well. Reporting
    // further roles for the card, its cells among them, would fail the test.
    EXPECT_EQ(cardChanged.first().at(2).value<QList<int>>(),
              (QList<int>{SeriesGridModel::TotalTextRole, SeriesGridModel::CardKeyRole}));
    EXPECT_EQ(grid.data(grid.index(0), SeriesGridModel::TotalTextRole).toString(), QStringLiteral("27.7"));

    // A shot that changed reads again from itself on; the cells before it stay.
    list[0].sightingShots[1] = sheetShot(7.7);
    grid.setSeries(list);
    // Nothing had changed in place before, so this is the first such signal. The card's sum must
    // become 8.4 + 7.7 + 10.2 = 26.3, which needs the old 9.1 taken out and the shot after it
    // added again.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.last().at(1).toModelIndex().row(), 2);
    EXPECT_EQ(cellAt(1).value(QStringLiteral("text")).toString(), QStringLiteral("7.7"));
    // The card's sum is kept as shots come, and taken again from a changed shot on.
    EXPECT_EQ(grid.data(grid.index(0), SeriesGridModel::TotalTextRole).toString(), QStringLiteral("26.3"));

    // A reveal reads again its own cell alone.
    grid.toggleReveal(cellAt(0).value(QStringLiteral("key")).toString());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.last().at(1).toModelIndex().row(), 0);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);

    // Taking away the last shot must lower the sum as well: 8.4 + 7.7 = 16.1. A sum that only grew
    // with new shots would stay at 26.3.
    list[0].sightingShots.removeLast();
    grid.setSeries(list);
    EXPECT_EQ(grid.data(grid.index(0), SeriesGridModel::TotalTextRole).toString(), QStringLiteral("16.1"));
}

// The card lays its sighting cells out in blocks: block after block they are the cells, in order
// and numbered, as the shots grow past a block, an earlier shot changes, a cell is revealed and
// the shots become fewer; a new shot inserts into the last block alone.
TEST_F(Grid, TheSightingCellsInBlocksAreTheCells)
{
    SeriesGridOptions options;
    options.showSightingShots = true;
    options.showDecimal = true;
    options.cells.kind = CellMarking::Kind::groupDiscs;
    grid.setOptions(options);
    SightingCellsModel &cells = *grid.sightingCells();
    QAbstractListModel &blocks = *cells.blocks();
    // Walks the blocks in order, joins their cells into one list and compares it with the flat
    // model, so a lost, doubled or stale cell shows up whatever step caused it. The ASSERT inside
    // leaves only this lambda, not the test, and requires it to return void.
    const auto expectBlocksAreTheCells = [&](const char *what) {
        QList<QVariantMap> laidOut;
        for (int b = 0; b < blocks.rowCount(); ++b) {
            // The blocks come as a plain QAbstractListModel, so their role is looked up by its
            // name. qvariant_cast gives null when the value holds no such pointer, hence the check
            // before block is used.
            auto *block = qvariant_cast<SightingCellBlock *>(blocks.data(blocks.index(b), blocks.roleNames().key("block")));
            ASSERT_NE(block, nullptr) << what;
            // Block b starting at b * blockSize() means that every block before the last is full.
            EXPECT_EQ(block->first(), b * cells.blockSize()) << what;
            for (int row = 0; row < block->rowCount(); ++row) {
                // Numbers run on through the blocks, starting from zero, and do not begin again in
                // each one.
                EXPECT_EQ(block->data(block->index(row), SightingCellBlock::NumberRole).toInt(), block->first() + row) << what;
                laidOut << block->data(block->index(row), SightingCellBlock::CellRole).toMap();
            }
        }
        QList<QVariantMap> flat;
        for (int row = 0; row < cells.rowCount(); ++row)
            flat << cells.data(cells.index(row), SightingCellsModel::CellRole).toMap();
        EXPECT_EQ(laidOut, flat) << what;
    };
    QList<Series> list{sheetSeries(0, {})};
    // Two full blocks and five more cells give three blocks with room left in the last, as long as
    // a block holds more than five; the next shot then needs no new block. Scores climb from 7.0
    // to 9.9 and repeat after 30 shots, so neighbouring cells differ.
    for (int i = 0; i < 2 * cells.blockSize() + 5; ++i)
        list[0].sightingShots.append(sheetShot(7.0 + (i % 30) * 0.1));
    grid.setSeries(list);
    ASSERT_EQ(blocks.rowCount(), 3);
    expectBlocksAreTheCells("three blocks");

    // The pointer is taken before the new shot and the spy listens to that object. The count of
    // one below therefore also means that the block was kept and not replaced by a new one.
    auto *last = qvariant_cast<SightingCellBlock *>(blocks.data(blocks.index(2), blocks.roleNames().key("block")));
    QSignalSpy blockAdded(&blocks, &QAbstractItemModel::rowsInserted);
    QSignalSpy inserted(last, &QAbstractItemModel::rowsInserted);
    list[0].sightingShots.append(sheetShot(10.4));
    grid.setSeries(list);
    EXPECT_EQ(blockAdded.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
    expectBlocksAreTheCells("a new shot");

    // Index blockSize() + 3 lies in the second block, so the change has to reach a block that is
    // neither the first nor the last.
    list[0].sightingShots[cells.blockSize() + 3] = sheetShot(5.5);
    grid.setSeries(list);
    expectBlocksAreTheCells("an earlier shot changed");
    // A sighting key is the word and the cell's number, so the cell can be addressed without
    // reading its map. This one is again past the end of the first block.
    grid.toggleReveal(QStringLiteral("sighting_%1").arg(cells.blockSize() + 1));
    expectBlocksAreTheCells("a revealed cell");

    // One cell fewer than a full block: the second and third blocks must go entirely and the first
    // must lose a row of its own. Both kinds of removal happen in one setSeries.
    list[0].sightingShots.resize(cells.blockSize() - 1);
    grid.setSeries(list);
    EXPECT_EQ(blocks.rowCount(), 1);
    expectBlocksAreTheCells("fewer shots");
}

TEST_F(Grid, OneNewShotChangesOneCard)
{
    // Time passes between the two shots: the empty cards after them stay as they were.
    ScopedVirtualClock wallClock;
    QList<Series> list{sheetSeries(0, {9.0, 9.0}), sheetSeries(1, {8.0})};
    grid.setSeries(list);
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&grid, &QAbstractItemModel::modelReset);
    list[1].shots.append(sheetShot(10.1));
    // This is the wall clock put in place above, not the fixture's clock given to the grid, which
    // stands still throughout the test.
    wallClock->advance(1500);
    grid.setSeries(list);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    // The card keeps its label and kind: only what a shot changes is read again.
    EXPECT_EQ(changed.first().at(2).value<QList<int>>(),
              (QList<int>{SeriesGridModel::CellsRole, SeriesGridModel::TotalTextRole, SeriesGridModel::CardKeyRole}));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(cellText(grid, 1, 1), QStringLiteral("10")); // integer display
}

TEST_F(Grid, ScoresAreTintedAgainstARequiredAverage)
{
    SeriesGridOptions options;
    options.cells.requiredAverage = 9.5;
    options.showDecimal = true;
    grid.setOptions(options);
    grid.setSeries({sheetSeries(0, {10.0, 9.0, 8.9, 10.3})});
    const QColor green(0x4C, 0xAF, 0x50), orange(0xFF, 0x98, 0x00), red(0xF4, 0x43, 0x36);
    // rgb() leaves out the alpha, so the tint's hue and its strength are checked apart. Against
    // 9.5, a 10.0 is green, 9.0 is orange at 0.5 below, and 8.9 is already red at 0.6 below.
    EXPECT_EQ(cellColour(grid, 0, 0).rgb(), green.rgb());
    EXPECT_EQ(cellColour(grid, 0, 0).alpha(), 50);
    EXPECT_EQ(cellColour(grid, 0, 1).rgb(), orange.rgb());
    EXPECT_EQ(cellColour(grid, 0, 2).rgb(), red.rgb());
    EXPECT_EQ(cellColour(grid, 0, 3).alpha(), 255); // a high ten at full strength
}

TEST_F(Grid, GroupDiscsTurnRedOnceTheGroupIsTooWide)
{
    SeriesGridOptions options;
    // Designated initialisers have to follow the order in which the fields are declared; fields
    // not named keep their defaults.
    options.cells = {.kind = CellMarking::Kind::groupDiscs, .spreadThreshold = 8.0};
    grid.setOptions(options);
    Series series(0, QStringLiteral("a"));
    // The widest distance grows from 0 to 5 to 12 mm against a threshold of 8. Each cell is judged
    // by the group up to its own shot, so the first two discs stay green after the third shot has
    // made the group too wide.
    series.shots = {sheetShot(9, 0, 0), sheetShot(9, 5, 0), sheetShot(9, 12, 0)};
    grid.setSeries({series});
    const QColor green(0x4C, 0xAF, 0x50), red(0xF4, 0x43, 0x36);
    EXPECT_EQ(cellKind(grid, 0, 0), int(SeriesGridModel::CellKind::Disc));
    // Whole colours are compared here, alpha included, so a disc must be opaque, unlike the weak
    // tint behind a score.
    EXPECT_EQ(cellColour(grid, 0, 0), green);
    EXPECT_EQ(cellColour(grid, 0, 1), green); // 5 mm
    EXPECT_EQ(cellColour(grid, 0, 2), red);   // 12 mm
}

TEST_F(Grid, PassDiscsAreJudgedAgainstTheThresholdInTheScoreFormShown)
{
    SeriesGridOptions options;
    options.cells = {.kind = CellMarking::Kind::passDiscs, .passThreshold = 8.0};
    options.eventType = EventType::airPistol10m;
    grid.setOptions(options);
    grid.setSeries({sheetSeries(0, {8.9, 7.9})});
    const QColor green(0x4C, 0xAF, 0x50), red(0xF4, 0x43, 0x36);
    EXPECT_EQ(cellKind(grid, 0, 0), int(SeriesGridModel::CellKind::Disc));
    EXPECT_EQ(cellColour(grid, 0, 0), green); // integer 8 passes the threshold 8
    EXPECT_EQ(cellColour(grid, 0, 1), red);
    // reset() empties the optional, which is not the same as a threshold of zero: with zero every
    // score would pass, while with none the 8.9 that was green turns red.
    options.cells.passThreshold.reset();
    grid.setOptions(options);
    EXPECT_EQ(cellColour(grid, 0, 0), red); // no threshold: every disc red
    // The series stays set throughout, so each setOptions call must recolour the cells by itself.
    // A score equal to the threshold passes: 7.9 shown as 7 is green against 7.0.
    options.cells.passThreshold = 7.0;
    grid.setOptions(options);
    EXPECT_EQ(cellColour(grid, 0, 0), green);
    EXPECT_EQ(cellColour(grid, 0, 1), green); // integer 7
    options.showDecimal = true;
    options.cells.passThreshold = 8.0;
    grid.setOptions(options);
    EXPECT_EQ(cellColour(grid, 0, 0), green); // 8.9
    EXPECT_EQ(cellColour(grid, 0, 1), red);   // 7.9
}

// A sighting cell and the first cell of the first series are revealed apart.
TEST_F(Grid, RevealsAreOwnedByOneCellAndEndAfterFiveSeconds)
{
    SeriesGridOptions options;
    options.cells = {.kind = CellMarking::Kind::passDiscs, .passThreshold = 9.0};
    options.showSightingShots = true;
    grid.setOptions(options);
    // The sighting shot takes row 0, which moves the first series to row 1. Both cells are the
    // first of their card, so a key made of the cell's place alone would reveal the two together.
    grid.setSeries({sheetSeries(0, {9.5}, {10.4})});
    const QString sightingKey = cellsOf(grid, 0).at(0).toMap().value(QStringLiteral("key")).toString();
    const QString seriesKey = cellsOf(grid, 1).at(0).toMap().value(QStringLiteral("key")).toString();
    EXPECT_NE(sightingKey, seriesKey);

    grid.toggleReveal(sightingKey);
    EXPECT_EQ(cellKind(grid, 0, 0), int(SeriesGridModel::CellKind::Score));
    EXPECT_EQ(cellKind(grid, 1, 0), int(SeriesGridModel::CellKind::Disc));
    // The edge is tested from both sides: after 4999 ms the cell is still shown, and at exactly
    // 5000 ms it is hidden.
    clock.advance(4999);
    EXPECT_TRUE(grid.isRevealed(sightingKey));
    clock.advance(1);
    EXPECT_FALSE(grid.isRevealed(sightingKey));

    // A tap on a shown cell hides it at once; its timer is gone with it.
    grid.toggleReveal(seriesKey);
    grid.toggleReveal(seriesKey);
    EXPECT_FALSE(grid.isRevealed(seriesKey));
    grid.toggleReveal(seriesKey);
    clock.advance(3000);
    grid.toggleReveal(seriesKey); // hide
    grid.toggleReveal(seriesKey); // a fresh five seconds
    // Six seconds after the first reveal, three after the second. A timer left from the first
    // would have fired at 5000 ms and hidden the cell; the fresh one runs until 8000 ms.
    clock.advance(3000);
    EXPECT_TRUE(grid.isRevealed(seriesKey));
}

TEST(GridDisposal, LeavesNoTimerRunning)
{
    VirtualClock clock;
    {
        // The grid lives in an inner scope so that it is destroyed while the clock remains to be
        // asked. A timer still pending then would later call into a grid that no longer exists.
        SeriesGridModel grid(clock);
        SeriesGridOptions options;
        options.cells.kind = CellMarking::Kind::groupDiscs;
        grid.setOptions(options);
        grid.setSeries({sheetSeries(0, {9.5})});
        grid.toggleReveal(QStringLiteral("0_0"));
        EXPECT_EQ(clock.pendingTimers(), 1);
    }
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(ShotDetails, RowsAndStatistics)
{
    ShotDetailsModel details;
    EXPECT_EQ(details.statistics().size(), 8); // no shots: every line but Avg Focus
    QList<Shot> shots{sheetShot(9.3, 0, 0), sheetShot(10.2, 3, 4)};
    // Text and colour use different values: 69.5 is rounded to 70 for display but gets the amber
    // colour because the unrounded level is below 70. The next shot, at exactly 70, has the same
    // text in green.
    shots[0].focusLevel = 69.5;
    shots[1].focusLevel = 70;
    details.setShots(shots);
    details.setShowFocus(true);
    ASSERT_EQ(details.rowCount(), 2);
    auto row = [&](int i, int role) { return details.data(details.index(i), role); };
    EXPECT_EQ(row(1, ShotDetailsModel::NumberRole).toString(), QStringLiteral("#2"));
    EXPECT_TRUE(row(1, ShotDetailsModel::DecimalBoldRole).toBool());
    EXPECT_FALSE(row(0, ShotDetailsModel::DecimalBoldRole).toBool());
    EXPECT_EQ(row(0, ShotDetailsModel::SpreadTextRole).toString(), QStringLiteral("-"));
    EXPECT_EQ(row(1, ShotDetailsModel::SpreadTextRole).toString(), QStringLiteral("5.0mm"));
    EXPECT_EQ(row(0, ShotDetailsModel::FocusTextRole).toString(), QStringLiteral("70"));
    EXPECT_EQ(row(0, ShotDetailsModel::FocusColorRole).value<QColor>(), QColor(0xFF, 0xA0, 0x00));
    EXPECT_EQ(row(1, ShotDetailsModel::FocusColorRole).value<QColor>(), QColor(0x4C, 0xAF, 0x50));

    // The map makes the checks independent of the order of the lines. For shots at (0, 0) and (3,
    // 4) the mean point is (1.5, 2), each lies 2.5 from it, and they are 5 apart. The total pairs
    // 9.3 + 10.2 = 19.5 with 9 + 10 = 19, and the focus average of 69.75 reads 70%.
    QMap<QString, QString> lines;
    for (const auto &[label, value] : details.statistics())
        lines.insert(label, value);
    EXPECT_EQ(lines.value("Last Shot"), "10.2");
    EXPECT_EQ(lines.value("X,Y"), "x=3, y=4");
    EXPECT_EQ(lines.value("Total"), "19.5 (19)");
    EXPECT_EQ(lines.value("Windage"), "1.50");
    EXPECT_EQ(lines.value("Elevation"), "2.00");
    EXPECT_EQ(lines.value("Max Spread"), "5.00");
    EXPECT_EQ(lines.value("Mean Radius"), "2.50");
    EXPECT_EQ(lines.value("Avg Focus"), "70%");

    // The phone drops Windage, Elevation and Mean Radius from the list. This time the labels are
    // kept in a list, so their order counts.
    details.setPhone(true);
    QStringList labels;
    for (const auto &line : details.statistics())
        labels.append(line.first);
    EXPECT_EQ(labels, (QStringList{"Last Shot", "X,Y", "Total", "Max Spread", "Time", "Avg Focus"}));
    // Switching focus on is not enough for its line: without shots Avg Focus goes, and on the
    // phone Time goes with it.
    details.setShots({});
    labels.clear();
    for (const auto &line : details.statistics())
        labels.append(line.first);
    EXPECT_EQ(labels, (QStringList{"Last Shot", "X,Y", "Total", "Max Spread"}));
}

// A shot just left of or below the centre reads as the centre, not "-0"; the means likewise.
TEST(ShotDetails, PlacesThatRoundToZeroHaveNoSign)
{
    // X,Y is rounded to whole numbers and the means to two decimals, so the same value can lose
    // its sign in one and keep it in the other: -0.03 reads x=0 but windage -0.03, while -0.004
    // has no sign in either. Halves round away from zero, -0.5 to -1.
    struct Case
    {
        double x, y;
        const char *xy, *windage, *elevation;
    } cases[] = {
        {-0.03, -0.49, "x=0, y=0", "-0.03", "-0.49"},
        {-0.004, 0.002, "x=0, y=0", "0.00", "0.00"},
        {-0.5, -12.7, "x=-1, y=-13", "-0.50", "-12.70"},
        {0.3, -0.0, "x=0, y=0", "0.30", "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xy);
        ShotDetailsModel details;
        // A single shot is its own mean point, so Windage and Elevation are simply its x and y.
        details.setShots({sheetShot(9.8, c.x, c.y)});
        QMap<QString, QString> lines;
        for (const auto &[label, value] : details.statistics())
            lines.insert(label, value);
        EXPECT_EQ(lines.value("X,Y"), QString::fromLatin1(c.xy));
        EXPECT_EQ(lines.value("Windage"), QString::fromLatin1(c.windage));
        EXPECT_EQ(lines.value("Elevation"), QString::fromLatin1(c.elevation));
    }
}

// The spread of each shot (the widest pair of those up to it) as every pair gives it, to the bit:
// seeded random groups, a grid with many shots on one place and on the outline's edges, shots on
// one line, and a shot whose place is not a number; a group that changes from a shot on.
TEST(ShotDetails, SpreadsAreThoseOfEveryPair)
{
    const auto everyPair = [](const QList<Shot> &shots) {
        QList<double> spreads;
        for (qsizetype i = 0; i < shots.size(); ++i) {
            // Starting from the previous shot's spread makes the result never shrink, and only
            // pairs with the new shot need measuring. The order of the arguments to std::max below
            // matters: with best first, a distance that is not a number compares false and is
            // passed over; the other way round it would replace best.
            double best = i > 0 ? spreads[i - 1] : 0.0;
            for (qsizetype j = 0; j < i; ++j)
                best = std::max(best, std::hypot(shots[i].x - shots[j].x, shots[i].y - shots[j].y));
            spreads.append(best);
        }
        return spreads;
    };
    const auto shotAt = [](double x, double y) {
        Shot shot;
        shot.x = x;
        shot.y = y;
        return shot;
    };
    // The seed makes a failing run repeatable. Standard libraries may draw different places from
    // it, which does no harm, as the expected spreads are worked out from the same points.
    std::mt19937 random(105);
    std::uniform_real_distribution<double> place(-40.0, 40.0);
    QList<QList<Shot>> groups;
    for (int g = 0; g < 20; ++g) {
        QList<Shot> group;
        for (int i = 0; i < 300; ++i)
            group.append(shotAt(place(random), place(random)));
        groups.append(group);
    }
    QList<Shot> grid, line;
    for (int i = 0; i < 400; ++i) {
        // 17 columns and 7 rows share no factor, so the shots visit all 119 places, and 400 shots
        // cover each at least three times. The line's shots all satisfy y = 2x and move outwards
        // on alternating sides, so every new one widens the group.
        grid.append(shotAt(0.2 + (i % 17) * 0.15, -0.3 + (i % 7) * 0.1));
        line.append(shotAt(i % 2 ? i * 0.5 : -i * 0.25, i % 2 ? i * 1.0 : -i * 0.5));
    }
    // Placed in the middle, the shot without a valid x has valid shots on both sides: it must
    // neither disturb the spread reached before it nor spoil those after it.
    grid.insert(50, shotAt(std::nan(""), 1.0));
    groups << grid << line;
    // std::as_const keeps the loop from detaching the shared list. Exact equality of doubles is
    // intended, so a faster search has to measure its pair with the same arithmetic and not merely
    // come close.
    for (const QList<Shot> &group : std::as_const(groups))
        EXPECT_EQ(ShotDetailsModel::spreads(group), everyPair(group));

    // Through the model, shot by shot and after an earlier shot changed.
    ShotDetailsModel details;
    QList<Shot> shots;
    const auto spreadTexts = [&] {
        QStringList texts;
        for (int row = 0; row < details.rowCount(); ++row)
            texts << details.data(details.index(row), ShotDetailsModel::SpreadTextRole).toString();
        return texts;
    };
    const auto expected = [&] {
        // The first shot has no pair, so it reads "-" and not "0.0mm", though its computed spread
        // is 0.
        const QList<double> spreads = everyPair(shots);
        QStringList texts;
        for (qsizetype i = 0; i < spreads.size(); ++i)
            texts << (i == 0 ? QStringLiteral("-") : QString::number(spreads[i], 'f', 1) + QStringLiteral("mm"));
        return texts;
    };
    for (const Shot &shot : groups.front().mid(0, 60)) {
        shots.append(shot);
        // Building a new list gives it storage of its own, so the model can't recognise unchanged
        // shots by data shared with the list set before.
        details.setShots(QList<Shot>(shots.begin(), shots.end()));
    }
    EXPECT_EQ(spreadTexts(), expected());
    shots[10] = shotAt(90.0, -90.0);
    details.setShots(QList<Shot>(shots.begin(), shots.end()));
    EXPECT_EQ(spreadTexts(), expected());
    // Lies opposite the shot just moved to (90, -90), so the widest pair becomes hypot(180, 180),
    // about 254.6 mm. It is found only if the moved shot has replaced the old one in whatever the
    // model keeps for later shots.
    shots.append(shotAt(-90.0, 90.0));
    details.setShots(QList<Shot>(shots.begin(), shots.end()));
    EXPECT_EQ(spreadTexts(), expected());
}

TEST(ShotDetails, DirectionPointsFromTheCentreToTheShot)
{
    ShotDetailsModel details;
    // The angle runs from the positive x axis towards positive y, as atan2(y, x) gives it in
    // degrees: (5, 0) is 0 and (0, 5) is 90. Positive y therefore points down.
    details.setShots({sheetShot(9, 5, 0), sheetShot(9, 0, 5)});
    EXPECT_DOUBLE_EQ(details.data(details.index(0), ShotDetailsModel::DirectionRole).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(details.data(details.index(1), ShotDetailsModel::DirectionRole).toDouble(), 90.0); // down
}

TEST(ShotDetails, ANewShotIsInsertedNotReset)
{
    ShotDetailsModel details;
    QList<Shot> shots{sheetShot(9, 1, 1)};
    details.setShots(shots);
    // Connected after the first shot is in, so that the row it inserted isn't counted.
    QSignalSpy reset(&details, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&details, &QAbstractItemModel::rowsInserted);
    shots.append(sheetShot(10, 2, 2));
    details.setShots(shots);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);

    // A new series empties the column by removing its rows; a corrected shot changes its row and
    // the rows after it (their spread) in place.
    QSignalSpy removed(&details, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&details, &QAbstractItemModel::dataChanged);
    QList<Shot> corrected = shots;
    // The spread at row 1 goes from hypot(1, 1), about 1.4, to hypot(7, 7), about 9.9. That is why
    // the unchanged second row must be part of the reported range.
    corrected[0] = sheetShot(8, 9, 9);
    details.setShots(corrected);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 1);
    EXPECT_EQ(details.data(details.index(0), ShotDetailsModel::DecimalTextRole).toString(), QStringLiteral("8.0"));
    // The spread so far follows the corrected shot: (9, 9) to (2, 2).
    EXPECT_EQ(details.data(details.index(1), ShotDetailsModel::SpreadTextRole).toString(), QStringLiteral("9.9mm"));
    details.setShots({});
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(details.rowCount(), 0);
    EXPECT_EQ(reset.count(), 0);
}

// The statistics are kept as shots come (a new shot adds itself to their sums) and read as those
// of the whole list every time: shot by shot, after an earlier shot changed, with fewer shots, with
// focus levels.
TEST(ShotDetails, StatisticsKeptAsShotsComeAreThoseOfTheWholeList)
{
    QList<Shot> shots;
    for (int i = 0; i < 12; ++i) {
        Shot shot = sheetShot(8.0 + 0.3 * i, std::sin(i) * 4.0, std::cos(1.7 * i) * 3.0);
        // Only shots 0, 3, 6 and 9 carry a focus level, so its average has a count of its own,
        // different from the number of shots.
        if (i % 3 == 0)
            shot.focusLevel = 40.0 + 2.5 * i;
        shots.append(shot);
    }
    QList<QList<Shot>> steps;
    for (int n = 0; n <= shots.size(); ++n)
        steps.append(shots.mid(0, n));
    // The first 13 steps grow the list from none to all twelve shots. Then shot 4 changes within a
    // full list, the list is cut so that the changed shot is its last, and finally the first list
    // returns, which undoes the change and adds seven shots at once.
    QList<Shot> corrected = shots;
    corrected[4] = sheetShot(10.9, -6.0, 2.0);
    steps.append(corrected);
    steps.append(corrected.mid(0, 5));
    steps.append(shots);
    ShotDetailsModel kept;
    kept.setShowFocus(true);
    for (qsizetype step = 0; step < steps.size(); ++step) {
        kept.setShots(steps[step]);
        // Built anew in each step and given the list in one go, this model has no earlier sums to
        // carry over. Any difference therefore comes from what the long-lived one kept.
        ShotDetailsModel whole;
        whole.setShowFocus(true);
        whole.setShots(steps[step]);
        EXPECT_EQ(kept.statistics(), whole.statistics()) << "step " << step;
    }
}

// The statistics' view keeps its delegates: a new shot changes the lines whose values changed in
// place, and a change of layout (the phone's shorter list) removes rows at the end.
TEST(ShotDetails, StatisticsChangeInPlace)
{
    ShotDetailsModel details;
    details.setShots({sheetShot(9.3, 0, 0)});
    StatisticLinesModel &lines = *details.statisticLines();
    QSignalSpy reset(&lines, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&lines, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&lines, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&lines, &QAbstractItemModel::dataChanged);
    const int rows = lines.rowCount();

    details.setShots({sheetShot(9.3, 0, 0), sheetShot(10.2, 3, 4)});
    EXPECT_EQ(lines.rowCount(), rows);
    EXPECT_EQ(reset.count() + inserted.count() + removed.count(), 0);
    QStringList changedLabels;
    // Only the first row of each signal is read, so the expected labels also require one signal
    // for each changed line; a range over several lines would show just its first label.
    for (const QList<QVariant> &args : changed) {
        const QModelIndex row = args.at(0).toModelIndex();
        changedLabels.append(lines.data(row, StatisticLinesModel::LabelRole).toString());
        EXPECT_EQ(args.at(2).value<QList<int>>(), QList<int>{StatisticLinesModel::ValueRole});
    }
    // "Time" is the same minute for both shots.
    EXPECT_EQ(changedLabels, (QStringList{"Last Shot", "X,Y", "Total", "Windage", "Elevation", "Max Spread",
                                          "Mean Radius"}));
    EXPECT_EQ(lines.data(lines.index(0), StatisticLinesModel::ValueRole).toString(), QStringLiteral("10.2"));

    changed.clear();
    // Eight lines become five, as focus is not shown. The remaining lines take their new labels in
    // the rows they already have, and rows 5 to 7 go in a single removal.
    details.setPhone(true);
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(lines.rowCount(), 5);
    EXPECT_EQ(lines.data(lines.index(4), StatisticLinesModel::LabelRole).toString(), QStringLiteral("Time"));
}

// A score sheet shot at the centre, with a target and a time that may both be absent.
Shot turning(double score, std::optional<int> target, std::optional<double> time = std::nullopt)
{
    Shot shot = sheetShot(score);
    shot.t = target;
    shot.time = time;
    return shot;
}

TEST(RapidFireLayout, TargetsTotalsAndColours)
{
    RapidFireLayoutState layout;
    // Targets count from 1 and rows from 0, hence the shift.
    auto role = [&](int target, int r) { return layout.data(layout.index(target - 1), r); };
    EXPECT_EQ(layout.totalText() + layout.countText(), QStringLiteral("0.0 (0/5)"));
    EXPECT_EQ(role(1, RapidFireLayoutState::ScoreTextRole).toString(), QStringLiteral("---"));

    // Only shots on targets 1 to 5 count: 9.7 + 8.0 + 10.0 + 0.0 = 27.7 from four shots. The 9.9
    // without a target and the 7.5 on target 6 are left out, while the zero counts as a shot. The
    // count is of shots, not of targets hit, as target 1 has two.
    layout.setShots({turning(9.7, 1, 1.234), turning(8.0, 1), turning(10.0, 3), turning(9.9, std::nullopt),
                     turning(0.0, 4), turning(7.5, 6)});
    EXPECT_EQ(layout.totalText() + layout.countText(), QStringLiteral("27.7 (4/5)"));
    // The layout shows the last shot of a target, the column the first.
    EXPECT_EQ(role(1, RapidFireLayoutState::ScoreTextRole).toString(), QStringLiteral("8.0"));
    EXPECT_EQ(role(1, RapidFireLayoutState::ColumnScoreTextRole).toString(), QStringLiteral("9.7"));
    EXPECT_EQ(role(1, RapidFireLayoutState::ColumnTimeTextRole).toString(), QStringLiteral("1.23s"));
    // The argument 0 stands for all targets together and gives the four counted shots; other
    // numbers name one target, and target 2 has none.
    EXPECT_EQ(layout.shotsOfFace(0).size(), 4);
    EXPECT_EQ(layout.shotsOfFace(2).size(), 0);

    const QColor green(0x4C, 0xAF, 0x50), lightGreen(0x8B, 0xC3, 0x4A), red(0xF4, 0x43, 0x36), grey(0x9E, 0x9E, 0x9E);
    EXPECT_EQ(layout.scoreColour(9.7), lightGreen);
    EXPECT_EQ(layout.scoreColour(10.0), green);
    EXPECT_EQ(layout.scoreColour(0.0), grey);
    // A final has no light green step: 9.7 is enough for green, 9.6 is red, and a zero stays grey
    // in both modes.
    layout.setFinals(true);
    EXPECT_EQ(layout.scoreColour(9.7), green);
    EXPECT_EQ(layout.scoreColour(9.6), red);
    EXPECT_EQ(layout.scoreColour(0.0), grey);

    // Both results fit (side - 80) / 5: 300 / 5 = 60 and 600 / 5 = 120.
    EXPECT_DOUBLE_EQ(layout.smallSide(380), 60.0);
    EXPECT_DOUBLE_EQ(layout.smallSide(680), 120.0);

    // An enlarged target stays enlarged as its shot arrives.
    layout.expandTarget(2);
    layout.setShots({turning(9.1, 2, 2.5)});
    EXPECT_EQ(layout.expandedTarget(), 2);
    EXPECT_EQ(role(2, RapidFireLayoutState::TimeTextRole).toString(), QStringLiteral("2.50s"));
    layout.closeExpanded();
    // Zero can mean that no target is enlarged because targets count from 1.
    EXPECT_EQ(layout.expandedTarget(), 0);
}

struct Display : ::testing::Test
{
    VirtualClock clock;
    TargetDisplayState display{clock};
    // Tests change fields here and pass the whole record again through setInputs, which is how a
    // screen's new state reaches the display.
    TargetDisplayInputs inputs;
};

TEST_F(Display, PagesTitlesAndSeriesReports)
{
    inputs.eventType = EventType::airPistol10m;
    inputs.seriesList = {sheetSeries(0, {9}), sheetSeries(1, {}), sheetSeries(2, {}), sheetSeries(3, {})};
    inputs.showSightingShots = true;
    display.setInputs(inputs);
    EXPECT_FALSE(display.hasSightingPage()); // the switch alone makes no page
    EXPECT_EQ(display.pageCount(), 4);

    inputs.seriesList[0].sightingShots = {sheetShot(9.5)};
    display.setInputs(inputs);
    EXPECT_EQ(display.pageCount(), 5);
    QSignalSpy series(&display, &TargetDisplayState::seriesChangeRequested);
    display.setCurrentPage(0);
    EXPECT_EQ(display.title(), QStringLiteral("Sighting Shots"));
    EXPECT_EQ(series.count(), 0);
    // With the sighting page in front, page 3 is the series at index 2. The display only asks for
    // that series; its title follows the inputs, which still name the first one.
    display.setCurrentPage(3);
    ASSERT_EQ(series.count(), 1);
    EXPECT_EQ(series.first().at(0).toInt(), 2);
    EXPECT_EQ(display.title(), QStringLiteral("Series 1")); // the screen's current series until it moves

    // The header is empty in the sighting phase of a 60-shot match.
    inputs.matchMode = MatchMode::match60;
    inputs.currentPhase = MatchPhase::sighting;
    display.setInputs(inputs);
    EXPECT_EQ(display.title(), QString());
    // Page 1 belongs to the first series, since page 0 holds the sighting shots. It is the phase
    // that makes its face a sighting target, and the mark goes once the phase is match.
    EXPECT_TRUE(display.painterForPage(1, 1.0)->isSightingTarget);
    inputs.currentPhase = MatchPhase::match;
    display.setInputs(inputs);
    EXPECT_FALSE(display.painterForPage(1, 1.0)->isSightingTarget);
}

TEST_F(Display, DoubleTapZoomsAndReportsAfter50ms)
{
    display.setInputs(inputs);
    QSignalSpy zoom(&display, &TargetDisplayState::zoomChangeRequested);
    display.handleDoubleTap();
    // The display zooms at once, while the report waits for the clock to reach 50 ms.
    EXPECT_DOUBLE_EQ(display.zoom(), 5.0);
    EXPECT_EQ(zoom.count(), 0);
    clock.advance(50);
    ASSERT_EQ(zoom.count(), 1);
    EXPECT_DOUBLE_EQ(zoom.first().at(0).toDouble(), 5.0);
    // A zoom from the inputs replaces the display's own. A double tap goes back to 1 from 7.5 but
    // up to 5 from 4.9, so being zoomed in a little doesn't count as enlarged.
    inputs.zoomLevel = 7.5;
    display.setInputs(inputs);
    display.handleDoubleTap();
    EXPECT_DOUBLE_EQ(display.zoom(), 1.0);
    inputs.zoomLevel = 4.9;
    display.setInputs(inputs);
    display.handleDoubleTap();
    EXPECT_DOUBLE_EQ(display.zoom(), 5.0);
}

TEST(DisplayDisposal, NoZoomReportAfterRemoval)
{
    VirtualClock clock;
    int reports = 0;
    {
        TargetDisplayState display(clock);
        // The lambda writes to a counter declared outside the inner scope, so a late report could
        // still be counted after the display is gone. Advancing 100 ms passes the 50 ms at which
        // the report was due.
        QObject::connect(&display, &TargetDisplayState::zoomChangeRequested, [&] { ++reports; });
        display.handleDoubleTap();
    }
    EXPECT_EQ(clock.pendingTimers(), 0);
    clock.advance(100);
    EXPECT_EQ(reports, 0);
}

TEST_F(Display, ColumnHandleNeedsAFastSwipe)
{
    display.setInputs(inputs);
    QSignalSpy toggle(&display, &TargetDisplayState::toggleShotColumnRequested);
    display.swipeShotColumnHandle(-200.0); // exactly 200 px/s: nothing
    display.swipeShotColumnHandle(300.0);  // the wrong way while shown
    EXPECT_EQ(toggle.count(), 0);
    // Just over the limit, and in the right direction, so it makes one request. The tap needs no
    // speed and makes the second.
    display.swipeShotColumnHandle(-201.0);
    display.tapShotColumnHandle();
    EXPECT_EQ(toggle.count(), 2);
}

TEST_F(Display, OpponentsOnlyOnMatchPagesWithAnEntry)
{
    inputs.eventType = EventType::airPistol10m;
    inputs.matchMode = MatchMode::match60;
    inputs.currentPhase = MatchPhase::match;
    inputs.seriesList = {sheetSeries(0, {9}), sheetSeries(1, {8})};
    // One entry for two series: the outer list goes by series index, so only the first series has
    // opponents. No sighting shots are given, which makes the page number equal to the series
    // index.
    inputs.opponentShotsBySeries = QList<QList<Shot>>{{sheetShot(9, 1, 1)}};
    display.setInputs(inputs);
    EXPECT_TRUE(display.breathing());
    // Two painters of one page that differ only in the breathing value. The later one is asked
    // whether it must repaint over the earlier, as happens between two frames.
    const auto first = display.painterForPage(0, 0.25);
    const auto second = display.painterForPage(0, 0.75);
    EXPECT_TRUE(second->shouldRepaint(*first)); // a breathing frame repaints
    EXPECT_EQ(second->faceKey(), first->faceKey()); // over the same kept face
    // No entry for series 1: drawn without opponents, so breathing changes nothing.
    EXPECT_FALSE(display.painterForPage(1, 0.75)->shouldRepaint(*display.painterForPage(1, 0.25)));
}

// The overlay lies on the face drawn: the sport pistol's rapid stage draws the rapid-fire face.
TEST_F(Display, GroupOverlayUsesTheDrawnFace)
{
    inputs.eventType = EventType::sportsPistol25m;
    inputs.stageType25m = StageType25m::rapid3s;
    inputs.targetType = TargetType::custom;
    inputs.showGroupAnalysis = true;
    // The two nines land at (-5, -4) and (-3, -2.5), 2.5 mm apart, so the group has a size to
    // draw.
    inputs.seriesList = {sheetSeries(0, {9, 9})};
    display.setInputs(inputs);
    // Must hold before the overlay is used, because reading through an empty optional is
    // undefined.
    ASSERT_TRUE(display.overlayForPage(0).has_value());
    EXPECT_EQ(display.overlayForPage(0)->face(), TargetFace::rapidFirePistol);
    EXPECT_EQ(display.painterForPage(0, 1.0)->face(), TargetFace::rapidFirePistol);
}

TEST_F(Display, MissingSeriesPageDrawsNothing)
{
    inputs.seriesList = {sheetSeries(0, {9})};
    display.setInputs(inputs);
    EXPECT_FALSE(display.pageAvailable(1));
    // A page without a series has a null painter, not an empty one, so callers have to check it,
    // or pageAvailable, before use.
    EXPECT_EQ(display.painterForPage(1, 1.0), nullptr);
}

} // namespace

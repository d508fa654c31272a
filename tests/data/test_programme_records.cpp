// The staged programmes' stage tables, progress records and attempt records, and their rows.

#include "core/clock.h"
#include "core/text_format.h"
#include "data/record_format_error.h"
#include "data/tx_trainer_records.h"
#include "programmes/rediz_id/catch_me_records.h"
#include "programmes/tx_spread/tx_spread_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// The moment at which the virtual clock is set in the tests. It carries no time zone, matching the
// row texts, which have no zone suffix either.
const QDateTime kStart(QDate(2026, 3, 1), QTime(9, 0));

// --- Stage tables -------------------------------------------------------------------------------

TEST(ProgrammeStagesTest, LaddersShareNamesOrderWinsAndNextStage)
{
    // The three tables are indexed by the numeric value of the stage, so they also fix the order
    // of the enumerators in the three stage types: the casts below turn 0 into beginner and 3 into
    // champion.
    const char *names[] = {"beginner", "amateur", "pro", "champion"};
    const char *display[] = {"Beginner", "Amateur", "Pro", "Champion"};
    const int wins[] = {1, 3, 5, 10};
    for (int i = 0; i < 4; ++i) {
        const auto trainer = TXTrainerStage(i);
        const auto spread = TXSpreadStage(i);
        const auto catchMe = CatchMeStage(i);
        EXPECT_EQ(valueName(trainer), QLatin1String(names[i]));
        // Reads the bare name back into a stage, the opposite direction of valueName above. Rows
        // store stages by this name, so renaming an enumerator would change what stored rows mean.
        EXPECT_EQ(stageFromName<TXSpreadStage>(QString::fromLatin1(names[i])), spread);
        EXPECT_EQ(TXTrainerStageExtension::displayName(trainer), QLatin1String(display[i]));
        EXPECT_EQ(TXSpreadStageExtension::displayName(spread), QLatin1String(display[i]));
        EXPECT_EQ(CatchMeStageExtension::displayName(catchMe), QLatin1String(display[i]));
        EXPECT_EQ(TXTrainerStageExtension::requiredWins(trainer), wins[i]);
        EXPECT_EQ(TXSpreadStageExtension::requiredWins(spread), wins[i]);
        EXPECT_EQ(CatchMeStageExtension::requiredWins(catchMe), wins[i]);
        if (i < 3) {
            EXPECT_EQ(TXTrainerStageExtension::nextStage(trainer), TXTrainerStage(i + 1));
            EXPECT_EQ(CatchMeStageExtension::nextStage(catchMe), CatchMeStage(i + 1));
        }
    }
    // The last stage gives an empty optional, so callers have to test the result before moving a
    // player up.
    EXPECT_FALSE(TXTrainerStageExtension::nextStage(TXTrainerStage::champion));
    EXPECT_FALSE(TXSpreadStageExtension::nextStage(TXSpreadStage::champion));
    EXPECT_FALSE(CatchMeStageExtension::nextStage(CatchMeStage::champion));
    // The text form puts the type name in front of the bare name. Both occur in stored data: stage
    // columns hold the bare name, while the TX Trainer's progress id contains the text form of the
    // event.
    EXPECT_EQ(textForm(TXTrainerStage::pro), QStringLiteral("TXTrainerStage.pro"));
    EXPECT_EQ(textForm(TXSpreadStage::amateur), QStringLiteral("TXSpreadStage.amateur"));
    EXPECT_EQ(textForm(CatchMeStage::champion), QStringLiteral("CatchMeStage.champion"));
    EXPECT_FALSE(stageFromName<TXTrainerStage>(u"Beginner")); // names compare exactly
    EXPECT_FALSE(stageFromName<CatchMeStage>(u"gold"));
}

TEST(ProgrammeStagesTest, TrainerThresholdsAndChampionCriteriaByEvent)
{
    using namespace TXTrainerStageExtension;
    // Expected values for one event. There is no champion column because that stage shares the pro
    // threshold and differs by its extra criteria.
    struct Row
    {
        EventType event;
        double beginner, amateur, pro, minTotal;
        bool decimal;
    };
    const Row rows[] = {
        {EventType::airPistol10m, 7, 8, 9, 585, false},     {EventType::airRifle10m, 8, 9, 10, 632, true},
        {EventType::sportsPistol25m, 6, 7, 8, 480, false},  {EventType::standardPistol25m, 6, 7, 8, 480, false},
        {EventType::centreFire25m, 6, 7, 8, 480, false},    {EventType::rapidFire25m, 5, 6, 7, 420, false},
        {EventType::rifleProne50m, 7, 8, 9, 540, true},     {EventType::rifle3P50m, 7, 8, 9, 540, true},
        {EventType::freePistol50m, 5, 6, 7, 420, false},
    };
    // The trace names the event in a failure message, as the checks inside the loop look the same
    // for the nine rows.
    for (const Row &row : rows) {
        SCOPED_TRACE(valueName(row.event).toStdString());
        EXPECT_EQ(getScoreThreshold(TXTrainerStage::beginner, row.event), row.beginner);
        EXPECT_EQ(getScoreThreshold(TXTrainerStage::amateur, row.event), row.amateur);
        EXPECT_EQ(getScoreThreshold(TXTrainerStage::pro, row.event), row.pro);
        // Champion asks for no higher single shot than pro. What makes it harder is the total
        // checked below, for example 585 for the air pistol.
        EXPECT_EQ(getScoreThreshold(TXTrainerStage::champion, row.event), row.pro);
        // Below champion there is no total to reach, which shows as an empty optional and not as
        // criteria filled with zeros.
        for (TXTrainerStage below : {TXTrainerStage::beginner, TXTrainerStage::amateur, TXTrainerStage::pro})
            EXPECT_FALSE(getChampionCriteria(below, row.event));
        const auto criteria = getChampionCriteria(TXTrainerStage::champion, row.event);
        // Stops the test before the dereference below, which would be undefined for an empty
        // optional.
        ASSERT_TRUE(criteria);
        // The fields are the minimum per shot, the minimum total, the number of shots and whether
        // scoring is decimal. The 60 shots hold for the nine events.
        EXPECT_EQ(*criteria, (ChampionCriteria{row.pro, row.minTotal, 60, row.decimal}));
    }
}

TEST(ProgrammeStagesTest, ChampionCriteriaTexts)
{
    const auto pistol = *TXTrainerStageExtension::getChampionCriteria(TXTrainerStage::champion, EventType::airPistol10m);
    const auto rifle = *TXTrainerStageExtension::getChampionCriteria(TXTrainerStage::champion, EventType::airRifle10m);
    EXPECT_EQ(pistol.formatShot(584.99), QStringLiteral("584")); // never shows as the 585 it misses
    EXPECT_EQ(pistol.formatShot(585.9), QStringLiteral("585"));
    // Decimal events show one digit after the point even for a whole number.
    EXPECT_EQ(rifle.formatShot(632), QStringLiteral("632.0"));
    EXPECT_EQ(rifle.formatShot(60 * 10.5), QStringLiteral("630.0"));
    // Sixty shots averaging 10.5 make 630, two short of the 632 required, so an average shown with
    // one digit would hide the gap.
    EXPECT_LT(60 * 10.5, rifle.minTotal);
    // The required average is the total divided by the shots: 585 / 60 = 9.75 here, and 632 / 60 =
    // 10.533 for the rifle, shown as 10.53. It has two digits where the other numbers have one.
    EXPECT_EQ(pistol.toString(), QStringLiteral("ChampionCriteria(minPerShot: 9.0, minTotal: 585.0, requiredAvg: 9.75, "
                                                "scoring: integer)"));
    EXPECT_EQ(rifle.toString(), QStringLiteral("ChampionCriteria(minPerShot: 10.0, minTotal: 632.0, requiredAvg: 10.53, "
                                               "scoring: decimal)"));
}

TEST(ProgrammeStagesTest, SpreadLimitsUseTheRifleColumnOnlyForAirRifle)
{
    using TXSpreadStageExtension::getSpreadThreshold;
    // Limits by stage, from beginner to champion. They shrink as the stage rises, since a smaller
    // spread is the better result.
    const double rifle[] = {15, 10, 3.5, 2.2};
    const double other[] = {60, 45, 30, 20};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(getSpreadThreshold(TXSpreadStage(i), EventType::airRifle10m), rifle[i]);
        // Runs over the full list of events, so the 50 m rifle events are checked against the
        // second column too, and an event added later would have to follow it or get its own case
        // here.
        for (EventType event : allEventTypes()) {
            if (event != EventType::airRifle10m) {
                EXPECT_EQ(getSpreadThreshold(TXSpreadStage(i), event), other[i]) << valueName(event).toStdString();
            }
        }
    }
}

TEST(ProgrammeStagesTest, CatchMeTargetsDeltasAndVirtualShots)
{
    using namespace CatchMeStageExtension;
    // Fewest virtual shots give base + 5, the most base - 5, halves rounded away from zero.
    const double pistolPro[] = {565, 563, 560, 558, 555};
    // The base for pro is 560 and the range 3 to 7 has four steps, so each extra virtual shot
    // lowers the target by 10 / 4 = 2.5: 565, 562.5 shown as 563, 560, 557.5 shown as 558, 555.
    for (int count = 3; count <= 7; ++count)
        EXPECT_EQ(getProRataTargetScore(CatchMeStage::pro, EventType::airPistol10m, count), pistolPro[count - 3]) << count;
    // Beginner has a base of 505 and a range of 7 to 12. Five steps over the same ten points lower
    // the target by exactly 2 each, so no rounding occurs.
    const double rifleBeginner[] = {510, 508, 506, 504, 502, 500};
    for (int count = 7; count <= 12; ++count)
        EXPECT_EQ(getProRataTargetScore(CatchMeStage::beginner, EventType::airRifle10m, count), rifleBeginner[count - 7])
            << count;

    EXPECT_EQ(getBaseTargetScore(CatchMeStage::champion, EventType::airRifle10m), 627);
    EXPECT_EQ(getBaseTargetScore(CatchMeStage::amateur, EventType::airPistol10m), 500);
    EXPECT_EQ(getBaseTargetScore(CatchMeStage::champion, EventType::rapidFire25m), 470);
    EXPECT_EQ(getDelta(CatchMeStage::pro, EventType::airPistol10m), 0.7);
    EXPECT_EQ(getDelta(CatchMeStage::champion, EventType::freePistol50m), 1.0);
    EXPECT_EQ(get10Radius(CatchMeStage::pro, EventType::airRifle10m), 2.5);
    EXPECT_EQ(get10Radius(CatchMeStage::pro, EventType::rifleProne50m), 8.0);
    // Compared as text with one digit, so a tiny binary remainder in the computed average does not
    // matter.
    EXPECT_EQ(fixedText(getVirtualShotAvg(CatchMeStage::champion, EventType::airRifle10m), 1), QStringLiteral("10.3"));
    // The optional last argument replaces the stage's own target. A target of 480 over 60 shots is
    // 8.0 per shot, and the virtual average expected for a beginner lies 1.0 below that.
    EXPECT_DOUBLE_EQ(getVirtualShotAvg(CatchMeStage::beginner, EventType::airPistol10m, 480.0), 7.0);

    // The count is drawn at random, so the test looks at the extremes of 400 draws. The ordered
    // set gives the smallest and largest value seen, which proves both that no draw left the range
    // and that its two ends can be reached. With six evenly drawn values, the chance of missing an
    // end is negligible.
    for (CatchMeStage stage : allStages<CatchMeStage>()) {
        std::set<int> seen;
        for (int draw = 0; draw < 400; ++draw)
            seen.insert(getVirtualShotCount(stage));
        EXPECT_EQ(*seen.begin(), minVirtualShots(stage)) << valueName(stage).toStdString();
        EXPECT_EQ(*seen.rbegin(), maxVirtualShots(stage)) << valueName(stage).toStdString();
    }
    EXPECT_EQ(minVirtualShots(CatchMeStage::pro), 3);
    EXPECT_EQ(maxVirtualShots(CatchMeStage::pro), 7);
    EXPECT_EQ(minVirtualShots(CatchMeStage::amateur), 7);
    EXPECT_EQ(maxVirtualShots(CatchMeStage::amateur), 12);
}

// --- Progress records ---------------------------------------------------------------------------

QVariantMap progressRow(const QString &id)
{
    // A complete, valid progress row that the tests then damage one column at a time. Its numbers
    // agree with each other: the stage wins 1 + 4 + 1 + 0 make 6, and 6 wins plus 3 losses make 9
    // sessions. The per-stage values are JSON objects packed into one text column each, and the
    // counters are qint64 because the readers refuse text and reals there.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("playerId"), QStringLiteral("p7")},
            {QStringLiteral("eventType"), QStringLiteral("airRifle10m")},
            {QStringLiteral("currentStage"), QStringLiteral("pro")},
            {QStringLiteral("currentStreak"), qint64(2)},
            {QStringLiteral("totalSessions"), qint64(9)},
            {QStringLiteral("totalWins"), qint64(6)},
            {QStringLiteral("totalLosses"), qint64(3)},
            {QStringLiteral("lastPlayed"), QStringLiteral("2026-02-03T10:00:00.000")},
            {QStringLiteral("createdAt"), QStringLiteral("2026-01-01T08:30:00.000")},
            {QStringLiteral("updatedAt"), QStringLiteral("2026-02-03T10:45:00.250")},
            {QStringLiteral("stageWins"), QStringLiteral(R"({"beginner":1,"amateur":4,"pro":1,"champion":0})")},
            {QStringLiteral("stageUnlockDates"),
             QStringLiteral(R"({"beginner":"2026-01-01T08:30:00.000","amateur":"2026-01-05T09:00:00.000",)"
                            R"("pro":"2026-01-20T09:00:00.000","champion":null})")},
            {QStringLiteral("bestStreakPerStage"), QStringLiteral(R"({"beginner":1,"amateur":3,"pro":1,"champion":0})")},
            {QStringLiteral("bestStreakDates"),
             QStringLiteral(R"({"beginner":"2026-01-01T09:00:00.000","amateur":"2026-01-19T09:00:00.000",)"
                            R"("pro":"2026-02-01T09:00:00.000","champion":null})")}};
}

TEST(ProgrammeProgressTest, NewPlayersStartAtBeginnerUnderTheirProgrammesKey)
{
    // Has to stand before the newPlayer calls, because they stamp the current time and the dates
    // are compared with kStart to the millisecond.
    ScopedVirtualClock clock(kStart);
    const auto trainer = TXTrainerProgress::newPlayer(EventType::airPistol10m, QStringLiteral("p7"));
    const auto spread = TXSpreadProgress::newPlayer(EventType::airRifle10m, QStringLiteral("p7"));
    const auto catchMe = CatchMeProgress::newPlayer(EventType::airPistol10m, QStringLiteral("p7"));
    // The three ids differ in shape for the same player. The trainer's uses the event's text form
    // with no suffix; the other two use the bare name and a programme suffix. Rows are stored
    // under these ids, so a changed shape would no longer match existing ones.
    EXPECT_EQ(trainer.id, QStringLiteral("p7_EventType.airPistol10m"));
    EXPECT_EQ(spread.id, QStringLiteral("p7_airRifle10m_spread"));
    EXPECT_EQ(catchMe.id, QStringLiteral("p7_airPistol10m_catchme"));

    // A stage counts as unlocked when it has an unlock date. A new player gets one for beginner
    // alone, as the row below shows.
    EXPECT_TRUE(catchMe.isStageUnlocked(CatchMeStage::beginner));
    EXPECT_FALSE(catchMe.isStageUnlocked(CatchMeStage::amateur));
    EXPECT_EQ(catchMe.lastPlayed, kStart);
    EXPECT_EQ(catchMe.updatedAt, kStart);
    const QVariantMap row = trainer.toMap();
    // One entry per column, the same fifteen that progressRow fills.
    EXPECT_EQ(row.size(), 15);
    EXPECT_EQ(row.value(QStringLiteral("eventType")).toString(), QStringLiteral("airPistol10m"));
    EXPECT_EQ(row.value(QStringLiteral("currentStage")).toString(), QStringLiteral("beginner"));
    EXPECT_EQ(row.value(QStringLiteral("stageWins")).toString(),
              QStringLiteral(R"({"beginner":0,"amateur":0,"pro":0,"champion":0})"));
    // Locked stages are written as null instead of being left out, and the keys follow the ladder
    // and not the alphabet.
    EXPECT_EQ(row.value(QStringLiteral("stageUnlockDates")).toString(),
              QStringLiteral(R"({"beginner":"2026-03-01T09:00:00.000","amateur":null,"pro":null,"champion":null})"));
    EXPECT_EQ(row.value(QStringLiteral("bestStreakDates")).toString(),
              QStringLiteral(R"({"beginner":null,"amateur":null,"pro":null,"champion":null})"));
    EXPECT_EQ(row.value(QStringLiteral("createdAt")).toString(), QStringLiteral("2026-03-01T09:00:00.000"));
}

// row -> record -> row gives the row back, for each of the three progress records.
TEST(ProgrammeProgressTest, RowsRoundTripThroughEachRecord)
{
    // The wrappers hide the three unrelated record types behind one signature, so the same row and
    // the same checks serve them all.
    const std::function<QVariantMap(const QVariantMap &)> readers[] = {
        [](const QVariantMap &row) { return TXTrainerProgress::fromMap(row).toMap(); },
        [](const QVariantMap &row) { return TXSpreadProgress::fromMap(row).toMap(); },
        [](const QVariantMap &row) { return CatchMeProgress::fromMap(row).toMap(); },
    };
    // This id fits none of the programme patterns. It still has to come back unchanged, which
    // shows that reading takes the id as stored and does not rebuild it.
    const QVariantMap row = progressRow(QStringLiteral("p7_any"));
    for (const auto &read : readers) {
        const QVariantMap back = read(row);
        // Stops here if a column was lost or added, as the loop below goes over the original keys
        // and would not notice an extra one.
        ASSERT_EQ(back.keys(), row.keys());
        for (const QString &key : row.keys())
            EXPECT_EQ(back.value(key).toString(), row.value(key).toString()) << key.toStdString();
    }
    const auto progress = TXSpreadProgress::fromMap(row);
    EXPECT_EQ(progress.currentStage, TXSpreadStage::pro);
    EXPECT_EQ(progress.getWinsForStage(TXSpreadStage::amateur), 4);
    EXPECT_EQ(progress.getBestStreakForStage(TXSpreadStage::amateur), 3);
    // The date comes from the text in the row and not from the clock, which this test leaves
    // alone.
    EXPECT_EQ(progress.getBestStreakDateForStage(TXSpreadStage::pro), QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
    EXPECT_TRUE(progress.isStageUnlocked(TXSpreadStage::pro));
    EXPECT_FALSE(progress.isStageUnlocked(TXSpreadStage::champion));
}

// What the per-stage columns read as when they are empty, partial or damaged; a damaged column
// never fails the read, and damaged unlock dates never lock the row's current stage (pro here) or
// a stage below it.
TEST(ProgrammeProgressTest, PerStageColumnsFallBackAsTheRowFormatSays)
{
    // Fixes the current time, as unlock dates that had to be filled in are expected to equal
    // kStart.
    ScopedVirtualClock clock(kStart);
    const QDateTime jan5(QDate(2026, 1, 5), QTime(9, 0));
    struct Case
    {
        // The column to overwrite and its new content; the other columns of the row stay valid. A
        // case fills in counts or dates, whichever its column needs, and leaves the other one
        // empty.
        const char *column;
        QVariant text;
        std::array<int, 4> counts;                     // for the count columns
        std::array<std::optional<QDateTime>, 4> dates; // for the date columns
    };
    const std::array<int, 4> zeros{0, 0, 0, 0};
    // The row stands at pro, so beginner, amateur and pro are treated as unlocked now, and
    // champion stays locked.
    const std::array<std::optional<QDateTime>, 4> toProNow{kStart, kStart, kStart, {}};
    const std::array<std::optional<QDateTime>, 4> none{};
    // A wrong value spoils its whole column: with "pro":1.5 the valid 2 for beginner is dropped
    // too. A null or an unknown key does no harm and gives 2, 0, 1, 0. Valid but partial unlock
    // dates keep January 5 for amateur and fill the gaps with the current time, while a "pro":5
    // next to it discards that date as well. Best streak dates are not filled in, since having
    // none is a normal state.
    const Case cases[] = {
        {"stageWins", QString(), zeros, {}},
        {"stageWins", QStringLiteral("{}"), zeros, {}},
        {"stageWins", QStringLiteral("not json"), zeros, {}},
        {"stageWins", QStringLiteral("[1,2]"), zeros, {}},
        {"stageWins", QStringLiteral(R"({"beginner":2,"pro":1.5})"), zeros, {}},
        {"stageWins", QStringLiteral(R"({"beginner":2,"pro":"2"})"), zeros, {}},
        {"stageWins", QStringLiteral(R"({"beginner":2,"amateur":null,"pro":1,"other":9})"), {2, 0, 1, 0}, {}},
        {"stageWins", QVariant(), zeros, {}},
        {"bestStreakPerStage", qint64(5), zeros, {}},
        {"stageUnlockDates", QString(), {}, toProNow},
        {"stageUnlockDates", QStringLiteral("{}"), {}, toProNow},
        {"stageUnlockDates", QStringLiteral("{broken"), {}, toProNow},
        {"stageUnlockDates", QStringLiteral(R"({"amateur":"2026-01-05T09:00:00.000"})"), {}, {kStart, jan5, kStart, {}}},
        {"stageUnlockDates", QStringLiteral(R"({"amateur":"2026-01-05T09:00:00.000","pro":5})"), {}, toProNow},
        {"stageUnlockDates", QStringLiteral(R"({"amateur":"yesterday"})"), {}, toProNow},
        {"bestStreakDates", QString(), {}, none},
        {"bestStreakDates", QStringLiteral("{}"), {}, none},
        {"bestStreakDates", QStringLiteral(R"({"beginner":"2026-01-05T09:00:00.000"})"), {}, {jan5, {}, {}, {}}},
        {"bestStreakDates", QStringLiteral(R"({"beginner":"2026-01-05T09:00:00.000","pro":"x"})"), {}, none},
    };
    for (const Case &c : cases) {
        // Names the column and its content, as many cases differ by that text alone.
        SCOPED_TRACE(std::string(c.column) + " = " + c.text.toString().toStdString());
        QVariantMap row = progressRow(QStringLiteral("r"));
        row.insert(QLatin1String(c.column), c.text);
        const auto p = CatchMeProgress::fromMap(row);
        const QString column = QLatin1String(c.column);
        for (int i = 0; i < 4; ++i) {
            const auto stage = CatchMeStage(i);
            // Compares just the column that this case damaged. The expected counts of a date case
            // are empty and would mean nothing for the untouched count columns.
            if (column == QLatin1String("stageWins"))
                EXPECT_EQ(p.getWinsForStage(stage), c.counts[i]) << i;
            else if (column == QLatin1String("bestStreakPerStage"))
                EXPECT_EQ(p.getBestStreakForStage(stage), c.counts[i]) << i;
            else if (column == QLatin1String("stageUnlockDates"))
                EXPECT_EQ(p.stageUnlockedAt.value(stage), c.dates[i]) << i;
            else
                EXPECT_EQ(p.getBestStreakDateForStage(stage), c.dates[i]) << i;
        }
        // The maps hold an entry for each of the four stages even after an empty or damaged
        // column, with zero or an empty date standing for "nothing yet".
        EXPECT_EQ(p.stageWins.size(), 4);
        EXPECT_EQ(p.stageUnlockedAt.size(), 4);
    }
}

TEST(ProgrammeProgressTest, RowsThatCannotBeReadFailAndUnknownNamesFallBack)
{
    struct Bad
    {
        const char *key;
        QVariant value;
    };
    // Nothing is converted: "6" is no counter, 2.0 is no integer, and 20260101 is no date although
    // it looks like one. Unlike the per-stage columns, these have no fallback, because a guessed
    // value would silently change the player's standing.
    const Bad bad[] = {{"id", qint64(7)},
                       {"playerId", QVariant()},
                       {"currentStreak", QVariant()},
                       {"totalWins", QStringLiteral("6")},
                       {"totalLosses", 2.0},
                       {"lastPlayed", QVariant()},
                       {"createdAt", QStringLiteral("last tuesday")},
                       {"updatedAt", qint64(20260101)}};
    for (const Bad &b : bad) {
        // A fresh copy per case, so the previous damage does not carry over and hide which column
        // caused the failure.
        QVariantMap row = progressRow(QStringLiteral("r"));
        row.insert(QLatin1String(b.key), b.value);
        EXPECT_THROW(TXTrainerProgress::fromMap(row), RecordFormatError) << b.key;
        EXPECT_THROW(TXSpreadProgress::fromMap(row), RecordFormatError) << b.key;
        EXPECT_THROW(CatchMeProgress::fromMap(row), RecordFormatError) << b.key;
    }

    // Unknown names are milder than wrong types. "rifle3P" lacks the distance and "gold" is no
    // stage, so they read as air pistol and beginner without an exception. The id stays as stored,
    // so it can still name an event other than the one the record now holds.
    QVariantMap row = progressRow(QStringLiteral("p7_EventType.rifle3P50m"));
    row.insert(QStringLiteral("eventType"), QStringLiteral("rifle3P"));
    row.insert(QStringLiteral("currentStage"), QStringLiteral("gold"));
    const auto p = TXTrainerProgress::fromMap(row);
    EXPECT_EQ(p.eventType, EventType::airPistol10m);
    EXPECT_EQ(p.currentStage, TXTrainerStage::beginner);
    EXPECT_EQ(p.id, QStringLiteral("p7_EventType.rifle3P50m"));
}

TEST(ProgrammeProgressTest, EqualityComparesOnlyTheStanding)
{
    const auto base = TXTrainerProgress::fromMap(progressRow(QStringLiteral("a")));
    // In a changes object, a field that is set replaces the old value and an unset one keeps it.
    // This one touches nothing but totals and dates, which do not take part in equality.
    TXTrainerProgressChanges totals;
    totals.totalWins = 99;
    totals.totalLosses = 1;
    totals.totalSessions = 100;
    totals.stageWins = StageCounts<TXTrainerStage>{{TXTrainerStage::pro, 40}};
    totals.updatedAt = kStart;
    const auto other = base.copyWith(totals);
    EXPECT_EQ(other, base);
    // Equal records must hash alike, so the hash has to skip the same fields as the comparison, or
    // lookups in a QHash would miss them.
    EXPECT_EQ(qHash(other), qHash(base));
    TXTrainerProgressChanges streak;
    streak.currentStreak = 3;
    EXPECT_NE(base.copyWith(streak), base);
    auto moved = base;
    // Changed on the object itself, because identity fields are not meant to vary through a copy.
    moved.playerId = QStringLiteral("p8");
    EXPECT_NE(moved, base);

    // Rediz Id compares id, stage and streak alone.
    const auto catchMe = CatchMeProgress::fromMap(progressRow(QStringLiteral("c")));
    // Player and event are both changed at once, and the record still compares equal, where TX
    // Trainer would already differ by the player.
    auto otherPlayer = catchMe;
    otherPlayer.playerId = QStringLiteral("p9");
    otherPlayer.eventType = EventType::freePistol50m;
    EXPECT_EQ(otherPlayer, catchMe);
    EXPECT_EQ(qHash(otherPlayer), qHash(catchMe));
    auto advanced = catchMe;
    advanced.currentStage = CatchMeStage::champion;
    EXPECT_NE(advanced, catchMe);

    const auto spread = TXSpreadProgress::fromMap(progressRow(QStringLiteral("s")));
    auto spreadOther = spread;
    // For TX Spread the event counts, unlike in the record above.
    spreadOther.eventType = EventType::airPistol10m;
    EXPECT_NE(spreadOther, spread);
}

TEST(ProgrammeProgressTest, CopiesKeepTheirIdentityAndEachProgrammesOwnDates)
{
    ScopedVirtualClock clock(kStart);
    // Two days ahead of the clock, so a date taken over from the changes can be told apart from
    // one stamped by the copy itself.
    const QDateTime later = kStart.addDays(2);
    const auto trainer = TXTrainerProgress::newPlayer(EventType::airRifle10m, QStringLiteral("p1"));
    TXTrainerProgressChanges trainerChanges;
    trainerChanges.currentStage = TXTrainerStage::amateur;
    trainerChanges.updatedAt = later;
    // Lists two of the four stages. The given map replaces the old one as a whole, which is why
    // the beginner date is repeated here.
    trainerChanges.stageUnlockedAt = StageDates<TXTrainerStage>{{TXTrainerStage::beginner, kStart},
                                                               {TXTrainerStage::amateur, later}};
    const auto trainerCopy = trainer.copyWith(trainerChanges);
    EXPECT_EQ(trainerCopy.currentStage, TXTrainerStage::amateur);
    EXPECT_EQ(trainerCopy.lastPlayed, kStart); // the TX Trainer never renews it
    EXPECT_EQ(trainerCopy.createdAt, kStart);
    EXPECT_EQ(trainerCopy.id, trainer.id);
    EXPECT_TRUE(trainerCopy.isStageUnlocked(TXTrainerStage::amateur));
    // A map lacking stages is written with all four keys.
    EXPECT_EQ(trainerCopy.toMap().value(QStringLiteral("stageUnlockDates")).toString(),
              QStringLiteral(R"({"beginner":"2026-03-01T09:00:00.000","amateur":"2026-03-03T09:00:00.000",)"
                             R"("pro":null,"champion":null})"));

    // TX Spread takes the last played date as an ordinary change, so the caller decides whether it
    // moves.
    TXSpreadProgressChanges spreadChanges;
    spreadChanges.lastPlayed = later;
    spreadChanges.currentStreak = 1;
    const auto spread = TXSpreadProgress::newPlayer(EventType::airRifle10m, QStringLiteral("p1")).copyWith(spreadChanges);
    EXPECT_EQ(spread.lastPlayed, later);
    EXPECT_EQ(spread.createdAt, kStart);

    // For Rediz Id the streak and the last played date are passed as arguments. They take priority
    // over the changes object, so the 7 set here gives way to the 1; the total wins come from the
    // changes.
    StageProgressChanges<CatchMeStage> catchMeChanges;
    catchMeChanges.totalWins = 1;
    catchMeChanges.currentStreak = 7; // the argument wins
    const auto catchMe = CatchMeProgress::newPlayer(EventType::airPistol10m, QStringLiteral("p1"))
                             .copyWith(1, later, 1, later, catchMeChanges);
    EXPECT_EQ(catchMe.currentStreak, 1);
    EXPECT_EQ(catchMe.totalWins, 1);
    EXPECT_EQ(catchMe.lastPlayed, later);
    EXPECT_EQ(catchMe.createdAt, kStart);
}

TEST(ProgrammeProgressTest, TextForms)
{
    const auto trainer = TXTrainerProgress::fromMap(progressRow(QStringLiteral("p7_EventType.airRifle10m")));
    // Six wins in nine sessions. The comparison allows for rounding in the last binary digits,
    // since the order of multiplying and dividing is not fixed here.
    EXPECT_DOUBLE_EQ(trainer.winPercentage(), 600.0 / 9.0);
    EXPECT_EQ(trainer.toString(),
              QStringLiteral("TXTrainerProgress(id: p7_EventType.airRifle10m, playerId: p7, eventType: EventType.airRifle10m, "
                             "currentStage: TXTrainerStage.pro, currentStreak: 2, totalSessions: 9, winPercentage: 66.7%)"));
    QVariantMap row = progressRow(QStringLiteral("p7_airRifle10m_spread"));
    // The row still has six wins, but with no sessions the percentage has to be 0.0 and not the
    // result of a division by zero.
    row.insert(QStringLiteral("totalSessions"), qint64(0));
    const auto spread = TXSpreadProgress::fromMap(row);
    EXPECT_EQ(spread.winPercentage(), 0.0);
    EXPECT_TRUE(spread.toString().startsWith(QStringLiteral("TXSpreadProgress(id: p7_airRifle10m_spread, playerId: p7")));
    EXPECT_TRUE(spread.toString().endsWith(QStringLiteral("currentStage: TXSpreadStage.pro, currentStreak: 2, "
                                                          "totalSessions: 0, winPercentage: 0.0%)")));
    // This text is shorter than the other two: it leaves out player and event and shows wins over
    // sessions, 6/9, in place of a percentage.
    EXPECT_EQ(CatchMeProgress::fromMap(progressRow(QStringLiteral("c"))).toString(),
              QStringLiteral("CatchMeProgress(id: c, stage: CatchMeStage.pro, streak: 2, wins: 6/9)"));
}

// --- TX Trainer attempts ------------------------------------------------------------------------

QVariantMap trainerAttemptRow()
{
    // A failed pro attempt whose columns fit together: 2 good and 1 bad shot make 3, and 8.9
    // misses the 9.0 asked of a pro with the air pistol. From start to end it is 750.5 seconds,
    // while the duration column holds whole seconds, 750. Scores and results are comma-separated
    // lists, not JSON.
    return {{QStringLiteral("id"), QStringLiteral("s1_tx_trainer")},
            {QStringLiteral("playerId"), QStringLiteral("p7")},
            {QStringLiteral("sessionId"), QStringLiteral("s1")},
            {QStringLiteral("eventType"), QStringLiteral("airPistol10m")},
            {QStringLiteral("stage"), QStringLiteral("pro")},
            {QStringLiteral("isSuccess"), qint64(0)},
            {QStringLiteral("totalShots"), qint64(3)},
            {QStringLiteral("successfulShots"), qint64(2)},
            {QStringLiteral("failedShots"), qint64(1)},
            {QStringLiteral("shotScores"), QStringLiteral("9.4,10.1,8.9")},
            {QStringLiteral("shotResults"), QStringLiteral("true,true,false")},
            {QStringLiteral("startTime"), QStringLiteral("2026-03-01T09:00:00.000")},
            {QStringLiteral("endTime"), QStringLiteral("2026-03-01T09:12:30.500")},
            {QStringLiteral("duration"), qint64(750)},
            {QStringLiteral("isPracticeMode"), qint64(0)},
            {QStringLiteral("failureReason"), QStringLiteral("Shot 3: 8.9 < 9.0")},
            {QStringLiteral("metadata"), QStringLiteral(R"({"lane":4,"note":"wind"})")}};
}

TEST(TXTrainerSessionTest, NewAttemptsAndTheirRow)
{
    ScopedVirtualClock clock(kStart);
    const auto attempt = TXTrainerSession::create(EventType::airRifle10m, QStringLiteral("p7"), QStringLiteral("s1"),
                                                  TXTrainerStage::amateur);
    EXPECT_EQ(attempt.id, QStringLiteral("s1_tx_trainer"));
    EXPECT_EQ(attempt.startTime, kStart);
    // A TX Trainer attempt has an end time from the start, equal to its start time, whereas a TX
    // Spread attempt begins without one.
    EXPECT_EQ(attempt.endTime, kStart);
    // Not passed in: it follows from stage and event, 9 for an amateur with the air rifle.
    EXPECT_EQ(attempt.scoreThreshold(), 9.0);
    const QVariantMap row = attempt.toMap();
    EXPECT_EQ(row.size(), 17);
    // An empty list is written as empty text and must read back as an empty list, not as a list
    // with one blank entry.
    EXPECT_EQ(row.value(QStringLiteral("shotScores")).toString(), QString());
    EXPECT_EQ(row.value(QStringLiteral("shotResults")).toString(), QString());
    EXPECT_EQ(row.value(QStringLiteral("metadata")).toString(), QStringLiteral("{}"));
    EXPECT_TRUE(row.value(QStringLiteral("failureReason")).isNull());
    const auto back = TXTrainerSession::fromMap(row);
    EXPECT_TRUE(back.shotScores.isEmpty());
    EXPECT_TRUE(back.shotResults.isEmpty());
    EXPECT_EQ(back.metadata, QVariantMap()); // "{}" reads as an empty map, not as none
    EXPECT_EQ(back.toMap(), row);
    EXPECT_EQ(attempt.copyWith({}), attempt);

    TXTrainerSessionChanges ended;
    // Scores are stored with one digit, so 9.96 becomes 10.0 and 8.04 becomes 8.0. The exact
    // values cannot be recovered from the row.
    ended.shotScores = QList<double>{10.0, 9.96, 8.04};
    ended.shotResults = QList<bool>{true, true, false};
    // Durations are cut to whole seconds and not rounded: 59.9 seconds are stored as 59.
    ended.duration = std::chrono::milliseconds(59900);
    ended.endTime = kStart.addMSecs(59900);
    auto withMeta = attempt.copyWith(ended);
    withMeta.metadata = QVariantMap{{QStringLiteral("drift"), qQNaN()}};
    const QVariantMap endedRow = withMeta.toMap();
    EXPECT_EQ(endedRow.value(QStringLiteral("shotScores")).toString(), QStringLiteral("10.0,10.0,8.0"));
    EXPECT_EQ(endedRow.value(QStringLiteral("shotResults")).toString(), QStringLiteral("true,true,false"));
    EXPECT_EQ(endedRow.value(QStringLiteral("duration")).toLongLong(), 59);
    EXPECT_EQ(endedRow.value(QStringLiteral("metadata")).toString(), QStringLiteral("{}")); // NaN is no JSON
    withMeta.metadata = QVariantMap{};
    EXPECT_EQ(withMeta.toMap().value(QStringLiteral("metadata")).toString(), QStringLiteral("{}"));
}

TEST(TXTrainerSessionTest, RowRoundTripsAndEdgeCasesOfItsColumns)
{
    const QVariantMap full = trainerAttemptRow();
    const auto attempt = TXTrainerSession::fromMap(full);
    EXPECT_EQ(attempt.shotScores, (QList<double>{9.4, 10.1, 8.9}));
    EXPECT_EQ(attempt.shotResults, (QList<bool>{true, true, false}));
    EXPECT_EQ(attempt.duration, std::chrono::seconds(750));
    // The integer in the JSON text arrives as a qint64 and not as a real, so it is written again
    // as 4 without a fraction.
    EXPECT_EQ(attempt.metadata, (QVariantMap{{QStringLiteral("lane"), qint64(4)}, {QStringLiteral("note"), QStringLiteral("wind")}}));
    const QVariantMap back = attempt.toMap();
    // Compared as text, so the integer width used by the writer does not matter.
    for (const QString &key : full.keys())
        EXPECT_EQ(back.value(key).toString(), full.value(key).toString()) << key.toStdString();

    struct Case
    {
        const char *what;
        const char *key;
        QVariant value;
        // Runs the one check that belongs to the case. The failure table further down leaves it
        // empty, and calling an empty function object would throw.
        std::function<void(const TXTrainerSession &)> check;
    };
    // Lists are split at commas and not parsed as JSON, so a column default of "[]" is one piece
    // that is neither number nor flag and reads as a single 0.0 or false. Unreadable pieces stay
    // in the list as 0.0 or false, which keeps later shots at their positions. Flags ignore case
    // and blanks, but "yes" is not true. For metadata, "{}" is an empty map, while damaged or
    // empty text means no metadata at all.
    const Case cases[] = {
        {"table default lists", "shotScores", QStringLiteral("[]"),
         [](const TXTrainerSession &s) { EXPECT_EQ(s.shotScores, QList<double>{0.0}); }},
        {"table default flags", "shotResults", QStringLiteral("[]"),
         [](const TXTrainerSession &s) { EXPECT_EQ(s.shotResults, QList<bool>{false}); }},
        {"flags in capitals with blanks", "shotResults", QStringLiteral(" TRUE ,False, yes"),
         [](const TXTrainerSession &s) { EXPECT_EQ(s.shotResults, (QList<bool>{true, false, false})); }},
        {"score pieces that are no number", "shotScores", QStringLiteral(" 9.5 ,x,,10"),
         [](const TXTrainerSession &s) { EXPECT_EQ(s.shotScores, (QList<double>{9.5, 0.0, 0.0, 10.0})); }},
        {"missing lists", "shotScores", QVariant(),
         [](const TXTrainerSession &s) { EXPECT_TRUE(s.shotScores.isEmpty()); }},
        {"no end time", "endTime", QVariant(),
         [](const TXTrainerSession &s) { EXPECT_EQ(s.endTime, s.startTime); }},
        {"empty metadata object", "metadata", QStringLiteral("{}"),
         [](const TXTrainerSession &s) { EXPECT_EQ(s.metadata, QVariantMap()); }},
        {"metadata no object", "metadata", QStringLiteral("[1,2]"),
         [](const TXTrainerSession &s) { EXPECT_FALSE(s.metadata); }},
        {"metadata no JSON", "metadata", QStringLiteral("{oops"),
         [](const TXTrainerSession &s) { EXPECT_FALSE(s.metadata); }},
        {"metadata empty", "metadata", QString(), [](const TXTrainerSession &s) { EXPECT_FALSE(s.metadata); }},
        {"unknown stage", "stage", QStringLiteral("Pro"),
         [](const TXTrainerSession &s) { EXPECT_EQ(s.stage, TXTrainerStage::beginner); }},
        {"unknown event", "eventType", QStringLiteral("air pistol"),
         [](const TXTrainerSession &s) { EXPECT_EQ(s.eventType, EventType::airPistol10m); }},
        {"isSuccess other than 1", "isSuccess", qint64(2),
         [](const TXTrainerSession &s) { EXPECT_FALSE(s.isSuccess); }},
        {"practice flag of another kind", "isPracticeMode", QStringLiteral("1"),
         [](const TXTrainerSession &s) { EXPECT_FALSE(s.isPracticeMode); }},
        {"practice flag missing", "isPracticeMode", QVariant(),
         [](const TXTrainerSession &s) { EXPECT_FALSE(s.isPracticeMode); }},
        {"no failure", "failureReason", QVariant(), [](const TXTrainerSession &s) { EXPECT_FALSE(s.failureReason); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QVariantMap row = full;
        row.insert(QLatin1String(c.key), c.value);
        c.check(TXTrainerSession::fromMap(row));
    }

    // Columns an attempt cannot do without, or which hold the wrong kind of value. A missing
    // isSuccess fails although a missing practice flag reads as false, and a missing end time is
    // accepted above while an unreadable one is refused here.
    const Case failures[] = {
        {"id not text", "id", qint64(1), {}},
        {"session id missing", "sessionId", QVariant(), {}},
        {"isSuccess missing", "isSuccess", QVariant(), {}},
        {"counter as text", "totalShots", QStringLiteral("3"), {}},
        {"counter missing", "failedShots", QVariant(), {}},
        {"start missing", "startTime", QVariant(), {}},
        {"start no date", "startTime", QStringLiteral("March"), {}},
        {"end no date", "endTime", QStringLiteral("soon"), {}},
        {"duration missing", "duration", QVariant(), {}},
        {"duration real", "duration", 750.5, {}},
        {"failure reason a number", "failureReason", qint64(3), {}},
        {"scores not text", "shotScores", qint64(9), {}},
    };
    for (const Case &c : failures) {
        QVariantMap row = full;
        row.insert(QLatin1String(c.key), c.value);
        EXPECT_THROW(TXTrainerSession::fromMap(row), RecordFormatError) << c.what;
    }
}

TEST(TXTrainerSessionTest, CopiesReplaceOnlyWhatTheyAreGiven)
{
    const auto attempt = TXTrainerSession::fromMap(trainerAttemptRow());
    TXTrainerSessionChanges changes;
    // Just the shot total changes; the count of successful shots is not recomputed and remains 2,
    // as the text at the end shows.
    changes.totalShots = 4;
    changes.isSuccess = true;
    const auto copy = attempt.copyWith(changes);
    EXPECT_EQ(copy.totalShots, 4);
    EXPECT_TRUE(copy.isSuccess);
    EXPECT_EQ(copy.failureReason, attempt.failureReason); // kept, never cleared
    EXPECT_EQ(copy.metadata, attempt.metadata);
    EXPECT_EQ(copy.startTime, attempt.startTime);
    EXPECT_EQ(copy.id, attempt.id);
    EXPECT_EQ(copy.toString(), QStringLiteral("TXTrainerSession(id: s1_tx_trainer, stage: TXTrainerStage.pro, "
                                              "isSuccess: true, totalShots: 4, successfulShots: 2)"));
}

// --- TX Spread attempts -------------------------------------------------------------------------

TEST(TXSpreadSessionTest, NewAttemptsTakeTheStageLimitAndWriteTheirRow)
{
    ScopedVirtualClock clock(kStart);
    const auto rifle = TXSpreadSession::create(EventType::airRifle10m, QStringLiteral("p7"), QStringLiteral("s2"),
                                               TXSpreadStage::pro);
    EXPECT_EQ(rifle.id, QStringLiteral("s2_tx_spread"));
    // The limit is looked up once at creation and kept in the record, so an attempt carries the
    // limit it was shot under.
    EXPECT_EQ(rifle.spreadThreshold, 3.5);
    for (EventType event : {EventType::airPistol10m, EventType::rapidFire25m, EventType::rifle3P50m})
        EXPECT_EQ(TXSpreadSession::create(event, QStringLiteral("p"), QStringLiteral("s"), TXSpreadStage::pro).spreadThreshold,
                  30.0);
    EXPECT_FALSE(rifle.endTime);

    const QVariantMap fresh = rifle.toMap();
    // Three more columns than a TX Trainer row.
    EXPECT_EQ(fresh.size(), 20);
    EXPECT_EQ(fresh.value(QStringLiteral("seriesSpreads")).toString(), QString());
    EXPECT_EQ(fresh.value(QStringLiteral("seriesResults")).toString(), QString());
    EXPECT_TRUE(fresh.value(QStringLiteral("endTime")).isNull());
    // Null stands for "no series failed", since 0 would be a valid index.
    EXPECT_TRUE(fresh.value(QStringLiteral("failedSeriesIndex")).isNull());
    EXPECT_EQ(fresh.value(QStringLiteral("isSuccess")).toInt(), 0);
    EXPECT_EQ(fresh.value(QStringLiteral("metadata")).toString(), QStringLiteral("{}"));

    TXSpreadSessionChanges lost;
    lost.totalShots = 14;
    lost.seriesFailed = 0;
    lost.seriesPassed = 1;
    // Spreads are written with one digit, halves going away from zero: 3.25 becomes 3.3. The
    // scores below follow the same format, 9.86 becoming 9.9.
    lost.seriesSpreads = QList<double>{3.25};
    lost.seriesResults = QList<bool>{true};
    lost.shotScores = QList<double>{10.2, 9.86};
    lost.endTime = kStart.addMSecs(59900);
    lost.duration = std::chrono::milliseconds(59900);
    lost.failedSeriesIndex = 1;
    lost.failedAtShot = 4;
    lost.failureReason = QStringLiteral("Group 3.6mm exceeds 3.5mm");
    const auto ended = rifle.copyWith(lost);
    const QVariantMap row = ended.toMap();
    EXPECT_EQ(row.value(QStringLiteral("seriesSpreads")).toString(), QStringLiteral("3.3"));
    EXPECT_EQ(row.value(QStringLiteral("shotScores")).toString(), QStringLiteral("10.2,9.9"));
    EXPECT_EQ(row.value(QStringLiteral("duration")).toLongLong(), 59);
    EXPECT_EQ(row.value(QStringLiteral("failedSeriesIndex")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("endTime")).toString(), QStringLiteral("2026-03-01T09:00:59.900"));

    const auto back = TXSpreadSession::fromMap(row);
    // Writing the reread attempt gives the same row, although the first write rounded the scores:
    // a value that already has one digit is not changed again.
    EXPECT_EQ(back.toMap(), row);
    EXPECT_EQ(back.failedAtShot, 4);
    EXPECT_EQ(back.endTime, ended.endTime);
    // The attempt had no decimals to lose, so the full record can be compared here and not just
    // its row.
    EXPECT_EQ(TXSpreadSession::fromMap(fresh), rifle);
    EXPECT_EQ(back.copyWith({}).failureReason, lost.failureReason);
    EXPECT_EQ(ended.toString(), QStringLiteral("TXSpreadSession(id: s2_tx_spread, stage: TXSpreadStage.pro, isSuccess: "
                                               "false, totalShots: 14, seriesPassed: 1, seriesFailed: 0)"));
}

TEST(TXSpreadSessionTest, ReadingARowWithMissingColumnsTakesTheirDefaults)
{
    // The columns kept here are the three ids and the start time. The others may be absent, which
    // is more lenient than the TX Trainer reader with its mandatory counters.
    const QVariantMap minimal{{QStringLiteral("id"), QStringLiteral("s_tx_spread")},
                              {QStringLiteral("playerId"), QStringLiteral("p")},
                              {QStringLiteral("sessionId"), QStringLiteral("s")},
                              {QStringLiteral("startTime"), QStringLiteral("2026-03-01T09:00:00.000")}};
    const auto s = TXSpreadSession::fromMap(minimal);
    EXPECT_EQ(s.stage, TXSpreadStage::beginner);
    EXPECT_EQ(s.totalShots, 0);
    // Zero, not the beginner limit: the reader does not look up a limit for a row without one.
    EXPECT_EQ(s.spreadThreshold, 0.0);
    EXPECT_FALSE(s.endTime);
    EXPECT_FALSE(s.failedSeriesIndex);
    for (const char *key : {"startTime", "id"}) {
        QVariantMap row = minimal;
        row.remove(QLatin1String(key));
        EXPECT_THROW(TXSpreadSession::fromMap(row), RecordFormatError) << key;
    }
    // Leniency covers absent columns, not wrong ones; a number stored as text still fails.
    QVariantMap mistyped = minimal;
    mistyped.insert(QStringLiteral("failedAtShot"), QStringLiteral("4"));
    EXPECT_THROW(TXSpreadSession::fromMap(mistyped), RecordFormatError);
}

// --- Rediz Id attempts --------------------------------------------------------------------------

CatchMeSession twelveSixes()
{
    // Twelve is the largest count allowed for an amateur, and equal scores make the totals easy to
    // follow: n virtual shots are worth 6n. Each score has a position with the same index.
    QList<double> scores(12, 6.0);
    QList<QPointF> positions(12, QPointF(1.5, -2.25));
    return CatchMeSession::create(EventType::airPistol10m, QStringLiteral("p7"), QStringLiteral("s3"), CatchMeStage::amateur,
                                  500, scores, positions);
}

TEST(CatchMeSessionTest, DerivedTotalsCountOnlyTheVirtualShotsPlayed)
{
    auto s = twelveSixes();
    EXPECT_EQ(s.id, QStringLiteral("s3_catch_me"));
    EXPECT_EQ(s.virtualShotCount, 12);
    CatchMeSessionChanges five;
    // Five shots are fewer than the twelve virtual ones, so just five count as played: 5 x 6 = 30,
    // against 72 for the full set. The 470 points still needed are spread over the 55 shots left,
    // about 8.55 each.
    five.totalShots = 5;
    s = s.copyWith(five);
    EXPECT_EQ(s.virtualShotsPlayed(), 5);
    EXPECT_EQ(s.virtualTotal(), 30.0);
    EXPECT_EQ(s.virtualTotalAll(), 72.0);
    EXPECT_EQ(s.requiredAverage(), (500.0 - 30.0) / 55.0);

    CatchMeSessionChanges shooting;
    // Fourteen shots are the twelve virtual ones plus two by the shooter: 72 + 19 = 91. The
    // shooter's average leaves the virtual shots out, so it is 19 / 2 = 9.5.
    shooting.totalShots = 14;
    shooting.shooterShots = 2;
    shooting.shotScores = QList<double>{9.0, 10.0};
    s = s.copyWith(shooting);
    EXPECT_EQ(s.virtualShotsPlayed(), 12);
    EXPECT_EQ(s.combinedTotal(), 91.0);
    EXPECT_EQ(s.shooterAverage(), 9.5);
    EXPECT_DOUBLE_EQ(s.progressPercentage(), 91.0 / 500.0);

    CatchMeSessionChanges full;
    // With all 60 shots fired none remain, so the required average has to be 0.0 and not a
    // division by zero.
    full.totalShots = 60;
    EXPECT_EQ(s.copyWith(full).requiredAverage(), 0.0);
    CatchMeSessionChanges reached;
    reached.shotScores = QList<double>(48, 9.0); // 72 + 432 = 504 >= 500
    // One shot is left on purpose. The zero average below then comes from the target being
    // reached, not from running out of shots.
    reached.totalShots = 59;
    EXPECT_EQ(s.copyWith(reached).requiredAverage(), 0.0);
    // 504 of 500 would be more than the whole, so the progress is capped at 1.0.
    EXPECT_EQ(s.copyWith(reached).progressPercentage(), 1.0);
    // A default session has neither shots nor a target, and both divisions must yield 0.0.
    EXPECT_EQ(CatchMeSession().shooterAverage(), 0.0);
    EXPECT_EQ(CatchMeSession().progressPercentage(), 0.0);

    // As with the champion texts, integer events cut the fraction off, so a total does not look
    // higher than it is. The rifle keeps its digit.
    EXPECT_EQ(s.formatScore(563.9), QStringLiteral("563"));
    auto rifle = s;
    rifle.eventType = EventType::airRifle10m;
    EXPECT_EQ(rifle.formatScore(563.9), QStringLiteral("563.9"));
    EXPECT_EQ(s.toString(), QStringLiteral("CatchMeSession(stage: Amateur, total: 91/500, shots: 14/60, success: false)"));
}

TEST(CatchMeSessionTest, RowWritesShortestScoresAndPositionsAndReadsBack)
{
    ScopedVirtualClock clock(kStart);
    // Two virtual shots are below the pro minimum of three: create takes the lists as given and
    // leaves the choice of a count to its caller.
    auto s = CatchMeSession::create(EventType::airRifle10m, QStringLiteral("p7"), QStringLiteral("s4"), CatchMeStage::pro,
                                    610, {10.4, 9.0}, {QPointF(0.5, -1.25), QPointF(2, 3)});
    CatchMeSessionChanges changes;
    changes.totalShots = 4;
    changes.shooterShots = 2;
    // Here 10.45 has to survive in full, unlike in the other two programmes, where scores are
    // stored with one digit.
    changes.shotScores = QList<double>{10.45, 9.0};
    changes.endTime = kStart.addSecs(30);
    changes.duration = std::chrono::milliseconds(30999);
    changes.isGameOver = true;
    changes.failureReason = QStringLiteral("Mathematically eliminated");
    s = s.copyWith(changes);
    const QVariantMap row = s.toMap();
    EXPECT_EQ(row.size(), 21);
    EXPECT_EQ(row.value(QStringLiteral("shotScores")).toString(), QStringLiteral("10.45,9.0"));
    EXPECT_EQ(row.value(QStringLiteral("virtualShotScores")).toString(), QStringLiteral("10.4,9.0"));
    // Whole coordinates are written with a fraction as well, 2 as 2.0, and the order of the array
    // matches that of the scores.
    EXPECT_EQ(row.value(QStringLiteral("virtualShotCoordinates")).toString(),
              QStringLiteral(R"([{"x":0.5,"y":-1.25},{"x":2.0,"y":3.0}])"));
    // A stored value derived from both lists: 19.4 from the virtual shots and 19.45 from the
    // shooter make 38.85. With four shots fired, both virtual ones count as played.
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("currentTotal")).toDouble(), 10.4 + 9.0 + 10.45 + 9.0);
    EXPECT_EQ(row.value(QStringLiteral("duration")).toLongLong(), 30);
    EXPECT_EQ(row.value(QStringLiteral("isGameOver")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("metadata")).toString(), QStringLiteral("{}"));
    EXPECT_EQ(CatchMeSession::fromMap(row).toMap(), row);
    EXPECT_EQ(CatchMeSession::fromMap(row).virtualShotCoordinates, s.virtualShotCoordinates);

    // An entry without y, an object in place of the array, text that is no JSON, and entries that
    // are numbers. Any of these clears the positions and nothing else, so the attempt and its
    // scores remain readable.
    for (const char *coordinates : {"[{\"x\":1}]", "{}", "nonsense", "[1,2]"}) {
        QVariantMap damaged = row;
        damaged.insert(QStringLiteral("virtualShotCoordinates"), QLatin1String(coordinates));
        const auto read = CatchMeSession::fromMap(damaged);
        EXPECT_TRUE(read.virtualShotCoordinates.isEmpty()) << coordinates;
        EXPECT_EQ(read.virtualShotScores, s.virtualShotScores) << coordinates;
    }
    QVariantMap mistyped = row;
    mistyped.insert(QStringLiteral("targetScore"), QStringLiteral("610"));
    EXPECT_THROW(CatchMeSession::fromMap(mistyped), RecordFormatError);
}

TEST(CatchMeSessionTest, ShotResults)
{
    const CatchMeShotResult error = CatchMeShotResult::error();
    // A failure to count is not an elimination: only the error flag is set.
    EXPECT_EQ(error, (CatchMeShotResult{0, 0, 0, 0, 0, false, false, false, true}));
    // The average needed follows from the other values: 560 - 310.5 = 249.5 points over 28 shots
    // is about 8.91. The error flag comes last and is left out here, and the text does not show
    // it.
    const CatchMeShotResult result{9.0, 310.5, 560.0, 249.5 / 28.0, 28, false, false, false};
    EXPECT_EQ(result.toString(), QStringLiteral("CatchMeShotResult(score: 9.0, total: 310.5/560.0, remaining: 28, "
                                                "needAvg: 8.91, gameOver: false, reached: false)"));
}

// --- The table list ------------------------------------------------------------------------------

// A new file creates the tables in the order of the schema versions that made them, whatever order
// the programmes add them in; tables of one version keep the order they were added in.
TEST(ProgrammeTableListTest, TablesComeInTheOrderOfTheirVersionsAndTiesAsAdded)
{
    // The tables are alike, so the list is checked by address. They are declared before the list,
    // which holds pointers to them, and thus outlive it.
    const ProgrammeTable late, early, earlyToo, middle;
    ProgrammeTableList tables;
    // Added as 32, 11, 28, 11 and expected as 11, 11, 28, 32. The two tables of version 11 must
    // keep their order, so the sorting has to be stable.
    tables.add(32, late);
    tables.add(11, early);
    tables.add(28, middle);
    tables.add(11, earlyToo);
    EXPECT_EQ(tables.inCreationOrder(), (QList<const ProgrammeTable *>{&early, &earlyToo, &middle, &late}));
}

} // namespace

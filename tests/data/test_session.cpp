/*
 * Checks how session records are read from stored rows and what is derived from them afterwards.
 * Session rows start from one minimal map that the tests extend or strip key by key before handing
 * it to the reader, while the tests of derived values build sessions in memory and ask them for
 * counts, text and a match preset to resume from. A debug capture, where used, is created before
 * the call under test so that it sees that call's output. The last tests cover a new series and
 * the metadata record, whose finals state travels as JSON text inside its row.
 */
#include "data/match_config.h"
#include "data/session.h"
#include "data/session_metadata.h"

#include "debug_capture.h"

#include <gtest/gtest.h>

namespace {

// These four keys are enough for Session::fromMap to succeed. The map is returned by value, so a
// key that one case inserts or removes cannot reach the next.
QVariantMap minimalRow()
{
    return {
        {QStringLiteral("id"), QStringLiteral("s1")},
        {QStringLiteral("playerId"), QStringLiteral("p1")},
        {QStringLiteral("matchType"), QStringLiteral("MatchMode.match60")},
        {QStringLiteral("startTime"), QStringLiteral("2026-03-01T09:15:02.123")},
    };
}

// Only the timestamp is set here, because the callers count shots and never look at their scores.
Shot someShot()
{
    Shot s;
    s.timestamp = QDateTime::currentDateTime();
    return s;
}

} // namespace

TEST(SessionFromMap, MinimalRowReadsAsInProgressPreparation)
{
    DebugCapture capture;
    const Session s = Session::fromMap(minimalRow(), {});
    EXPECT_EQ(s.id, QStringLiteral("s1"));
    EXPECT_EQ(s.matchType, MatchMode::match60);
    // The row names no target type, status, phase, counter or pause flag, so the values expected
    // from here down to isPaused are the ones fromMap falls back on.
    EXPECT_EQ(s.targetType, TargetType::airPistol);
    EXPECT_EQ(s.status, QStringLiteral("in_progress"));
    EXPECT_EQ(s.currentPhase, MatchPhase::preparation);
    EXPECT_EQ(s.elapsedTime, 0);
    EXPECT_EQ(s.remainingTime, 0);
    EXPECT_EQ(s.shotsRemaining, 0);
    EXPECT_FALSE(s.isPaused);
    EXPECT_EQ(s.startTime, QDateTime(QDate(2026, 3, 1), QTime(9, 15, 2, 123)));
    // Without a lastUpdated key the start time stands in for it, milliseconds included.
    EXPECT_EQ(s.lastUpdated, s.startTime);
    // The whole list is compared, so an additional debug line or a different order fails as well.
    EXPECT_EQ(capture.lines(), QStringList({QStringLiteral("Creating Session from map:"), QStringLiteral("ID: s1"),
                                            QStringLiteral("Match Type: MatchMode.match60")}));
}

TEST(SessionFromMap, ValueRules)
{
    // Totals are read leniently: numeric text counts as its number, while other text, a null value
    // and a bool all give 0 without raising. The counters are stricter, as the text "60" for a
    // duration is refused further down.
    const struct {
        QVariant total;
        double expected;
    } totals[] = {{QStringLiteral("512"), 512.0}, {QStringLiteral("abc"), 0.0}, {512, 512.0}, {512.5, 512.5}, {QVariant(), 0.0}, {true, 0.0}};
    for (const auto &c : totals) {
        QVariantMap row = minimalRow();
        row.insert(QStringLiteral("totalScore"), c.total);
        row.insert(QStringLiteral("totalDecimalScore"), c.total);
        const Session s = Session::fromMap(row, {});
        EXPECT_EQ(s.totalScore, c.expected) << c.total.toString().toStdString();
        EXPECT_EQ(s.totalDecimalScore, c.expected);
    }

    QVariantMap row = minimalRow();
    // A flag is true for 1 and not for just any non-zero number: the 2 here must read as false,
    // the 1 below as true.
    row.insert(QStringLiteral("includedSightingTime"), 2);
    row.insert(QStringLiteral("includedPrepTime"), 1);
    row.insert(QStringLiteral("isPaused"), 1);
    row.insert(QStringLiteral("status"), QStringLiteral("complete"));
    row.insert(QStringLiteral("targetType"), QStringLiteral("TargetType.smallbore"));
    row.insert(QStringLiteral("currentPhase"), QStringLiteral("MatchPhase.complete"));
    row.insert(QStringLiteral("lastUpdated"), QStringLiteral("2026-03-01T10:00:00.000"));
    // The row's duration key is what fills elapsedTime.
    row.insert(QStringLiteral("duration"), 1200);
    // A 64-bit integer has to be accepted as well as a plain int, which the two neighbouring
    // counters use.
    row.insert(QStringLiteral("remainingTime"), qint64(3300));
    row.insert(QStringLiteral("shotsRemaining"), 12);
    // The series arrive as a separate argument, and the row holds nothing about them.
    const Session s = Session::fromMap(row, {Series(0), Series(1)});
    EXPECT_FALSE(s.includedSightingTime);
    EXPECT_TRUE(s.includedPrepTime);
    EXPECT_TRUE(s.isPaused);
    EXPECT_TRUE(s.isComplete());
    EXPECT_EQ(s.targetType, TargetType::smallbore);
    EXPECT_EQ(s.currentPhase, MatchPhase::complete);
    EXPECT_EQ(s.lastUpdated, QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    EXPECT_EQ(s.elapsedTime, 1200);
    EXPECT_EQ(s.remainingTime, 3300);
    EXPECT_EQ(s.shotsRemaining, 12);
    EXPECT_EQ(s.series.size(), 2);
}

TEST(SessionFromMap, RaisesAfterItsDebugLines)
{
    // Each entry spoils one key of an otherwise good row. An invalid QVariant means the key is
    // removed; any other value replaces or adds it. The fraction 1.5 is refused for a counter, not
    // rounded.
    const std::pair<const char *, QVariant> defects[] = {
        {"id", QVariant()},
        {"playerId", 7},
        {"startTime", QStringLiteral("yesterday")},
        {"lastUpdated", QStringLiteral("later")},
        {"duration", QStringLiteral("60")},
        {"remainingTime", 1.5},
        {"shotsRemaining", QStringLiteral("x")},
    };
    for (const auto &[key, value] : defects) {
        QVariantMap row = minimalRow();
        if (value.isValid())
            row.insert(QLatin1String(key), value);
        else
            row.remove(QLatin1String(key));
        // A new capture for each defect keeps the lines of an earlier pass from satisfying the
        // checks of this one.
        DebugCapture capture;
        // One series is passed so that the count in the debug output has a known value, 1.
        EXPECT_THROW(Session::fromMap(row, {Series(0)}), RecordFormatError) << key;
        EXPECT_TRUE(capture.contains(QStringLiteral("Error creating Session from map: "))) << key;
        EXPECT_TRUE(capture.contains(QStringLiteral("Map contents: {"))) << key;
        EXPECT_TRUE(capture.contains(QStringLiteral("Series count: 1"))) << key;
    }
}

TEST(SessionDerived, RequiredShotsShotsFiredEqualityAndText)
{
    const std::pair<MatchMode, int> required[] = {
        {MatchMode::practice, 999}, {MatchMode::match60, 60},     {MatchMode::match40, 40}, {MatchMode::finals, 24},
        {MatchMode::txFinalsComp, 24}, {MatchMode::txSpread, 60}, {MatchMode::rankMe, 60},
    };
    for (const auto &[mode, shots] : required) {
        Session s;
        s.matchType = mode;
        EXPECT_EQ(s.requiredShots(), shots) << textForm(mode).toStdString();
    }

    Session s;
    Series a(0);
    Series b(1);
    for (int i = 0; i < 10; ++i)
        a.shots << someShot();
    for (int i = 0; i < 3; ++i)
        b.shots << someShot();
    // The two sighting shots count only once includedSightingTime is set: 10 + 3 = 13 before, 15
    // after.
    b.sightingShots << someShot() << someShot();
    s.series = {a, b};
    EXPECT_EQ(s.totalShotsFired(), 13);
    s.includedSightingTime = true;
    EXPECT_EQ(s.totalShotsFired(), 15);

    // Equality leaves the decimal total out but takes the status in. Equal sessions must also hash
    // alike, or a QHash or QSet could hold both.
    Session other = s;
    other.totalDecimalScore = 99.5;
    EXPECT_EQ(s, other);
    EXPECT_EQ(qHash(s), qHash(other));
    other.status = QStringLiteral("complete");
    EXPECT_NE(s, other);

    // copyWith swaps the series and carries the rest over; lastUpdated is not moved to the
    // present.
    const Session copy = s.copyWith({Series(5)});
    EXPECT_EQ(copy.id, s.id);
    EXPECT_EQ(copy.lastUpdated, s.lastUpdated);
    ASSERT_EQ(copy.series.size(), 1);
    EXPECT_EQ(copy.series.first().seriesIndex, 5);

    s.id = QStringLiteral("s1");
    s.playerId = QStringLiteral("practice");
    s.matchType = MatchMode::match40;
    s.totalDecimalScore = 512.0;
    // The score is printed with one decimal even when it is whole, and the player shown is the
    // playerId.
    EXPECT_EQ(s.toString(), QStringLiteral("Session(id: s1, player: practice, type: MatchMode.match40, score: 512.0)"));
    // Each default-constructed session gets an id of its own. 36 characters is the length of a
    // UUID with hyphens and without braces.
    EXPECT_NE(Session().id, Session().id);
    EXPECT_EQ(Session().id.size(), 36);
}

// The preset resumes the session in the event it was shot in, not the player's event of today; a
// row that names no event gives a preset without one.
TEST(SessionDerived, ResumePresetKeepsTheSessionsEvent)
{
    Session s;
    s.matchType = MatchMode::match60;
    s.eventType = EventType::rifle3P50m;
    s.remainingTime = 1800;
    s.shotsRemaining = 25;
    // Series 0 to 2 get ten shots and series 3 gets five, which makes 35. Counting the sighting
    // shot in each as well would push the preset's total from 60 to 64.
    for (int i = 0; i < 4; ++i) {
        Series series(i);
        for (int shot = 0; shot < (i < 3 ? 10 : 5); ++shot)
            series.shots << someShot();
        series.sightingShots << someShot();
        s.series << series;
    }
    s.includedSightingTime = true;
    // The player's event differs from the session's on purpose, so the checks below show which of
    // the two the preset took.
    Player pistol(QStringLiteral("P"), 30, true, true, QStringLiteral("1234"));
    pistol.eventType = EventType::freePistol50m;
    const MatchConfig c = s.getMatchConfig(pistol);
    EXPECT_EQ(c.mode, MatchMode::match60);
    // The clock resumes from the time left, not from the full length of the match.
    EXPECT_EQ(c.matchDuration, 1800);
    EXPECT_EQ(c.totalShots, 60) << "35 match shots filed and 25 to go; sighting shots do not count";
    EXPECT_EQ(c.timerMode, TimerMode::countDown);
    EXPECT_EQ(c.prepTime, 0) << "the 60-shot three-positions match has no preparation";
    EXPECT_EQ(c.sightingTime, 900);
    EXPECT_TRUE(c.includeSightingTime);
    EXPECT_FALSE(c.includePrepTime);
    EXPECT_EQ(c.eventType, EventType::rifle3P50m);
    EXPECT_FALSE(c.matchMode25m.has_value());
    // 60 shots in series of ten.
    EXPECT_EQ(c.totalSeries(), 6);
    EXPECT_EQ(c.getTargetType(), TargetType::smallbore);

    // With no event on the session, the player's present event is still not borrowed; only the
    // target type falls back on the player.
    s.eventType.reset();
    const MatchConfig unnamed = s.getMatchConfig(pistol);
    EXPECT_FALSE(unnamed.eventType.has_value());
    EXPECT_EQ(unnamed.getTargetType(), TargetType::airPistol) << "the player's air-pistol flag";
}

// The row keeps no phase switches: a resumed session has the phases of its own format and their
// times, whatever event the player shoots now; a switch an imported session carries still counts.
TEST(SessionDerived, AResumedSessionHasThePhasesAndTimesOfItsOwnFormat)
{
    struct Case
    {
        MatchMode mode;
        std::optional<EventType> event;
        bool prep, sighting;
        int prepTime, sightingTime;
    };
    // Mode and event decide together: for the same rifle event, practice has no phases while
    // match40 has 900 of sighting, and match40 as standardPistol25m has 600 for each phase. A
    // phase that is off always goes with a time of 0.
    const Case cases[] = {
        {MatchMode::practice, EventType::rifle3P50m, false, false, 0, 0},
        {MatchMode::match40, EventType::rifle3P50m, false, true, 0, 900},        // the Half Match
        {MatchMode::match60, EventType::airPistol10m, false, true, 0, 900},
        {MatchMode::finals, std::nullopt, false, true, 0, 300},
        {MatchMode::match40, EventType::standardPistol25m, true, true, 600, 600},
        {MatchMode::match60, EventType::freePistol50m, true, true, 900, 900},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(textForm(c.mode).toStdString() + " " + (c.event ? valueName(*c.event).toStdString() : "no event"));
        Session s;
        s.matchType = c.mode;
        s.eventType = c.event;
        // No player is passed, so the phases can come only from the session itself.
        const MatchConfig config = s.getMatchConfig(std::nullopt);
        EXPECT_EQ(config.includePrepTime, c.prep);
        EXPECT_EQ(config.includeSightingTime, c.sighting);
        EXPECT_EQ(config.prepTime, c.prepTime);
        EXPECT_EQ(config.sightingTime, c.sightingTime);
    }
    // Practice has no sighting phase by its format, as the first case shows, so the switch here
    // can only come from the session's own flag.
    Session imported;
    imported.matchType = MatchMode::practice;
    imported.includedSightingTime = true;
    EXPECT_TRUE(imported.getMatchConfig(std::nullopt).includeSightingTime);
}

// The preset's total is the match's own total, never the shots it has left: a resumed match
// counts its shots and its best score against the whole match.
TEST(SessionDerived, AResumedMatchKeepsItsTotalApartFromTheShotsLeft)
{
    // The event has a default, so the rows that need none can leave it out.
    struct Case {
        MatchMode mode;
        int filed;
        int remaining;
        int total;
        std::optional<EventType> event = std::nullopt;
    };
    const Case cases[] = {
        {MatchMode::match60, 30, 30, 60},   // half of a 60-shot match
        {MatchMode::practice, 100, 899, 999}, // practice after 100 shots
        {MatchMode::finals, 10, 14, 24},
        {MatchMode::match40, 0, 40, 40},    // nothing fired yet
        {MatchMode::match60, 60, 0, 60},    // complete
        {MatchMode::match60, 12, -3, 12},   // a damaged count never lowers the total below the shots filed
        // A 25 m match counts its format's series of five, also where a row was stored against 20.
        {MatchMode::match40, 30, -10, 30, EventType::standardPistol25m},
        {MatchMode::match40, 12, 8, 30, EventType::standardPistol25m},
        {MatchMode::match60, 25, 35, 60, EventType::rapidFire25m},
        {MatchMode::practice, 40, 959, 999, EventType::sportsPistol25m},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(textForm(c.mode).toStdString() + " " + std::to_string(c.filed));
        Session s;
        s.matchType = c.mode;
        s.eventType = c.event;
        s.shotsRemaining = c.remaining;
        // Shots are filed ten to a series and the last series takes the remainder: 12 gives 10 and
        // 2, 25 gives 10, 10 and 5, and 0 gives no series at all.
        for (int filed = 0; filed < c.filed; filed += 10) {
            Series series(int(s.series.size()));
            for (int shot = filed; shot < std::min(filed + 10, c.filed); ++shot)
                series.shots << someShot();
            s.series << series;
        }
        const MatchConfig config = s.getMatchConfig(std::nullopt);
        EXPECT_EQ(config.totalShots, c.total);
    }
}

TEST(SeriesRecord, DefaultsOfANewSeries)
{
    // The id is the creation time in milliseconds as text. Reading the clock on both sides gives a
    // range it must fall in, since an exact comparison could fail whenever the clock ticks in
    // between. Text that is not a number would convert to 0 and fail the lower bound.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const Series s(3);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_GE(s.id.toLongLong(), before);
    EXPECT_LE(s.id.toLongLong(), after);
    EXPECT_EQ(s.seriesIndex, 3);
    EXPECT_TRUE(s.sessionId.isEmpty());
    EXPECT_TRUE(s.shots.isEmpty());
    EXPECT_TRUE(s.sightingShots.isEmpty());
    EXPECT_EQ(s.totalScore, 0);
    EXPECT_EQ(s.decimalTotalScore, 0.0);
    EXPECT_FALSE(s.startTime.has_value());
}

TEST(SessionMetadataRecord, FinalsStateCountersAndTexts)
{
    QVariantMap row{{QStringLiteral("id"), QStringLiteral("s1_meta")},
                    {QStringLiteral("sessionId"), QStringLiteral("s1")},
                    {QStringLiteral("seriesCompleted"), 2},
                    {QStringLiteral("shotsFired"), 17},
                    {QStringLiteral("timeElapsed"), 600},
                    {QStringLiteral("timeRemaining"), 2400},
                    {QStringLiteral("finals_state"),
                     QStringLiteral(R"({"currentPhase":"FinalsPhase.sighting","timeLimit":300,"isComplete":false,"playerId":"p1"})")}};
    const SessionMetadata m = SessionMetadata::fromMap(row);
    ASSERT_TRUE(m.finalsState.has_value());
    EXPECT_EQ(m.finalsState->value(QLatin1String(finalsstate::kCurrentPhase)).toString(), QStringLiteral("FinalsPhase.sighting"));
    EXPECT_EQ(m.finalsState->value(QLatin1String(finalsstate::kTimeLimit)).toInt(), 300);
    // The text must come back unchanged, key order included. Keys sorted by name, as QJsonObject
    // keeps them, would put isComplete ahead of timeLimit and fail here.
    EXPECT_EQ(finalsStateJson(*m.finalsState),
              QStringLiteral(R"({"currentPhase":"FinalsPhase.sighting","timeLimit":300,"isComplete":false,"playerId":"p1"})"));
    EXPECT_EQ(m.toString(), QStringLiteral("SessionMetadata(id: s1_meta, sessionId: s1, seriesCompleted: 2, shotsFired: 17, timeElapsed: 600, timeRemaining: 2400)"));

    // The new counters replace the old ones, while the id and the finals state are carried over.
    const SessionMetadata next = m.copyWith(3, 20, 700, 2300);
    EXPECT_EQ(next.id, m.id);
    EXPECT_EQ(next.finalsState, m.finalsState);
    EXPECT_EQ(next.shotsFired, 20);
    EXPECT_NE(next, m);
    EXPECT_EQ(m, SessionMetadata::fromMap(row));
    EXPECT_EQ(qHash(m), qHash(SessionMetadata::fromMap(row)));

    {
        DebugCapture capture;
        // An empty text means there is no finals state, which is not a decoding error, so nothing
        // may be logged.
        row.insert(QStringLiteral("finals_state"), QString());
        EXPECT_FALSE(SessionMetadata::fromMap(row).finalsState.has_value());
        EXPECT_TRUE(capture.lines().isEmpty());
    }
    // Text that is not JSON, JSON that is an array instead of an object, and a value that is not
    // text are each logged and leave the state unset. They do not raise, so the rest of the record
    // stays readable.
    for (const QVariant &bad : {QVariant(QStringLiteral("not json")), QVariant(QStringLiteral("[1,2]")), QVariant(5)}) {
        DebugCapture capture;
        row.insert(QStringLiteral("finals_state"), bad);
        EXPECT_FALSE(SessionMetadata::fromMap(row).finalsState.has_value());
        EXPECT_TRUE(capture.contains(QStringLiteral("Error decoding finals state: "))) << bad.toString().toStdString();
    }
    // Unlike a session row, a metadata row may lack its id: an empty map gives an empty id and
    // zero counters. A counter of the wrong type still raises, even when its text is a number.
    const SessionMetadata empty = SessionMetadata::fromMap({});
    EXPECT_TRUE(empty.id.isEmpty());
    EXPECT_EQ(empty.shotsFired, 0);
    EXPECT_THROW(SessionMetadata::fromMap({{QStringLiteral("shotsFired"), QStringLiteral("3")}}), RecordFormatError);
}

// The Orvane history conversion: scoring on this application's faces (the rapid-fire half of a
// sport-pistol qualification), the series splits, skipped events and exact tenths, and the
// import of a converted history as a new player.

#include "exchange_test_support.h"

#include "data/player.h"
#include "exchange/orvane_import_service.h"
#include "rules/target_scorer.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

// A radius (mm) at which `scorer` gives exactly `tenths`, found on the face itself.
double radiusFor(const TargetScorer &scorer, int tenths)
{
    for (double r = 0.0; r < 300.0; r += 0.01) {
        if (std::llround(scoreDistance(scorer, r).decimalScore * 10) == tenths)
            return r;
    }
    ADD_FAILURE() << "no radius for " << tenths;
    return 0.0;
}

// A shot `r` millimetres right of the centre, in Orvane's metres.
ordered_json shotAtMm(double r)
{
    return {{"x", r / 1000.0}, {"y", 0.0}};
}

ordered_json history(ordered_json events)
{
    return {{"athlete", {{"name", "Mira Kell"}, {"nation", "NZ"}}},
            {"competitions", ordered_json::array({{{"date", "2025-06-01T09:00:00.000"}, {"events", std::move(events)}}})}};
}

ordered_json convert(const ordered_json &h)
{
    return OrvaneImportService::convertToTxplayerFormat(h, {QStringLiteral("1750000000000"), QStringLiteral("0427"),
                                                            QDateTime(QDate(2026, 3, 1), QTime(9, 0))});
}

TEST(OrvaneImport, ScoresTheSecondHalfOfASportPistolQualificationOnTheRapidFireFace)
{
    // At this radius the two faces differ, so the face each shot was scored on shows.
    const StandardPistolScorer precision;
    const RapidFirePistol25mScorer rapid;
    double r = 0.0;
    while (scoreDistance(precision, r).score == scoreDistance(rapid, r).score)
        r += 1.0;
    ordered_json shots = ordered_json::array();
    for (int i = 0; i < 60; ++i)
        shots.push_back(shotAtMm(r));

    const ordered_json qualification = {{"event_code", "SP"}, {"subevent", "Qualification"}, {"shots", shots}};
    const ordered_json session = convert(history({qualification}))["sessions"][0];
    EXPECT_EQ(session["matchType"], "MatchMode.match60");
    ASSERT_EQ(session["series"].size(), 6u);
    EXPECT_EQ(session["series"][2]["shots"][9]["score"], scoreDistance(precision, r).score); // shot 30
    EXPECT_EQ(session["series"][3]["shots"][0]["score"], scoreDistance(rapid, r).score);     // shot 31
    EXPECT_EQ(session["eventType"], "sportsPistol25m");

    // 59 planned shots, or a final: every shot on the event's own face.
    for (const ordered_json &event : {ordered_json{{"event_code", "SP"}, {"num_shots", 59}, {"shots", shots}},
                                      ordered_json{{"event_code", "SP"}, {"subevent", "Final"}, {"shots", shots}}}) {
        const ordered_json other = convert(history({event}))["sessions"][0];
        EXPECT_EQ(other["series"].back()["shots"].back()["score"], scoreDistance(precision, r).score);
    }
}

TEST(OrvaneImport, SplitsSeriesByTheSubevent)
{
    struct Case
    {
        int shots;
        const char *subevent;
        EventType event;
        int seriesEntries;
        QList<int> sizes;
    };
    const QList<Case> cases = {
        {24, "Final", EventType::airRifle10m, 0, {5, 5, 2, 2, 2, 2, 2, 2, 2}},
        {45, "Final", EventType::rifle3P50m, 0, {5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {60, "Qualification", EventType::airPistol10m, 0, {10, 10, 10, 10, 10, 10}},
        {30, "Training", EventType::airPistol10m, 4, {8, 8, 8, 6}},
        {12, "Training", EventType::airPistol10m, 0, {5, 5, 2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OrvaneImportService::seriesSizes(c.shots, QLatin1String(c.subevent), c.event, c.seriesEntries), c.sizes)
            << c.shots << " " << c.subevent;
}

TEST(OrvaneImport, SkipsUnknownCodesAndSumsSeriesInExactTenths)
{
    // 10.1 four times and 10.0: 50.4 (summed as reals and cut down, it would read 50.3).
    const AirPistol10mScorer face;
    const double ten1 = radiusFor(face, 101), ten0 = radiusFor(face, 100);
    const ordered_json five = {shotAtMm(ten1), shotAtMm(ten1), shotAtMm(ten1), shotAtMm(ten1), shotAtMm(ten0)};
    const ordered_json document = convert(history({{{"event_code", "XYZ"}, {"shots", five}},
                                                   {{"event_code", "APW"}, {"subevent", "Training"}, {"shots", five}}}));

    ASSERT_EQ(document["sessions"].size(), 1u);
    const ordered_json &session = document["sessions"][0];
    EXPECT_EQ(session["series"][0]["decimalTotalScore"].get<double>(), 50.4);
    EXPECT_EQ(session["totalDecimalScore"].get<double>(), 50.4);
    EXPECT_EQ(session["totalScore"].get<double>(), 50.0);
    EXPECT_EQ(document["player"]["gender"], "female");
    EXPECT_EQ(document["player"]["eventType"], "airPistol10m");
    EXPECT_EQ(document["playerEvents"].size(), 1u);
    // Without shot times the competition's date starts the session.
    EXPECT_EQ(session["startTime"], "2025-06-01T09:00:00.000");

    ordered_json broken = history({{{"event_code", "AP"}, {"shots", {{{"x", "left"}, {"y", 0.0}}}}}});
    EXPECT_THROW(convert(broken), OrvaneFormatError);
}

// A field added to the player file reaches the converted player part without the converter
// naming it: it starts from every field of the file, empty where the history gives nothing.
TEST(OrvaneImport, ThePlayerPartHoldsEveryFieldOfThePlayerFile)
{
    const AirPistol10mScorer face;
    const ordered_json one = {shotAtMm(radiusFor(face, 100))};
    const ordered_json player = convert(history({{{"event_code", "APW"}, {"subevent", "Training"}, {"shots", one}}}))["player"];
    for (const QString &key : Player::mapKeys())
        EXPECT_TRUE(player.contains(key.toStdString())) << key.toStdString();
    EXPECT_TRUE(player["mobile"].is_null());
    EXPECT_TRUE(player["trainingPreferences"].is_null());
    EXPECT_EQ(player["profileVersion"], 29);
    EXPECT_EQ(player["undo_system_enabled"], 0);
    EXPECT_EQ(player["category"], "");
}

class OrvaneFileImport : public ExchangeTest
{
};

TEST_F(OrvaneFileImport, ImportsAHistoryAsNewPlayersWithTheirOwnPinsAndEvents)
{
    ordered_json shots = ordered_json::array();
    for (int i = 0; i < 10; ++i)
        shots.push_back({{"x", 0.001 * i}, {"y", -0.002}, {"timestamp", "2025-06-01T09:0" + std::to_string(i) + ":00.000"}});
    const ordered_json file = history({{{"event_code", "AR"}, {"shots", shots}}, {{"event_code", "AP"}, {"shots", shots}}});
    const QString path = homePath() + QStringLiteral("/Downloads/mira.json");
    writeFile(path, QByteArray::fromStdString(file.dump()));
    picker.files = {path, path};

    const ExchangeResults results = awaitTask(service->importMultiplePlayers());
    ASSERT_EQ(results.size(), 1); // one name, the later file's line
    const QString text = results[0].text;
    ASSERT_TRUE(text.startsWith(QStringLiteral("Player Mira Kell imported successfully. PIN: "))) << qPrintable(text);
    const QString pin = text.mid(text.indexOf(QStringLiteral("PIN: ")) + 5, 4);

    // Two players (ids from the clock, made unique), each with its own PIN and its sessions
    // filed under the events they were shot in.
    const QList<SqlRow> players = query(QStringLiteral("SELECT id, pin FROM players ORDER BY id"));
    ASSERT_EQ(players.size(), 2);
    EXPECT_NE(players[0].value(QStringLiteral("id")), players[1].value(QStringLiteral("id")));
    EXPECT_TRUE(PinHasher::verify(players[1].value(QStringLiteral("pin")).toString(), pin).matches);
    const QString id = players[1].value(QStringLiteral("id")).toString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = ? AND eventType = 'airPistol10m'"), {id}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = ? AND eventType = 'airRifle10m'"), {id}), 1);
    const SqlRow shot = query(QStringLiteral("SELECT x, y FROM shots LIMIT 1 OFFSET 1")).first();
    EXPECT_DOUBLE_EQ(shot.value(QStringLiteral("x")).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(shot.value(QStringLiteral("y")).toDouble(), 2.0);
}

} // namespace

// The strict readers of the three competition layouts: what a well-formed record gives (with its
// defaults), the malformed values each layout refuses, and the loose numbers of a shot.

#include "simulations/shared/competition_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

using nlohmann::json;

namespace {

// A valid record holding the required keys and one more, athlete_running_id, which the reader has
// to let pass. The optional inner_tens, num_shots and shots are left out on purpose: the defaults
// test reads it as it stands, and adding them here would empty that test of meaning.
json competitor()
{
    return json::parse(R"({"rank": 3, "name": "Aron VELIK", "nation": "CZE", "total": "578-21x",
                          "total_numeric": 578, "series": [97.6, 98, 95.2], "athlete_running_id": "X1"})");
}

// A valid shot with no timestamp. Score, x and y are real numbers here, and the loose-number test
// swaps score and x for other kinds of value.
json shot() { return json::parse(R"({"shot_number": 1, "score": 10.4, "inner_ten": true, "x": 0.0012, "y": 0.0005})"); }

// Leaves out competition, city, date and shots, whose defaults are checked below. Each malformed
// finals case starts from this record, so it has to stay readable as it is.
json finalsEntry()
{
    return json::parse(R"({"name": "Mira SOL", "nation": "FIN", "rank": 2, "total_numeric": 241.3, "series": [51.2, 50.9]})");
}

// Has exactly one event, since the tests address events[0]. Its qualification has an empty
// competitors list and still counts as present, unlike a null or an absent one.
json competitionFile()
{
    return json::parse(R"({"competition": {"name": "Cup", "city": "Lahti", "country": "FIN", "start_date": "2025-01-02",
                                          "end_date": "2025-01-05"},
                          "events": [{"code": "APM", "name": "10m Air Pistol Men", "distance": "10m",
                                      "discipline": "pistol", "gender": "men",
                                      "qualification": {"total_competitors": 1, "competitors": []}}]})");
}

} // namespace

TEST(CompetitionReaders, ACompetitorWithoutOptionalKeysTakesTheDefaultsAndKeepsItsSeriesAsRecorded)
{
    const CompetitorResult c = CompetitionJson::competitorResult(competitor());
    EXPECT_EQ(c.rank, 3);
    EXPECT_EQ(c.name, "Aron VELIK");
    EXPECT_EQ(c.total, "578-21x");
    EXPECT_DOUBLE_EQ(c.totalNumeric, 578.0);
    EXPECT_EQ(c.innerTens, 0);
    EXPECT_EQ(c.numShots, 60);
    EXPECT_TRUE(c.shots.isEmpty());
    // Rifle series stay reals in memory, so a 104.7 series is never compared as 104.
    EXPECT_EQ(c.series, (QList<double>{97.6, 98.0, 95.2}));

    // A key that is present but null has to give the same result as a missing key: 0 inner tens,
    // 60 shots and no shot list.
    json nulls = competitor();
    nulls["inner_tens"] = nullptr;
    nulls["num_shots"] = nullptr;
    nulls["shots"] = nullptr;
    const CompetitorResult n = CompetitionJson::competitorResult(nulls);
    EXPECT_EQ(n.innerTens, 0);
    EXPECT_EQ(n.numShots, 60);
    EXPECT_TRUE(n.shots.isEmpty());

    // The values differ from the defaults, 21 against 0 and 40 against 60, so a reader that
    // ignored the keys and filled in its defaults would fail here.
    json full = competitor();
    full["inner_tens"] = 21;
    full["num_shots"] = 40;
    full["shots"] = json::array({shot()});
    const CompetitorResult f = CompetitionJson::competitorResult(full);
    EXPECT_EQ(f.innerTens, 21);
    EXPECT_EQ(f.numShots, 40);
    // Fatal on purpose: the next lines index shots[0], which needs the list to hold an element.
    ASSERT_EQ(f.shots.size(), 1);
    EXPECT_DOUBLE_EQ(f.shots[0].score, 10.4);
    // innerTen is an optional, and an empty one compares unequal to true, so this checks both that
    // the value was read and what it is.
    EXPECT_EQ(f.shots[0].innerTen, true);
}

TEST(CompetitionReaders, OptionalKeysOfTheOtherLayoutsDefaultWhenAbsentOrNull)
{
    json noInner = shot();
    noInner.erase("inner_ten");
    EXPECT_FALSE(CompetitionJson::competitionShot(noInner).innerTen.has_value()) << "neither true nor false";

    const FinalsEntry e = CompetitionJson::finalsEntry(finalsEntry());
    EXPECT_EQ(e.competition, "");
    EXPECT_EQ(e.city, "");
    EXPECT_EQ(e.date, "");
    EXPECT_TRUE(e.shots.isEmpty());

    // A null max_score means a tier without an upper bound. The lower bound belongs to the tier:
    // 584 is in and 583.9 is out, while 600.5 shows that nothing caps it.
    const DifficultyLevel open = CompetitionJson::difficultyLevel(json::parse(R"({"level": "Champion", "min_score": 584, "max_score": null})"));
    EXPECT_FALSE(open.maxScore.has_value());
    EXPECT_TRUE(open.contains(584));
    EXPECT_TRUE(open.contains(600.5));
    EXPECT_FALSE(open.contains(583.9));
    // A bounded tier is half-open, from 570 up to but not including 578. Neighbouring tiers can
    // therefore share a bound without a total falling into both.
    const DifficultyLevel bounded = CompetitionJson::difficultyLevel(json::parse(R"({"level": "Pro", "min_score": 570, "max_score": 578})"));
    EXPECT_FALSE(bounded.contains(578)) << "a total equal to the upper bound belongs to the next tier";

    // The same object is read twice, first with the key set to null and then with the key erased.
    // Both must leave the optional empty instead of giving a qualification with no competitors.
    json noField = competitionFile();
    noField["events"][0]["qualification"] = nullptr;
    EXPECT_FALSE(CompetitionJson::competitionData(noField).events[0].qualification.has_value());
    noField["events"][0].erase("qualification");
    EXPECT_FALSE(CompetitionJson::competitionData(noField).events[0].qualification.has_value());
    // The counter-check: the unchanged file does give a qualification, so the two empty results
    // above come from the altered key and not from the rest of the record.
    EXPECT_TRUE(CompetitionJson::competitionData(competitionFile()).events[0].qualification.has_value());
}

// One row of the malformed table. The record is built inside the test body through make, so rows
// share no JSON and a change made for one cannot reach another.
struct MalformedCase
{
    const char *what;
    std::function<json()> make;
    // Returns nothing because a row is about the exception; whatever the reader would have
    // returned is dropped.
    std::function<void(const json &)> read;
    // Looked for as a substring of the error's text, so it may also be a phrase, as in the row
    // where the qualification is a list.
    const char *key; // named in the error
};

class MalformedInput : public ::testing::TestWithParam<MalformedCase>
{
};

// Passes when the reader throws CompetitionFormatError with the expected key in its text. A normal
// return reaches FAIL, and an exception of another type is not caught here, so GoogleTest reports
// it as a failure too.
TEST_P(MalformedInput, FailsNamingTheKey)
{
    const MalformedCase &c = GetParam();
    try {
        c.read(c.make());
        FAIL() << c.what << " was accepted";
    } catch (const CompetitionFormatError &e) {
        EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
    }
}

namespace {

// Pairs a base record with one edit and returns a maker. Each call of the maker builds a fresh
// base, edits that copy and hands it over; base and change are captured by value, so the maker
// outlives this call.
template <typename F>
std::function<json()> changed(json (*base)(), F change)
{
    return [base, change] {
        json j = base();
        change(j);
        return j;
    };
}

// The readers return different types. These wrappers discard the result so that all of them fit
// the one read signature of MalformedCase.
const auto readCompetitor = [](const json &j) { CompetitionJson::competitorResult(j); };
const auto readShot = [](const json &j) { CompetitionJson::competitionShot(j); };
const auto readFinals = [](const json &j) { CompetitionJson::finalsEntry(j); };
const auto readFile = [](const json &j) { CompetitionJson::competitionData(j); };
const auto readLevel = [](const json &j) { CompetitionJson::difficultyLevel(j); };
const auto readAthlete = [](const json &j) { CompetitionJson::difficultyAthlete(j); };

// Both bounds are whole numbers. The rows below turn one of them into a real or a text and expect
// that alone to be refused.
json level() { return json::parse(R"({"level": "Pro", "min_score": 570, "max_score": 578})"); }
json athlete() { return json::parse(R"({"name": "Ela KORR", "nation": "POL", "total": "575-12x", "total_numeric": 575, "series": [96, 95]})"); }

} // namespace

// Apart from the exponent row, each row makes one edit to a valid record, so the named key is the
// cause of the error. The values 1.0, 5.0, 24.0, 500.0 and 5e2 are whole in value but are held by
// the JSON library as floating point, which an integer key must refuse. The bad shot in the list
// has a score but no shot_number, so the error has to name the inner key and not shots.
INSTANTIATE_TEST_SUITE_P(
    EachLayout, MalformedInput,
    ::testing::Values(
        MalformedCase{"a rank of 1.0", changed(competitor, [](json &j) { j["rank"] = 1.0; }), readCompetitor, "rank"},
        MalformedCase{"a numeric total", changed(competitor, [](json &j) { j["total"] = 585; }), readCompetitor, "total"},
        MalformedCase{"a missing name", changed(competitor, [](json &j) { j.erase("name"); }), readCompetitor, "name"},
        MalformedCase{"a null nation", changed(competitor, [](json &j) { j["nation"] = nullptr; }), readCompetitor, "nation"},
        MalformedCase{"a text total_numeric", changed(competitor, [](json &j) { j["total_numeric"] = "585"; }), readCompetitor, "total_numeric"},
        MalformedCase{"inner tens of 5.0", changed(competitor, [](json &j) { j["inner_tens"] = 5.0; }), readCompetitor, "inner_tens"},
        MalformedCase{"a text in the series", changed(competitor, [](json &j) { j["series"] = json::array({97, "98"}); }), readCompetitor, "series"},
        MalformedCase{"shots that are no list", changed(competitor, [](json &j) { j["shots"] = json::object(); }), readCompetitor, "shots"},
        MalformedCase{"a bad shot in the list", changed(competitor, [](json &j) { j["shots"] = json::array({json::parse(R"({"score": 10})")}); }),
                      readCompetitor, "shot_number"},
        MalformedCase{"a shot number of 1.5", changed(shot, [](json &j) { j["shot_number"] = 1.5; }), readShot, "shot_number"},
        MalformedCase{"an inner ten of \"yes\"", changed(shot, [](json &j) { j["inner_ten"] = "yes"; }), readShot, "inner_ten"},
        MalformedCase{"a numeric timestamp", changed(shot, [](json &j) { j["timestamp"] = 12; }), readShot, "timestamp"},
        MalformedCase{"no end_date", changed(competitionFile, [](json &j) { j["competition"].erase("end_date"); }), readFile, "end_date"},
        MalformedCase{"no distance", changed(competitionFile, [](json &j) { j["events"][0].erase("distance"); }), readFile, "distance"},
        MalformedCase{"no discipline", changed(competitionFile, [](json &j) { j["events"][0].erase("discipline"); }), readFile, "discipline"},
        MalformedCase{"a null gender", changed(competitionFile, [](json &j) { j["events"][0]["gender"] = nullptr; }), readFile, "gender"},
        MalformedCase{"no total_competitors",
                      changed(competitionFile, [](json &j) { j["events"][0]["qualification"].erase("total_competitors"); }), readFile,
                      "total_competitors"},
        MalformedCase{"a qualification that is a list",
                      changed(competitionFile, [](json &j) { j["events"][0]["qualification"] = json::array(); }), readFile,
                      "a record is not an object"},
        MalformedCase{"a finals rank as text", changed(finalsEntry, [](json &j) { j["rank"] = "1"; }), readFinals, "rank"},
        MalformedCase{"finals without series", changed(finalsEntry, [](json &j) { j.erase("series"); }), readFinals, "series"},
        MalformedCase{"finals num_shots of 24.0", changed(finalsEntry, [](json &j) { j["num_shots"] = 24.0; }), readFinals, "num_shots"},
        MalformedCase{"a numeric finals country", changed(finalsEntry, [](json &j) { j["country"] = 7; }), readFinals, "country"},
        MalformedCase{"a min_score of 500.0", changed(level, [](json &j) { j["min_score"] = 500.0; }), readLevel, "min_score"},
        MalformedCase{"a max_score as text", changed(level, [](json &j) { j["max_score"] = "600"; }), readLevel, "max_score"},
        MalformedCase{"a min_score in exponent form", [] { return json::parse(R"({"level": "Pro", "min_score": 5e2})"); }, readLevel,
                      "min_score"},
        MalformedCase{"an athlete's numeric total", changed(athlete, [](json &j) { j["total"] = 575; }), readAthlete, "total"},
        MalformedCase{"an athlete without series", changed(athlete, [](json &j) { j.erase("series"); }), readAthlete, "series"}));

TEST(CompetitionReaders, LooseNumbersReadNumbersAndDecimalTextsAndGiveZeroForAnythingElse)
{
    // Each row is tried on score and on x, so both fields follow the same loose rule, unlike the
    // strict keys above.
    const struct {
        // The text null puts a JSON null under the key, while nullptr leaves the key out; both
        // must read as 0.
        const char *value; // JSON text, or nullptr for an absent key
        double expected;
    } cases[] = {
        {"10.4", 10.4},   {"9", 9.0},     {"\"10.4\"", 10.4}, {"\"-0.0021\"", -0.0021}, {"\"abc\"", 0.0},
        {"\"NaN\"", 0.0}, {"\"\"", 0.0},  {"null", 0.0},      {"true", 0.0},            {"{}", 0.0},
        {"[1]", 0.0},     {nullptr, 0.0},
    };
    for (const auto &c : cases) {
        json object = shot();
        // Erased first so that the nullptr row really has no score; the other rows put the key
        // back with their own value.
        object.erase("score");
        if (c.value)
            object["score"] = json::parse(c.value);
        EXPECT_DOUBLE_EQ(CompetitionJson::competitionShot(object).score, c.expected) << (c.value ? c.value : "absent");
        // A second fresh shot, so that x is tested while score is valid. Its x starts at 0.0012,
        // hence a result of 0 has to come from the reader and cannot be left over from the base
        // record.
        json position = shot();
        if (c.value)
            position["x"] = json::parse(c.value);
        else
            position.erase("x");
        EXPECT_DOUBLE_EQ(CompetitionJson::competitionShot(position).x, c.expected) << "x " << (c.value ? c.value : "absent");
    }
}

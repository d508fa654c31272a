// The competition data service over the shipped assets (what every simulation finds in them) and
// over small asset folders of its own (missing and malformed files, tier bounds, the lookup of a
// final by its key).

#include "simulations/shared/competition_data_service.h"
#include "core/random_source.h"
#include "test_environment.h"
#include "wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;

namespace {

// Loads the competition data service from JSON and checks what its lookups return. Tests on the
// shipped assets pin down what the simulations can count on: competitions, opponents per tier and
// finals of seven. The others point the service at a folder in m_dir, either a damaged copy of the
// shipped files or a few small ones, and compare the lookups and the log. Files have to be in
// place before initialize() runs, since a loaded service does not read them again.
class CompetitionDataServiceTest : public TempHomeTest
{
protected:
    QString appLog()
    {
        AppLogger::waitForPendingWrites();
        return readTextFile(AppLogger::appLogPath());
    }

    // A folder holding a copy of every shipped asset, for a test to change.
    QString copyOfShippedAssets()
    {
        // QFile::copy neither creates folders nor overwrites files, so the folder is made first
        // and this can be called only once per test.
        const QString root = m_dir.path();
        QDir().mkpath(root + "/assets/competitions");
        QStringList paths = CompetitionDataService::competitionAssetPaths();
        for (const QString &code : CompetitionDataService::eventCodes())
            paths << CompetitionDataService::finalsAssetPath(code);
        paths << CompetitionDataService::difficultyAssetPath();
        for (const QString &path : paths)
            EXPECT_TRUE(QFile::copy(CompetitionDataService::defaultAssetRoot() + '/' + path, root + '/' + path)) << path.toStdString();
        return root;
    }

    // Truncates, so it also replaces a copied shipped asset. A failed open returns from this
    // helper only and marks the test as failed; the caller goes on.
    void write(const QString &root, const QString &path, const json &content)
    {
        QFile file(root + '/' + path);
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(content.dump()));
    }

    QTemporaryDir m_dir;
    RandomSource m_random{7};
};

// Without shots the "shots" key is left out altogether, and such a competitor loads but is no
// opponent. Tiers go by total_numeric; the text "t" plays no part in them.
json competitorWith(int rank, double total, bool withShots)
{
    json c = {{"rank", rank}, {"name", QString("Athlete %1").arg(rank).toStdString()}, {"nation", "FIN"}, {"total", "t"},
              {"total_numeric", total}, {"series", json::array({total / 6})}};
    if (withShots)
        c["shots"] = json::array({{{"shot_number", 1}, {"score", 10.1}, {"x", 0}, {"y", 0}}});
    return c;
}

json competitionWith(const json &competitors, const std::string &code = "APM")
{
    return {{"competition", {{"name", "Cup"}, {"city", "Lahti"}, {"country", "FIN"}, {"start_date", "2025-01-01"}, {"end_date", "2025-01-02"}}},
            {"events", json::array({{{"code", code}, {"name", "10m"}, {"distance", "10m"}, {"discipline", "pistol"}, {"gender", "men"},
                                      {"qualification", {{"total_competitors", competitors.size()}, {"competitors", competitors}}}}})}};
}

// The two tiers meet at 578, which belongs to Elite, and Elite has no upper bound. Only Pro lists
// athletes, so Elite also covers a tier without an entry under "events".
json tiers()
{
    return json::parse(R"({"levels": {"APM": [{"level": "Pro", "min_score": 570, "max_score": 578}, {"level": "Elite", "min_score": 578}]},
                          "events": {"APM": {"Pro": {"athletes": [{"name": "P", "nation": "X", "total": "571", "total_numeric": 571, "series": [95]}]}}}})");
}

} // namespace

TEST_F(CompetitionDataServiceTest, TheShippedAssetsLoadWholeAndOfferEverySimulationItsData)
{
    CompetitionDataService service(m_random);
    runTask(service.initialize());
    ASSERT_TRUE(service.isLoaded());
    EXPECT_FALSE(service.isLoading());
    const QString log = appLog();
    EXPECT_TRUE(log.contains("[CompetitionData] [INFO] Competition data loaded successfully")) << log.toStdString();
    // isLoaded() is true even when single files were left out, so only the log tells that every
    // shipped file was read.
    EXPECT_FALSE(log.contains("Failed")) << log.toStdString();

    const auto competitions = service.getCompetitions();
    ASSERT_EQ(competitions.size(), 10);
    for (qsizetype i = 0; i < competitions.size(); ++i)
        EXPECT_EQ(competitions[i].first, CompetitionDataService::competitionAssetPaths()[i]);

    for (const QString &code : CompetitionDataService::eventCodes()) {
        SCOPED_TRACE(code.toStdString());
        // Every tier has opponents with shots, best first, as many as its playable count.
        const auto levels = service.getDifficultyLevels(code);
        ASSERT_EQ(levels.size(), 5);
        for (const DifficultyLevel &tier : levels) {
            const auto opponents = service.getOpponentsForDifficulty(tier.level, code);
            EXPECT_GT(opponents.size(), 0) << tier.level.toStdString();
            // The count and the list must agree, as both stand for the competitors with shots
            // inside the tier's bounds.
            EXPECT_EQ(opponents.size(), service.getPlayableAthleteCount(code, tier.level));
            EXPECT_TRUE(std::is_sorted(opponents.begin(), opponents.end(),
                                       [](const auto &a, const auto &b) { return a.totalNumeric > b.totalNumeric; }));
            for (const CompetitorResult &c : opponents) {
                EXPECT_FALSE(c.shots.isEmpty());
                EXPECT_TRUE(tier.contains(c.totalNumeric));
            }
            // These are the athletes listed in the difficulty file, a different set from the
            // playable opponents, who come from the qualification fields.
            EXPECT_GT(service.getAthleteCount(code, tier.level), 0);
        }
        // A final of exactly 7 entries is offered, the one of 6 is not; newest first per tier.
        const auto byTier = service.getFinalsCompetitionsByTier(code);
        // Once a code has finals entries the map holds all three tiers, even those with an empty
        // list.
        ASSERT_EQ(byTier.size(), 3);
        bool sevenOffered = false;
        for (const auto &list : byTier) {
            EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.date > b.date; }));
            for (const FinalsCompetitionInfo &info : list) {
                EXPECT_NE(info.city, "Brno") << "the final of 6 entries";
                const auto finalists = service.getFinalists(info.groupKey, code);
                ASSERT_EQ(finalists.size(), 7) << info.groupKey.toStdString();
                EXPECT_EQ(finalists.first().name, info.winnerName);
                // The key made from a single entry must equal the one the final is offered under,
                // or a final that was picked could not be found again.
                EXPECT_EQ(CompetitionDataService::finalsGroupKey(finalists.last()), info.groupKey);
                sevenOffered |= info.city == "Ruse";
            }
        }
        // Set anew for each event code, so every code must offer the final of seven entries.
        EXPECT_TRUE(sevenOffered);
    }
    // Competitors without shots exist and are no opponents.
    const auto field = service.getQualificationField(CompetitionDataService::competitionAssetPaths()[0], "APM");
    EXPECT_TRUE(std::any_of(field.begin(), field.end(), [](const CompetitorResult &c) { return c.shots.isEmpty(); }));
    // An event recorded without a field gives an empty list.
    EXPECT_TRUE(service.getEvent(CompetitionDataService::competitionAssetPaths()[9], "ARW").has_value());
    EXPECT_TRUE(service.getQualificationField(CompetitionDataService::competitionAssetPaths()[9], "ARW").isEmpty());

    // The translated final, and the World Cup held in two cities offered as two finals.
    const auto rifle = service.getFinalsCompetitionsByTier("ARM");
    // The key holds an ideographic space (U+3000) that the English display name lacks, so it is
    // not built from the name shown.
    const auto &national = rifle[FinalsCompetitionTier::nationalOpen];
    EXPECT_TRUE(std::any_of(national.begin(), national.end(), [](const FinalsCompetitionInfo &i) {
        return i.name == "Kagoshima National Athletic Meet 2023 Rifle Shooting" && i.groupKey.contains(QChar(0x3000));
    }));
    const auto &international = rifle[FinalsCompetitionTier::international];
    EXPECT_EQ(std::count_if(international.begin(), international.end(),
                            [](const FinalsCompetitionInfo &i) { return i.name == "ISSF World Cup Rifle/Pistol"; }),
              2);

    // A second call reads no file.
    const QString before = appLog();
    // Loading writes at least its success line to the log, so an unchanged log shows that this
    // call loaded nothing.
    runTask(service.initialize());
    EXPECT_EQ(appLog(), before);
}

TEST_F(CompetitionDataServiceTest, AFinalIsFoundByItsExactKeyNeverByAPartOfIt)
{
    CompetitionDataService service(m_random);
    runTask(service.initialize());
    // Takes a copy of the list, so that the iterator found in it stays valid to the end of the
    // test.
    const auto international = service.getFinalsCompetitionsByTier("APM")[FinalsCompetitionTier::international];
    const auto ningbo = std::find_if(international.begin(), international.end(), [](const auto &i) { return i.city == "Ningbo"; });
    ASSERT_NE(ningbo, international.end());
    // The display name is held by two finals (Munich comes first in the file): the key tells them apart.
    const auto finalists = service.getFinalists(ningbo->groupKey, "APM");
    ASSERT_EQ(finalists.size(), 7);
    for (const FinalsEntry &e : finalists)
        EXPECT_EQ(e.city, "Ningbo");
    EXPECT_TRUE(std::is_sorted(finalists.begin(), finalists.end(), [](const auto &a, const auto &b) { return a.rank < b.rank; }));
    // An unknown key gives an empty list because this event has finals of seven. Only an event
    // without any such final falls back to a random draw.
    EXPECT_TRUE(service.getFinalists(ningbo->name, "APM").isEmpty()) << "a display name is no key";
    EXPECT_TRUE(service.getFinalists(ningbo->groupKey, "XXX").isEmpty());
}

TEST_F(CompetitionDataServiceTest, MissingAndMalformedFilesAreLeftOutAndTheRestLoads)
{
    const QString root = copyOfShippedAssets();
    const QStringList paths = CompetitionDataService::competitionAssetPaths();
    QFile::remove(root + '/' + paths[2]);
    // One bad competitor (a rank of 1.0) drops its whole file.
    json bad = competitionWith(json::array({competitorWith(1, 580, true), competitorWith(2, 579, true)}));
    // The JSON text keeps the decimal point of 2.0, so it is read back as a floating-point number
    // and refused, where a plain 2 would pass.
    bad["events"][0]["qualification"]["competitors"][1]["rank"] = 2.0;
    write(root, paths[5], bad);
    // The finals of one code are no object.
    write(root, CompetitionDataService::finalsAssetPath("APW"), json::array());
    QFile::remove(root + '/' + CompetitionDataService::difficultyAssetPath());

    CompetitionDataService service(m_random, root);
    runTask(service.initialize());
    EXPECT_TRUE(service.isLoaded());
    const auto competitions = service.getCompetitions();
    // Ten shipped files less the removed one and the malformed one.
    EXPECT_EQ(competitions.size(), 8);
    // A file that was left out gives a null pointer, which callers of competition() must expect.
    EXPECT_EQ(service.competition(paths[2]), nullptr);
    EXPECT_EQ(service.competition(paths[5]), nullptr);
    const QString log = appLog();
    EXPECT_TRUE(log.contains("[CompetitionData] [ERROR] Failed to load competition file " + paths[2] + ": ")) << log.toStdString();
    EXPECT_TRUE(log.contains("Failed to load competition file " + paths[5] + ": \"rank\" is not an integer")) << log.toStdString();
    EXPECT_TRUE(log.contains("Failed to load finals file " + CompetitionDataService::finalsAssetPath("APW")));
    EXPECT_TRUE(log.contains(" finals entries for ARM")) << "the other codes still load";
    EXPECT_TRUE(log.contains("Failed to load difficulty levels: "));
    // No entries at all is a different case from entries without a final of seven: the first gives
    // an empty map, the second three empty lists.
    EXPECT_TRUE(service.getFinalsCompetitionsByTier("APW").isEmpty()) << "no entries: an empty map, no tier keys";
    EXPECT_EQ(service.getFinalsCompetitionsByTier("APM").size(), 3);
    // Without the difficulty file no code has tiers.
    EXPECT_TRUE(service.getDifficultyLevels("APM").isEmpty());
    EXPECT_EQ(service.getPlayableAthleteCount("APM", "Pro"), 0);
    EXPECT_TRUE(service.getOpponentsForDifficulty("Pro", "APM").isEmpty());
}

TEST_F(CompetitionDataServiceTest, TierBoundsAndShotlessCompetitorsDecideWhoIsPlayable)
{
    const QString root = m_dir.path();
    const QStringList paths = CompetitionDataService::competitionAssetPaths();
    // The totals sit on the bounds of Pro, which runs from 570 up to but not including 578: 578
    // falls to Elite, 570 is just in and 569 just out. 572 lies inside but has no shots.
    write(root, paths[0], competitionWith(json::array({competitorWith(1, 578, true), competitorWith(2, 577, true),
                                                       competitorWith(3, 572, false), competitorWith(4, 570, true),
                                                       competitorWith(5, 569, true)})));
    // The same field again in a second competition counts once more.
    write(root, paths[1], competitionWith(json::array({competitorWith(1, 575, true)})));
    write(root, CompetitionDataService::difficultyAssetPath(), tiers());

    CompetitionDataService service(m_random, root);
    runTask(service.initialize());
    EXPECT_EQ(service.getPlayableAthleteCount("APM", "Pro"), 3) << "577, 570 and 575; 578 is the next tier's, 572 has no shots";
    EXPECT_EQ(service.getPlayableAthleteCount("APM", "Elite"), 1);
    const auto pro = service.getOpponentsForDifficulty("Pro", "APM");
    ASSERT_EQ(pro.size(), 3);
    // 575 comes from the second file, so opponents are sorted after the fields are merged and not
    // file by file.
    EXPECT_EQ(pro[0].totalNumeric, 577);
    EXPECT_EQ(pro[1].totalNumeric, 575);
    EXPECT_EQ(pro[2].totalNumeric, 570);
    EXPECT_TRUE(service.getOpponentsForDifficulty("Beginner", "APM").isEmpty());
    // One athlete is listed for Pro in the difficulty file, although three opponents are playable.
    EXPECT_EQ(service.getAthleteCount("APM", "Pro"), 1);
    EXPECT_EQ(service.getAthleteCount("APM", "Elite"), 0) << "a tier without athletes";
}

TEST_F(CompetitionDataServiceTest, ADifficultyFileFailingPartWayKeepsWhatWasReadBeforeIt)
{
    // JSON objects are written with their keys sorted, so the levels of APM come before those of
    // ARM, whose 620.5 stops the reading. "events" sorts before "levels", yet the service reads
    // the levels first: APM's valid athletes are missing afterwards.
    json file = tiers();
    file["levels"]["ARM"] = json::parse(R"([{"level": "Pro", "min_score": 620.5}])");
    // This athlete lacks required fields too, but reading has stopped before it; the logged error
    // is the one about min_score.
    file["events"]["APW"] = json::parse(R"({"Pro": {"athletes": [{"name": "Q"}]}})");
    write(m_dir.path(), CompetitionDataService::difficultyAssetPath(), file);
    CompetitionDataService service(m_random, m_dir.path());
    runTask(service.initialize());
    EXPECT_EQ(service.getDifficultyLevels("APM").size(), 2) << "read before the bad tier";
    EXPECT_TRUE(service.getDifficultyLevels("ARM").isEmpty());
    EXPECT_TRUE(service.getDifficultyAthletes("APM", "Pro").isEmpty()) << "the athletes come after the levels";
    EXPECT_TRUE(appLog().contains("Failed to load difficulty levels: \"min_score\" is not an integer"));
}

TEST_F(CompetitionDataServiceTest, WithoutAnyFinalOfSevenSevenEntriesAreDrawnAtRandom)
{
    json entries = json::array();
    // Two finals of six entries each, "A" and "B", so neither has the seven needed to be offered.
    for (int i = 0; i < 12; ++i)
        entries.push_back({{"name", QString("F%1").arg(i).toStdString()}, {"nation", "X"}, {"rank", i % 6 + 1}, {"total_numeric", 200.0 + i},
                           {"series", json::array()}, {"competition", i < 6 ? "A" : "B"}, {"city", "C"}, {"date", "2025"}});
    write(m_dir.path(), CompetitionDataService::finalsAssetPath("APM"), {{"entries", entries}});
    // Every call makes its own random source and service, so two draws differ by nothing but the
    // seed.
    const auto draw = [this](std::uint64_t seed) {
        RandomSource random(seed);
        CompetitionDataService service(random, m_dir.path());
        runTask(service.initialize());
        const auto byTier = service.getFinalsCompetitionsByTier("APM");
        EXPECT_EQ(byTier.size(), 3);
        for (const auto &list : byTier)
            EXPECT_TRUE(list.isEmpty());
        // The names keep the order of the draw, so the comparisons below cover the order as well
        // as the choice.
        QStringList names;
        for (const FinalsEntry &e : service.getFinalists("A_C_2025", "APM"))
            names << e.name;
        return names;
    };
    const QStringList first = draw(1);
    EXPECT_EQ(first.size(), 7);
    // A set drops duplicates, so seven names left means that no entry was drawn twice. Seven is
    // also more than either final holds, so the draw takes from both.
    EXPECT_EQ(QSet<QString>(first.begin(), first.end()).size(), 7);
    EXPECT_EQ(draw(1), first) << "the same seed draws the same finalists";
    EXPECT_NE(draw(2), first);
}

TEST(CompetitionClassification, TheFirstMatchingRuleDecidesTheTier)
{
    // The order of the rules shows where a name fits two of them: "World Cup" wins over "GRAND
    // PRIX", while a Grand Prix alone is regional. "Championship" by itself is not enough for
    // international, as the national one shows, and a name that fits no rule, such as the empty
    // one, ends up as nationalOpen.
    const struct {
        const char *name;
        FinalsCompetitionTier tier;
    } cases[] = {
        {"Olympic Games Paris 2024", FinalsCompetitionTier::international},
        {"ISSF GRAND PRIX World Cup", FinalsCompetitionTier::international},
        {"16th Asian Shooting Championship", FinalsCompetitionTier::international},
        {"SEA Games", FinalsCompetitionTier::regional},
        {"ISSF Grand Prix 10m", FinalsCompetitionTier::regional},
        {"National Championship 10m", FinalsCompetitionTier::nationalOpen},
        {"", FinalsCompetitionTier::nationalOpen},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompetitionDataService::classifyCompetition(c.name), c.tier) << c.name;
}

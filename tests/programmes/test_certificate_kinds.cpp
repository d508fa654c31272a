// The programmes' kinds of achievement certificate: their factories, their registration and the
// texts a certificate of each kind shows.

#include "core/clock.h"
#include "programmes/rediz_id/catch_me_certificates.h"
#include "programmes/tx_spread/tx_spread_certificates.h"
#include "programmes/tx_trainer/tx_trainer_certificates.h"
#include "scoring_screen/certificate_kinds.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using std::chrono::milliseconds;

// Checks certificates from three programmes through two paths. One path calls the factories under
// a fixed clock and compares the fields of the finished certificate. The other registers the kinds
// in a CertificateKinds and asks it for the title, message and next-stage text of a certificate.
// Both paths work on the single TXTrainerCertificate type, so a programme's own stage type appears
// only in its factory call. The expected values sit in tables, and the constants here feed the
// factory calls of the tests.
const QDateTime kIssuedAt(QDate(2026, 3, 1), QTime(9, 0));
const CertificateHolder kIssuedTo{QStringLiteral("p7"), EventType::airPistol10m, QStringLiteral("/photos/p7.png")};
// The values are, in order, shots that reached the goal, total shots, threshold and duration. 58
// and 60 differ on purpose to the checks below: a factory that swapped them would fail on both
// totalShots and tarvex.
const CertificateAttempt kAchieved{58, 60, 9.0, milliseconds(59900)};

// Builds the stage dates that the champion unlock and Olympic factories take. Counted back from 1
// March 2026, beginner falls on 30 January and amateur on 9 February. Pro has no date, so the
// factories are also exercised with a gap in the journey.
JourneyDates issuedJourney()
{
    return {{TXTrainerStage::beginner, kIssuedAt.addDays(-30)},
            {TXTrainerStage::amateur, kIssuedAt.addDays(-20)},
            {TXTrainerStage::pro, std::nullopt},
            {TXTrainerStage::champion, kIssuedAt}};
}

// The kinds as the three programmes' registrations add them, in their stored order.
CertificateKinds registeredKinds()
{
    CertificateKinds kinds;
    // The order of these three calls fixes the positions in kinds(): the trainer's six kinds take
    // indexes 0 to 5, the CatchMe kinds 6 to 8 and the spread kinds 9 to 11. The stored-name test
    // compares by index, so reordering the calls breaks it.
    TXTrainerCertificates::registerKinds(kinds);
    CatchMeCertificates::registerKinds(kinds);
    TXSpreadCertificates::registerKinds(kinds);
    return kinds;
}

// Runs one factory per table row and compares the certificate field by field. Stage completions
// carry the streak of their stage (1, 3, 5 and 10 from beginner to champion), champion unlocks
// carry 0 and Olympic completions 10.
TEST(CertificateKindsTest, FactoriesFillEachKind)
{
    // Must be in place before a factory runs: the id ends in the current time in milliseconds and
    // achievementDate is the current time, so both can be compared exactly only while the clock
    // stands at kIssuedAt.
    ScopedVirtualClock clock(kIssuedAt);
    const QString ms = QString::number(kIssuedAt.toMSecsSinceEpoch());
    struct Case
    {
        // Wraps the differing factory signatures in one callable, so a row can hold any of them
        // and the loop makes the certificate itself.
        std::function<TXTrainerCertificate()> make;
        CertificateType type;
        // Stays a TXTrainerStage in the CatchMe and spread rows too. For example,
        // CatchMeStage::pro passed to the factory must come out as TXTrainerStage::pro.
        TXTrainerStage stage;
        const char *idPart;
        qint64 streak, totalShots, tarvex;
        // The meaning of the number depends on the kind: attempt rows expect the 9.0 of kAchieved,
        // while Olympic rows expect the factory's last argument, such as 580 for CatchMe and 20
        // for spread.
        double threshold;
        milliseconds duration;
        // True for the rows whose factory is given a journey. Stage completions take none and must
        // leave journeyDates unset.
        bool journey;
    };
    // Olympic rows pass no attempt, so the factory supplies the figures itself: 600 of 600 shots
    // and a duration of zero.
    const Case cases[] = {
        {[] { return TXTrainerCertificates::stageCompletion(kIssuedTo, TXTrainerStage::beginner, kAchieved); },
         TXTrainerCertificates::kStageCompletion, TXTrainerStage::beginner, "beginner", 1, 60, 58, 9.0, milliseconds(59900), false},
        {[] { return TXTrainerCertificates::stageCompletion(kIssuedTo, TXTrainerStage::amateur, kAchieved); },
         TXTrainerCertificates::kStageCompletion, TXTrainerStage::amateur, "amateur", 3, 60, 58, 9.0, milliseconds(59900), false},
        {[] { return TXTrainerCertificates::championUnlock(kIssuedTo, issuedJourney(), kAchieved); }, TXTrainerCertificates::kChampionUnlock,
         TXTrainerStage::champion, "champion_unlock", 0, 60, 58, 9.0, milliseconds(59900), true},
        {[] { return TXTrainerCertificates::olympicCompletion(kIssuedTo, issuedJourney(), 9.0); }, TXTrainerCertificates::kOlympicCompletion,
         TXTrainerStage::champion, "olympic", 10, 600, 600, 9.0, milliseconds(0), true},
        {[] { return CatchMeCertificates::stageCompletion(kIssuedTo, CatchMeStage::pro, kAchieved); },
         CatchMeCertificates::kStageCompletion, TXTrainerStage::pro, "catchme_pro", 5, 60, 58, 9.0, milliseconds(59900), false},
        {[] { return CatchMeCertificates::championUnlock(kIssuedTo, issuedJourney(), kAchieved); },
         CatchMeCertificates::kChampionUnlock, TXTrainerStage::champion, "catchme_champion_unlock", 0, 60, 58, 9.0,
         milliseconds(59900), true},
        {[] { return CatchMeCertificates::olympicCompletion(kIssuedTo, issuedJourney(), 580); },
         CatchMeCertificates::kOlympicCompletion, TXTrainerStage::champion, "catchme_olympic", 10, 600, 600, 580, milliseconds(0),
         true},
        {[] { return TXSpreadCertificates::stageCompletion(kIssuedTo, TXSpreadStage::champion, kAchieved); },
         TXSpreadCertificates::kStageCompletion, TXTrainerStage::champion, "spread_champion", 10, 60, 58, 9.0, milliseconds(59900),
         false},
        {[] { return TXSpreadCertificates::championUnlock(kIssuedTo, issuedJourney(), kAchieved); },
         TXSpreadCertificates::kChampionUnlock, TXTrainerStage::champion, "spread_champion_unlock", 0, 60, 58, 9.0,
         milliseconds(59900), true},
        {[] { return TXSpreadCertificates::olympicCompletion(kIssuedTo, issuedJourney(), 20); },
         TXSpreadCertificates::kOlympicCompletion, TXTrainerStage::champion, "spread_olympic", 10, 600, 600, 20, milliseconds(0),
         true},
    };
    for (const Case &c : cases) {
        const TXTrainerCertificate made = c.make();
        SCOPED_TRACE(made.id.toStdString());
        // The id joins holder, event, kind part and time. The CatchMe pro row gives
        // "p7_airPistol10m_catchme_pro_" followed by the milliseconds. The programme prefix in the
        // middle part keeps ids of different programmes apart when holder, event and time are
        // equal.
        EXPECT_EQ(made.id, QStringLiteral("p7_airPistol10m_") + QLatin1String(c.idPart) + u'_' + ms);
        EXPECT_EQ(made.certificateType, c.type);
        EXPECT_EQ(made.stage, c.stage);
        EXPECT_EQ(made.currentStreak, c.streak);
        // Compared with the same column as the current streak, because a freshly issued
        // certificate has to show its requirement as exactly met.
        EXPECT_EQ(made.requiredStreak, c.streak);
        EXPECT_EQ(made.totalShots, c.totalShots);
        EXPECT_EQ(made.tarvex, c.tarvex);
        EXPECT_EQ(made.threshold, c.threshold);
        EXPECT_EQ(made.sessionDuration, c.duration);
        EXPECT_EQ(made.achievementDate, kIssuedAt);
        EXPECT_EQ(made.playerPhotoPath, kIssuedTo.playerPhotoPath);
        // Only the presence of the journey is checked here, not the dates in it.
        EXPECT_EQ(made.journeyDates.has_value(), c.journey);
    }
}

// Makes a certificate with just the three fields that the expected texts vary by; the rest keep
// their defaults. Such a certificate suits text lookups only, as it has no holder, figures or
// date.
TXTrainerCertificate certificate(const CertificateType &type, TXTrainerStage stage, EventType event = EventType::airPistol10m)
{
    TXTrainerCertificate c;
    c.certificateType = type;
    c.stage = stage;
    c.eventType = event;
    return c;
}

// Looks up the texts for kind, stage and event. The title names the stage just finished, while the
// next-stage text names the following one with its own streak and limit. An amateur air pistol
// completion therefore announces pro, with 5 sessions at ≥9.0.
TEST(CertificateKindsTest, TitlesNextStagesAndMessages)
{
    const CertificateKinds kinds = registeredKinds();
    struct Case
    {
        CertificateType type;
        TXTrainerStage stage;
        // Matters because the limits differ by event: the trainer's pro threshold is ≥9.0 for air
        // pistol but ≥10.0 for air rifle.
        EventType event;
        const char *title;
        const char *next; // nullptr: none
    };
    const Case cases[] = {
        {TXTrainerCertificates::kStageCompletion, TXTrainerStage::beginner, EventType::airPistol10m, "BEGINNER LEVEL COMPLETED",
         "AMATEUR LEVEL UNLOCKED!\n\nChallenge awaits: Amateur level requires 3 consecutive perfect sessions with "
         "threshold ≥8.0"},
        {TXTrainerCertificates::kStageCompletion, TXTrainerStage::amateur, EventType::airPistol10m, "AMATEUR LEVEL COMPLETED",
         "PRO LEVEL UNLOCKED!\n\nChallenge awaits: Pro level requires 5 consecutive perfect sessions with threshold "
         "≥9.0"},
        {TXTrainerCertificates::kStageCompletion, TXTrainerStage::pro, EventType::rapidFire25m, "PRO LEVEL COMPLETED",
         "CHAMPION LEVEL UNLOCKED!\n\nChallenge awaits: Champion level requires 10 consecutive perfect sessions with "
         "threshold ≥7.0"},
        {TXTrainerCertificates::kChampionUnlock, TXTrainerStage::champion, EventType::airPistol10m, "CHAMPION LEVEL UNLOCKED",
         "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive perfect Champion sessions to earn OLYMPIC SHOOTER status!"},
        {TXTrainerCertificates::kOlympicCompletion, TXTrainerStage::champion, EventType::airPistol10m, "OLYMPIC SHOOTER CERTIFIED", nullptr},
        {TXTrainerCertificates::kChampionProgress, TXTrainerStage::champion, EventType::airPistol10m, "CHAMPION SESSION PERFECT",
         "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive perfect Champion sessions to earn OLYMPIC SHOOTER status!"},
        {TXTrainerCertificates::kChampionFailed, TXTrainerStage::champion, EventType::airPistol10m, "CHAMPION SESSION COMPLETE",
         "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive perfect Champion sessions to earn OLYMPIC SHOOTER status!"},
        {TXTrainerCertificates::kReplayPractice, TXTrainerStage::amateur, EventType::airRifle10m, "AMATEUR PRACTICE SESSION",
         "PRO LEVEL UNLOCKED!\n\nChallenge awaits: Pro level requires 5 consecutive perfect sessions with threshold "
         "≥10.0"},
        {CatchMeCertificates::kStageCompletion, TXTrainerStage::amateur, EventType::airPistol10m, "REDIZ ID: AMATEUR COMPLETED",
         "PRO LEVEL UNLOCKED!\n\nChallenge awaits: Pro level requires 5 consecutive wins with target score ~560±5"},
        {CatchMeCertificates::kStageCompletion, TXTrainerStage::beginner, EventType::freePistol50m, "REDIZ ID: BEGINNER COMPLETED",
         "AMATEUR LEVEL UNLOCKED!\n\nChallenge awaits: Amateur level requires 3 consecutive wins with target score "
         "~470±5"},
        {CatchMeCertificates::kChampionUnlock, TXTrainerStage::champion, EventType::airRifle10m, "REDIZ ID: CHAMPION UNLOCKED",
         "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive Champion recovery wins to earn OLYMPIC RECOVERY MASTER "
         "status!"},
        {CatchMeCertificates::kOlympicCompletion, TXTrainerStage::champion, EventType::airRifle10m,
         "REDIZ ID: OLYMPIC RECOVERY MASTER", nullptr},
        {TXSpreadCertificates::kStageCompletion, TXTrainerStage::amateur, EventType::airRifle10m, "TX SPREAD: AMATEUR COMPLETED",
         "PRO LEVEL UNLOCKED!\n\nChallenge awaits: Pro level requires 5 consecutive wins with max spread ≤4mm"},
        {TXSpreadCertificates::kStageCompletion, TXTrainerStage::pro, EventType::airRifle10m, "TX SPREAD: PRO COMPLETED",
         "CHAMPION LEVEL UNLOCKED!\n\nChallenge awaits: Champion level requires 10 consecutive wins with max spread ≤2mm"},
        {TXSpreadCertificates::kStageCompletion, TXTrainerStage::beginner, EventType::airPistol10m, "TX SPREAD: BEGINNER COMPLETED",
         "AMATEUR LEVEL UNLOCKED!\n\nChallenge awaits: Amateur level requires 3 consecutive wins with max spread ≤45mm"},
        {TXSpreadCertificates::kChampionUnlock, TXTrainerStage::champion, EventType::airRifle10m, "TX SPREAD: CHAMPION UNLOCKED",
         "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive Champion grouping wins to earn OLYMPIC GROUPER status!"},
        {TXSpreadCertificates::kOlympicCompletion, TXTrainerStage::champion, EventType::airRifle10m,
         "TX SPREAD: OLYMPIC GROUPER CERTIFIED", nullptr},
    };
    for (const Case &c : cases) {
        const auto cert = certificate(c.type, c.stage, c.event);
        SCOPED_TRACE(textForm(c.type).toStdString());
        // The expected texts contain characters outside Latin-1, such as ≥ and ≤, so they have to
        // be decoded as UTF-8 to compare equal.
        EXPECT_EQ(kinds.title(cert), QString::fromUtf8(c.title));
        if (c.next)
            EXPECT_EQ(kinds.nextStageInfo(cert), QString::fromUtf8(c.next));
        else
            EXPECT_FALSE(kinds.nextStageInfo(cert));
        // The table holds no messages, so a row proves only that its kind has one; three exact
        // wordings are checked after the loop.
        EXPECT_FALSE(kinds.message(cert).isEmpty());
    }

    EXPECT_EQ(kinds.message(certificate(TXTrainerCertificates::kStageCompletion, TXTrainerStage::beginner)),
              QStringLiteral("Congratulations on mastering the fundamentals! You're ready for the next challenge!"));
    // A champion stage completion has no row in the table. Its message points to the Olympic goal
    // instead of a next level.
    EXPECT_EQ(kinds.message(certificate(TXTrainerCertificates::kStageCompletion, TXTrainerStage::champion)),
              QStringLiteral("You have reached the pinnacle! Now pursue Olympic greatness!"));
    EXPECT_EQ(kinds.message(certificate(TXSpreadCertificates::kOlympicCompletion, TXTrainerStage::champion)),
              QStringLiteral("EXTRAORDINARY! 10 consecutive Champion grouping wins! You are the OLYMPIC GROUPER!"));
}

TEST(CertificateKindsTest, EveryStoredNameIsRegisteredAndAnUnknownOneShowsAsAStageCompletion)
{
    const CertificateKinds kinds = registeredKinds();
    // These strings are written out instead of taken from the constants, so renaming a kind fails
    // here. Stored rows carry the name as text, and a changed name would no longer match rows
    // already saved.
    const char *const stored[] = {"stageCompletion",          "championUnlock",          "olympicCompletion",
                                  "championProgress",         "championFailed",          "replayPractice",
                                  "catchMeStageCompletion",   "catchMeChampionUnlock",   "catchMeOlympicCompletion",
                                  "txSpreadStageCompletion",  "txSpreadChampionUnlock",  "txSpreadOlympicCompletion"};
    // Asserted rather than expected, because the loop below indexes up to 11 and a shorter list
    // would be read past its end.
    ASSERT_EQ(kinds.kinds().size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(kinds.kinds()[i].type.name, QLatin1String(stored[i]));
        ASSERT_TRUE(kinds.find(CertificateType{QLatin1String(stored[i])})) << stored[i];
    }
    // Lookup by name is case-sensitive, and find() reports an unknown name as not found, whereas
    // of() below still gives a kind to show.
    EXPECT_FALSE(kinds.find(CertificateType{QStringLiteral("StageCompletion")}));

    // A stored row whose kind no programme registered (or that is not text) shows as a stage
    // completion of its stage.
    for (const QVariant &stored : {QVariant(QStringLiteral("goldMedal")), QVariant(qint64(3))}) {
        // Starts from a valid pro certificate and replaces only the kind in its map, so the stage
        // survives the round trip and the title can still say PRO.
        TXTrainerCertificate read = TXTrainerCertificates::stageCompletion(kIssuedTo, TXTrainerStage::pro, kAchieved);
        QVariantMap row = read.toMap();
        row.insert(QStringLiteral("certificateType"), stored);
        read = TXTrainerCertificate::fromMap(row);
        EXPECT_EQ(kinds.of(read.certificateType).type, TXTrainerCertificates::kStageCompletion);
        EXPECT_EQ(kinds.title(read), QStringLiteral("PRO LEVEL COMPLETED"));
        EXPECT_EQ(kinds.of(read.certificateType).icon, QStringLiteral("emojiEvents"));
    }

    // Without any registration a certificate shows no texts rather than failing.
    const CertificateKinds none;
    // The stage completion kind used as the fallback is itself absent from an empty registry, so
    // both texts come back empty and the next-stage text is unset.
    const auto stage = TXTrainerCertificates::stageCompletion(kIssuedTo, TXTrainerStage::pro, kAchieved);
    EXPECT_TRUE(none.title(stage).isEmpty());
    EXPECT_TRUE(none.message(stage).isEmpty());
    EXPECT_FALSE(none.nextStageInfo(stage));
}

} // namespace

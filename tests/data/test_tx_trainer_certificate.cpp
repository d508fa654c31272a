// The achievement certificate: its factories, its row and its texts.

#include "core/clock.h"
#include "data/record_format_error.h"
#include "data/tx_trainer_certificate.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Type = TXTrainerCertificateType;
using std::chrono::milliseconds;

const QDateTime kNow(QDate(2026, 3, 1), QTime(9, 0));
const CertificateHolder kHolder{QStringLiteral("p7"), EventType::airPistol10m, QStringLiteral("/photos/p7.png")};
const CertificateAttempt kAttempt{58, 60, 9.0, milliseconds(59900)};

JourneyDates journey()
{
    return {{TXTrainerStage::beginner, kNow.addDays(-30)},
            {TXTrainerStage::amateur, kNow.addDays(-20)},
            {TXTrainerStage::pro, std::nullopt},
            {TXTrainerStage::champion, kNow}};
}

TEST(TXTrainerCertificateTest, FactoriesFillEachKind)
{
    ScopedVirtualClock clock(kNow);
    const QString ms = QString::number(kNow.toMSecsSinceEpoch());
    struct Case
    {
        std::function<TXTrainerCertificate()> make;
        Type type;
        TXTrainerStage stage;
        const char *idPart;
        qint64 streak, totalShots, tarvex;
        double threshold;
        milliseconds duration;
        bool journey;
    };
    const Case cases[] = {
        {[] { return TXTrainerCertificate::stageCompletion(kHolder, TXTrainerStage::beginner, kAttempt); },
         Type::stageCompletion, TXTrainerStage::beginner, "beginner", 1, 60, 58, 9.0, milliseconds(59900), false},
        {[] { return TXTrainerCertificate::stageCompletion(kHolder, TXTrainerStage::amateur, kAttempt); },
         Type::stageCompletion, TXTrainerStage::amateur, "amateur", 3, 60, 58, 9.0, milliseconds(59900), false},
        {[] { return TXTrainerCertificate::championUnlock(kHolder, journey(), kAttempt); }, Type::championUnlock,
         TXTrainerStage::champion, "champion_unlock", 0, 60, 58, 9.0, milliseconds(59900), true},
        {[] { return TXTrainerCertificate::olympicCompletion(kHolder, journey(), 9.0); }, Type::olympicCompletion,
         TXTrainerStage::champion, "olympic", 10, 600, 600, 9.0, milliseconds(0), true},
        {[] { return TXTrainerCertificate::catchMeStageCompletion(kHolder, CatchMeStage::pro, kAttempt); },
         Type::catchMeStageCompletion, TXTrainerStage::pro, "catchme_pro", 5, 60, 58, 9.0, milliseconds(59900), false},
        {[] { return TXTrainerCertificate::catchMeChampionUnlock(kHolder, journey(), kAttempt); },
         Type::catchMeChampionUnlock, TXTrainerStage::champion, "catchme_champion_unlock", 0, 60, 58, 9.0,
         milliseconds(59900), true},
        {[] { return TXTrainerCertificate::catchMeOlympicCompletion(kHolder, journey(), 580); },
         Type::catchMeOlympicCompletion, TXTrainerStage::champion, "catchme_olympic", 10, 600, 600, 580, milliseconds(0),
         true},
        {[] { return TXTrainerCertificate::txSpreadStageCompletion(kHolder, TXSpreadStage::champion, kAttempt); },
         Type::txSpreadStageCompletion, TXTrainerStage::champion, "spread_champion", 10, 60, 58, 9.0, milliseconds(59900),
         false},
        {[] { return TXTrainerCertificate::txSpreadChampionUnlock(kHolder, journey(), kAttempt); },
         Type::txSpreadChampionUnlock, TXTrainerStage::champion, "spread_champion_unlock", 0, 60, 58, 9.0,
         milliseconds(59900), true},
        {[] { return TXTrainerCertificate::txSpreadOlympicCompletion(kHolder, journey(), 20); },
         Type::txSpreadOlympicCompletion, TXTrainerStage::champion, "spread_olympic", 10, 600, 600, 20, milliseconds(0),
         true},
    };
    for (const Case &c : cases) {
        const TXTrainerCertificate made = c.make();
        SCOPED_TRACE(made.id.toStdString());
        EXPECT_EQ(made.id, QStringLiteral("p7_airPistol10m_") + QLatin1String(c.idPart) + u'_' + ms);
        EXPECT_EQ(made.certificateType, c.type);
        EXPECT_EQ(made.stage, c.stage);
        EXPECT_EQ(made.currentStreak, c.streak);
        EXPECT_EQ(made.requiredStreak, c.streak);
        EXPECT_EQ(made.totalShots, c.totalShots);
        EXPECT_EQ(made.tarvex, c.tarvex);
        EXPECT_EQ(made.threshold, c.threshold);
        EXPECT_EQ(made.sessionDuration, c.duration);
        EXPECT_EQ(made.achievementDate, kNow);
        EXPECT_EQ(made.playerPhotoPath, kHolder.playerPhotoPath);
        EXPECT_EQ(made.journeyDates.has_value(), c.journey);
    }
}

TEST(TXTrainerCertificateTest, RowRoundTripsWithItsJourney)
{
    ScopedVirtualClock clock(kNow);
    const auto unlock = TXTrainerCertificate::championUnlock(kHolder, journey(), kAttempt);
    const QVariantMap row = unlock.toMap();
    EXPECT_EQ(row.size(), 14);
    EXPECT_EQ(row.value(QStringLiteral("certificateType")).toString(), QStringLiteral("championUnlock"));
    EXPECT_EQ(row.value(QStringLiteral("stage")).toString(), QStringLiteral("champion"));
    EXPECT_EQ(row.value(QStringLiteral("sessionDurationSeconds")).toLongLong(), 59);
    EXPECT_EQ(row.value(QStringLiteral("achievementDate")).toString(), QStringLiteral("2026-03-01T09:00:00.000"));
    EXPECT_EQ(row.value(QStringLiteral("journeyDates")).toString(),
              QStringLiteral(R"({"beginner":"2026-01-30T09:00:00.000","amateur":"2026-02-09T09:00:00.000",)"
                             R"("pro":"","champion":"2026-03-01T09:00:00.000"})"));
    const auto back = TXTrainerCertificate::fromMap(row);
    EXPECT_EQ(back.toMap(), row);
    EXPECT_EQ(back.journeyDates->value(TXTrainerStage::pro), std::nullopt);
    EXPECT_EQ(back.sessionDuration, milliseconds(59000));

    const auto stage = TXTrainerCertificate::stageCompletion({QStringLiteral("p7"), EventType::airRifle10m, std::nullopt},
                                                             TXTrainerStage::pro, kAttempt);
    const QVariantMap stageRow = stage.toMap();
    EXPECT_TRUE(stageRow.value(QStringLiteral("journeyDates")).isNull());
    EXPECT_TRUE(stageRow.value(QStringLiteral("playerPhotoPath")).isNull());
    EXPECT_EQ(TXTrainerCertificate::fromMap(stageRow).toMap(), stageRow);
    EXPECT_FALSE(TXTrainerCertificate::fromMap(stageRow).journeyDates);
}

TEST(TXTrainerCertificateTest, JourneyTextsReadLeniently)
{
    const QDateTime jan(QDate(2026, 1, 5), QTime(0, 0));
    struct Case
    {
        const char *text;
        int entries;
        std::optional<QDateTime> beginner;
    };
    const Case cases[] = {
        {"{}", 4, std::nullopt},
        {"not json", 0, std::nullopt},
        {"[\"2026-01-05\"]", 0, std::nullopt},
        {R"({"beginner":"2026-01-05"})", 4, jan},
        {R"({"beginner":" 2026-01-05T00:00:00.000 "})", 4, jan},
        {R"({"beginner":"2026-01-05 00:00:00"})", 4, jan},
        {R"({"beginner":""})", 4, std::nullopt},
        {R"({"beginner":"   "})", 4, std::nullopt},
        {R"({"beginner":"someday"})", 4, std::nullopt},
        {R"({"beginner":20260105})", 4, std::nullopt},
        {R"({"beginner":null,"other":"2026-01-05"})", 4, std::nullopt},
    };
    for (const Case &c : cases) {
        const JourneyDates read = TXTrainerCertificate::parseJourneyDates(QString::fromUtf8(c.text));
        EXPECT_EQ(read.size(), c.entries) << c.text;
        EXPECT_EQ(read.value(TXTrainerStage::beginner, std::nullopt), c.beginner) << c.text;
    }
    EXPECT_EQ(TXTrainerCertificate::encodeJourneyDates({}), QStringLiteral("{}"));
}

QVariantMap certificateRow()
{
    return {{QStringLiteral("id"), QStringLiteral("c1")},
            {QStringLiteral("playerId"), QStringLiteral("p7")},
            {QStringLiteral("eventType"), QStringLiteral("airRifle10m")},
            {QStringLiteral("certificateType"), QStringLiteral("txSpreadStageCompletion")},
            {QStringLiteral("stage"), QStringLiteral("amateur")},
            {QStringLiteral("currentStreak"), qint64(3)},
            {QStringLiteral("requiredStreak"), qint64(3)},
            {QStringLiteral("totalShots"), qint64(60)},
            {QStringLiteral("tarvex"), qint64(6)},
            {QStringLiteral("threshold"), 10.0},
            {QStringLiteral("sessionDurationSeconds"), qint64(3600)},
            {QStringLiteral("achievementDate"), QStringLiteral("2026-03-01T09:00:00.000")},
            {QStringLiteral("playerPhotoPath"), QVariant()},
            {QStringLiteral("journeyDates"), QVariant()}};
}

TEST(TXTrainerCertificateTest, RowsThatCannotBeReadFailAndUnknownNamesFallBack)
{
    struct Bad
    {
        const char *key;
        QVariant value;
    };
    const Bad bad[] = {{"id", QVariant()},
                       {"playerId", qint64(7)},
                       {"currentStreak", QVariant()},
                       {"requiredStreak", 3.0},
                       {"totalShots", QStringLiteral("60")},
                       {"tarvex", QVariant()},
                       {"threshold", QStringLiteral("10")},
                       {"threshold", QVariant()},
                       {"sessionDurationSeconds", 3600.5},
                       {"achievementDate", QStringLiteral("March 1st")},
                       {"achievementDate", QVariant()},
                       {"journeyDates", qint64(1)}};
    for (const Bad &b : bad) {
        QVariantMap row = certificateRow();
        row.insert(QLatin1String(b.key), b.value);
        EXPECT_THROW(TXTrainerCertificate::fromMap(row), RecordFormatError) << b.key << " " << b.value.toString().toStdString();
    }

    QVariantMap row = certificateRow();
    row.insert(QStringLiteral("threshold"), qint64(10)); // any number
    row.insert(QStringLiteral("eventType"), QStringLiteral("airRifle"));
    row.insert(QStringLiteral("certificateType"), QStringLiteral("goldMedal"));
    row.insert(QStringLiteral("stage"), QStringLiteral("elite"));
    row.insert(QStringLiteral("playerPhotoPath"), qint64(4));
    row.insert(QStringLiteral("journeyDates"), QStringLiteral("{not json"));
    const auto read = TXTrainerCertificate::fromMap(row);
    EXPECT_EQ(read.threshold, 10.0);
    EXPECT_EQ(read.eventType, EventType::airPistol10m);
    EXPECT_EQ(read.certificateType, Type::stageCompletion);
    EXPECT_EQ(read.stage, TXTrainerStage::beginner);
    EXPECT_FALSE(read.playerPhotoPath);
    ASSERT_TRUE(read.journeyDates);
    EXPECT_TRUE(read.journeyDates->isEmpty());
}

TXTrainerCertificate certificate(Type type, TXTrainerStage stage, EventType event = EventType::airPistol10m)
{
    TXTrainerCertificate c = TXTrainerCertificate::fromMap(certificateRow());
    c.certificateType = type;
    c.stage = stage;
    c.eventType = event;
    return c;
}

TEST(TXTrainerCertificateTest, TitlesNextStagesAndMessages)
{
    struct Case
    {
        Type type;
        TXTrainerStage stage;
        EventType event;
        const char *title;
        const char *next; // nullptr: none
    };
    const Case cases[] = {
        {Type::stageCompletion, TXTrainerStage::beginner, EventType::airPistol10m, "BEGINNER LEVEL COMPLETED",
         "AMATEUR LEVEL UNLOCKED!\n\nChallenge awaits: Amateur level requires 3 consecutive perfect sessions with "
         "threshold ≥8.0"},
        {Type::stageCompletion, TXTrainerStage::amateur, EventType::airPistol10m, "AMATEUR LEVEL COMPLETED",
         "PRO LEVEL UNLOCKED!\n\nChallenge awaits: Pro level requires 5 consecutive perfect sessions with threshold "
         "≥9.0"},
        {Type::stageCompletion, TXTrainerStage::pro, EventType::rapidFire25m, "PRO LEVEL COMPLETED",
         "CHAMPION LEVEL UNLOCKED!\n\nChallenge awaits: Champion level requires 10 consecutive perfect sessions with "
         "threshold ≥7.0"},
        {Type::championUnlock, TXTrainerStage::champion, EventType::airPistol10m, "CHAMPION LEVEL UNLOCKED",
         "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive perfect Champion sessions to earn OLYMPIC SHOOTER status!"},
        {Type::olympicCompletion, TXTrainerStage::champion, EventType::airPistol10m, "OLYMPIC SHOOTER CERTIFIED", nullptr},
        {Type::championProgress, TXTrainerStage::champion, EventType::airPistol10m, "CHAMPION SESSION PERFECT",
         "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive perfect Champion sessions to earn OLYMPIC SHOOTER status!"},
        {Type::championFailed, TXTrainerStage::champion, EventType::airPistol10m, "CHAMPION SESSION COMPLETE",
         "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive perfect Champion sessions to earn OLYMPIC SHOOTER status!"},
        {Type::replayPractice, TXTrainerStage::amateur, EventType::airRifle10m, "AMATEUR PRACTICE SESSION",
         "PRO LEVEL UNLOCKED!\n\nChallenge awaits: Pro level requires 5 consecutive perfect sessions with threshold "
         "≥10.0"},
        {Type::catchMeStageCompletion, TXTrainerStage::amateur, EventType::airPistol10m, "REDIZ ID: AMATEUR COMPLETED",
         "PRO LEVEL UNLOCKED!\n\nChallenge awaits: Pro level requires 5 consecutive wins with target score ~560±5"},
        {Type::catchMeStageCompletion, TXTrainerStage::beginner, EventType::freePistol50m, "REDIZ ID: BEGINNER COMPLETED",
         "AMATEUR LEVEL UNLOCKED!\n\nChallenge awaits: Amateur level requires 3 consecutive wins with target score "
         "~470±5"},
        {Type::catchMeChampionUnlock, TXTrainerStage::champion, EventType::airRifle10m, "REDIZ ID: CHAMPION UNLOCKED",
         "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive Champion recovery wins to earn OLYMPIC RECOVERY MASTER "
         "status!"},
        {Type::catchMeOlympicCompletion, TXTrainerStage::champion, EventType::airRifle10m,
         "REDIZ ID: OLYMPIC RECOVERY MASTER", nullptr},
        {Type::txSpreadStageCompletion, TXTrainerStage::amateur, EventType::airRifle10m, "TX SPREAD: AMATEUR COMPLETED",
         "PRO LEVEL UNLOCKED!\n\nChallenge awaits: Pro level requires 5 consecutive wins with max spread ≤4mm"},
        {Type::txSpreadStageCompletion, TXTrainerStage::pro, EventType::airRifle10m, "TX SPREAD: PRO COMPLETED",
         "CHAMPION LEVEL UNLOCKED!\n\nChallenge awaits: Champion level requires 10 consecutive wins with max spread ≤2mm"},
        {Type::txSpreadStageCompletion, TXTrainerStage::beginner, EventType::airPistol10m, "TX SPREAD: BEGINNER COMPLETED",
         "AMATEUR LEVEL UNLOCKED!\n\nChallenge awaits: Amateur level requires 3 consecutive wins with max spread ≤45mm"},
        {Type::txSpreadChampionUnlock, TXTrainerStage::champion, EventType::airRifle10m, "TX SPREAD: CHAMPION UNLOCKED",
         "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive Champion grouping wins to earn OLYMPIC GROUPER status!"},
        {Type::txSpreadOlympicCompletion, TXTrainerStage::champion, EventType::airRifle10m,
         "TX SPREAD: OLYMPIC GROUPER CERTIFIED", nullptr},
    };
    for (const Case &c : cases) {
        const auto cert = certificate(c.type, c.stage, c.event);
        SCOPED_TRACE(textForm(c.type).toStdString());
        EXPECT_EQ(cert.getTitle(), QString::fromUtf8(c.title));
        if (c.next)
            EXPECT_EQ(cert.getNextStageInfo(), QString::fromUtf8(c.next));
        else
            EXPECT_FALSE(cert.getNextStageInfo());
        EXPECT_FALSE(cert.getMotivationalMessage().isEmpty());
    }

    EXPECT_EQ(certificate(Type::stageCompletion, TXTrainerStage::beginner).getMotivationalMessage(),
              QStringLiteral("Congratulations on mastering the fundamentals! You're ready for the next challenge!"));
    EXPECT_EQ(certificate(Type::stageCompletion, TXTrainerStage::champion).getMotivationalMessage(),
              QStringLiteral("You have reached the pinnacle! Now pursue Olympic greatness!"));
    EXPECT_EQ(certificate(Type::txSpreadOlympicCompletion, TXTrainerStage::champion).getMotivationalMessage(),
              QStringLiteral("EXTRAORDINARY! 10 consecutive Champion grouping wins! You are the OLYMPIC GROUPER!"));
}

TEST(TXTrainerCertificateTest, KindNamesAndTextForm)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(certificateTypeFromName(valueName(Type(i))), Type(i));
    EXPECT_EQ(textForm(Type::catchMeOlympicCompletion), QStringLiteral("TXTrainerCertificateType.catchMeOlympicCompletion"));
    EXPECT_FALSE(certificateTypeFromName(u"StageCompletion"));

    ScopedVirtualClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7, 42)));
    const auto beginner = TXTrainerCertificate::stageCompletion(kHolder, TXTrainerStage::beginner, kAttempt);
    EXPECT_EQ(beginner.toString(), QStringLiteral("TXTrainerCertificate(type: TXTrainerCertificateType.stageCompletion, "
                                                  "stage: Beginner, streak: 1/1, date: 2026-03-01 09:05:07.042)"));
    const JourneyDates spread = journeyDatesOf(StageDates<TXSpreadStage>{{TXSpreadStage::pro, kNow}});
    EXPECT_EQ(spread, (JourneyDates{{TXTrainerStage::pro, kNow}}));
}

} // namespace

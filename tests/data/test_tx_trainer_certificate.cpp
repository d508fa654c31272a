// The achievement certificate record: the factories' shapes, its row and its text form. The
// programmes' kinds and their texts: tests/programmes/test_certificate_kinds.cpp.

#include "core/clock.h"
#include "data/record_format_error.h"
#include "programmes/tx_spread/tx_spread_records.h"
#include "data/tx_trainer_certificate.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using std::chrono::milliseconds;

const QDateTime kNow(QDate(2026, 3, 1), QTime(9, 0));
const CertificateHolder kHolder{QStringLiteral("p7"), EventType::airPistol10m, QStringLiteral("/photos/p7.png")};
// The duration is 100 ms short of a minute, to show how the row handles a part of a second.
const CertificateAttempt kAttempt{58, 60, 9.0, milliseconds(59900)};

// The pro stage is present but has no date, which is a different thing from a stage missing from
// the map.
JourneyDates journey()
{
    return {{TXTrainerStage::beginner, kNow.addDays(-30)},
            {TXTrainerStage::amateur, kNow.addDays(-20)},
            {TXTrainerStage::pro, std::nullopt},
            {TXTrainerStage::champion, kNow}};
}

TEST(TXTrainerCertificateTest, RowRoundTripsWithItsJourney)
{
    // The factories take no achievement date, so the virtual clock has to be in place before they
    // are called for the date to be predictable.
    ScopedVirtualClock clock(kNow);
    const auto unlock = TXTrainerCertificate::ofUnlock(kHolder, CertificateType{QStringLiteral("championUnlock")},
                                                       QStringLiteral("champion_unlock"), journey(), kAttempt);
    const QVariantMap row = unlock.toMap();
    // The same fourteen columns are spelled out in certificateRow() below.
    EXPECT_EQ(row.size(), 14);
    EXPECT_EQ(row.value(QStringLiteral("certificateType")).toString(), QStringLiteral("championUnlock"));
    // ofUnlock is given no stage; its certificate carries champion.
    EXPECT_EQ(row.value(QStringLiteral("stage")).toString(), QStringLiteral("champion"));
    // 59900 ms is cut down to 59 whole seconds, not rounded to 60.
    EXPECT_EQ(row.value(QStringLiteral("sessionDurationSeconds")).toLongLong(), 59);
    EXPECT_EQ(row.value(QStringLiteral("achievementDate")).toString(), QStringLiteral("2026-03-01T09:00:00.000"));
    // The journey is one JSON text in stage order, and a stage without a date is written as an
    // empty string.
    EXPECT_EQ(row.value(QStringLiteral("journeyDates")).toString(),
              QStringLiteral(R"({"beginner":"2026-01-30T09:00:00.000","amateur":"2026-02-09T09:00:00.000",)"
                             R"("pro":"","champion":"2026-03-01T09:00:00.000"})"));
    const auto back = TXTrainerCertificate::fromMap(row);
    // The rows are compared, not the records: the row has already dropped the 900 ms, so the
    // record read back holds 59000 ms and differs from the first one.
    EXPECT_EQ(back.toMap(), row);
    EXPECT_EQ(back.journeyDates->value(TXTrainerStage::pro), std::nullopt);
    EXPECT_EQ(back.sessionDuration, milliseconds(59000));

    // A stage certificate has no journey, and this holder has no photo. Both columns must be null
    // in the row and come back as absent, not as an empty text or an empty map.
    const auto stage = TXTrainerCertificate::ofStage({QStringLiteral("p7"), EventType::airRifle10m, std::nullopt},
                                                     CertificateType{QStringLiteral("stageCompletion")}, QString(),
                                                     TXTrainerStage::pro, kAttempt);
    const QVariantMap stageRow = stage.toMap();
    EXPECT_TRUE(stageRow.value(QStringLiteral("journeyDates")).isNull());
    EXPECT_TRUE(stageRow.value(QStringLiteral("playerPhotoPath")).isNull());
    EXPECT_EQ(TXTrainerCertificate::fromMap(stageRow).toMap(), stageRow);
    EXPECT_FALSE(TXTrainerCertificate::fromMap(stageRow).journeyDates);
}

// Any JSON object yields one entry for each of the four stages, dated or not; text that is no JSON
// object yields an empty map. A date that cannot be read leaves its stage undated, and an unknown
// key adds nothing. None of these texts throws.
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
        // A missing entry and an undated one both compare as nullopt here, so the entry count
        // above is what tells them apart.
        EXPECT_EQ(read.value(TXTrainerStage::beginner, std::nullopt), c.beginner) << c.text;
    }
    // Not an exact inverse: an empty map is written as {}, which reads back as four undated
    // stages.
    EXPECT_EQ(TXTrainerCertificate::encodeJourneyDates({}), QStringLiteral("{}"));
}

// A row that reads without error, used as the base for the failing cases. Value types matter as
// much as values: whole numbers are qint64, the threshold is a double, and the two optional
// columns are null.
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

// Two kinds of columns: a wrong type or an unreadable date in a required one throws, while an
// unknown name or an odd photo path falls back to a default.
TEST(TXTrainerCertificateTest, RowsThatCannotBeReadFailAndUnknownNamesFallBack)
{
    struct Bad
    {
        const char *key;
        QVariant value;
    };
    // Integer columns take no double, not even the whole 3.0, and numeric text such as "60" is not
    // converted. A journey may be null or text, but not a number.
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
        // insert() replaces the value under an existing key, so each row differs from the good one
        // in a single column and the throw can only come from that.
        row.insert(QLatin1String(b.key), b.value);
        EXPECT_THROW(TXTrainerCertificate::fromMap(row), RecordFormatError) << b.key << " " << b.value.toString().toStdString();
    }

    QVariantMap row = certificateRow();
    row.insert(QStringLiteral("threshold"), qint64(10)); // any number
    // The base row says airRifle10m and amateur, so the fallbacks to airPistol10m and beginner
    // below cannot be mistaken for values left over from it.
    row.insert(QStringLiteral("eventType"), QStringLiteral("airRifle"));
    row.insert(QStringLiteral("certificateType"), QStringLiteral("goldMedal"));
    row.insert(QStringLiteral("stage"), QStringLiteral("elite"));
    row.insert(QStringLiteral("playerPhotoPath"), qint64(4));
    row.insert(QStringLiteral("journeyDates"), QStringLiteral("{not json"));
    const auto read = TXTrainerCertificate::fromMap(row);
    EXPECT_EQ(read.threshold, 10.0);
    EXPECT_EQ(read.eventType, EventType::airPistol10m);
    EXPECT_EQ(read.certificateType.name, QStringLiteral("goldMedal")) << "kept as read; it shows as its fallback kind";
    EXPECT_EQ(read.stage, TXTrainerStage::beginner);
    EXPECT_FALSE(read.playerPhotoPath);
    // Unreadable journey text gives a journey that is present but empty, whereas a null column
    // gives none at all.
    ASSERT_TRUE(read.journeyDates);
    EXPECT_TRUE(read.journeyDates->isEmpty());
}

TEST(TXTrainerCertificateTest, TextForm)
{
    EXPECT_EQ(textForm(CertificateType{QStringLiteral("catchMeOlympicCompletion")}),
              QStringLiteral("TXTrainerCertificateType.catchMeOlympicCompletion"));

    // Single-digit parts and 42 ms show the zero padding in the text form: 09:05:07.042.
    ScopedVirtualClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7, 42)));
    const auto beginner = TXTrainerCertificate::ofStage(kHolder, CertificateType{QStringLiteral("stageCompletion")},
                                                        QString(), TXTrainerStage::beginner, kAttempt);
    // The text form puts a space between date and time where the row has a T, and a stage
    // certificate counts as a streak of 1 out of 1.
    EXPECT_EQ(beginner.toString(), QStringLiteral("TXTrainerCertificate(type: TXTrainerCertificateType.stageCompletion, "
                                                  "stage: Beginner, streak: 1/1, date: 2026-03-01 09:05:07.042)"));
    // Dates kept under another programme's stages are carried over to the certificate's own. Only
    // the given stages appear: one entry here, not four as when a text is parsed.
    const JourneyDates spread = journeyDatesOf(StageDates<TXSpreadStage>{{TXSpreadStage::pro, kNow}});
    EXPECT_EQ(spread, (JourneyDates{{TXTrainerStage::pro, kNow}}));
}

} // namespace

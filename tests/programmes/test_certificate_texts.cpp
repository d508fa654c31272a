// What the ZA Rezoruvevi screen and the certificate card say of a player's records, and how a
// certificate's photo is read.

#include "programmes/shared/certificate_photo.h"
#include "programmes/shared/stage_colors.h"
#include "programmes/shared/certificate_screen_state.h"
#include "programmes/tx_trainer/tx_trainer_certificates.h"
#include "programmes/tx_trainer/tx_trainer_screen_texts.h"
#include "scoring_screen/certificate_kinds.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace TXTrainerScreenTexts;

// A fixed "now" handed to every call that needs one, so no expected text depends on the day the
// tests run. The hour matters too: 20 hours before 09:00 is already the previous calendar day.
const QDateTime kNow(QDate(2025, 3, 20), QTime(9, 0));

// The first row separates elapsed time from calendar days. Twenty hours back crosses midnight yet
// holds no full 24-hour period, so the text stays "Today"; comparing dates would give "Yesterday".
TEST(TXTrainerScreenTextsTest, AgeOfABestStreakCountsWhole24HourPeriods)
{
    struct Case
    {
        QDateTime when;
        const char *text;
    };
    // The larger units round down. 13 days hold one full week, although 13 / 7 is nearer to 2, and
    // only the 14th day makes it two.
    const Case cases[] = {
        {kNow.addSecs(-20 * 3600), "Today"}, // 13:00 on the day before
        {kNow.addDays(-1), "Yesterday"},
        {kNow.addDays(-6), "6 days ago"},
        {kNow.addDays(-13), "1 week ago"},
        {kNow.addDays(-14), "2 weeks ago"},
        {kNow.addDays(-45), "1 month ago"},
        {kNow.addDays(-60), "2 months ago"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(age(c.when, kNow), QString::fromUtf8(c.text)) << c.when.toString(Qt::ISODate).toStdString();
}

TEST(TXTrainerScreenTextsTest, PersonalBestMotivationAndOlympicProgress)
{
    EXPECT_EQ(bestStreakMotivation(4, 4), QStringLiteral("🔥 You're at your personal best!"));
    // The order of the rules shows here. With a best of 4 and a current streak of 3 the gap is one
    // win, and that message must come before the "approaching" one, since 3 is also above 70% of 4
    // (2.8).
    EXPECT_EQ(bestStreakMotivation(4, 3), QStringLiteral("💪 One win away from tying your record!"));
    // For a best of 10 the "approaching" band begins above 7.0, so 8 is inside it; the next case
    // sits exactly on the limit and gets no message.
    EXPECT_EQ(bestStreakMotivation(10, 8), QStringLiteral("🎯 Approaching your personal best!"));
    EXPECT_EQ(bestStreakMotivation(10, 7), std::nullopt) << "7 is not above 7.0";

    const OlympicProgress none = olympicProgress(0);
    EXPECT_FALSE(none.reached);
    EXPECT_EQ(none.title, QStringLiteral("Olympic Level Progress"));
    EXPECT_EQ(none.count, QStringLiteral("0/10"));
    EXPECT_EQ(none.value, 0.0);
    EXPECT_EQ(none.line, QStringLiteral("10 more consecutive wins needed for Olympic Level"));
    const OlympicProgress past = olympicProgress(13);
    EXPECT_TRUE(past.reached);
    EXPECT_EQ(past.title, QStringLiteral("🏆 OLYMPIC LEVEL UNLOCKED!"));
    EXPECT_EQ(past.count, QStringLiteral("13/10")) << "the streak itself, not capped";
    // The bar's fraction stops at full although 13 / 10 is 1.3; only the count text shows the
    // surplus.
    EXPECT_EQ(past.value, 1.0);

    EXPECT_EQ(certificateCount(1), QStringLiteral("1 Certificate"));
    EXPECT_EQ(certificateCount(3), QStringLiteral("3 Certificates"));
}

TEST(TXTrainerScreenTextsTest, StageCardsFollowTheProgressAndTheEvent)
{
    // The player built here stands at pro with a streak of 2 and a best of 3, so one record gives
    // a passed, a current and a locked stage to compare.
    TXTrainerProgress progress = TXTrainerProgress::newPlayer(EventType::airPistol10m, QStringLiteral("p1"));
    TXTrainerProgressChanges changes;
    changes.currentStage = TXTrainerStage::pro;
    changes.currentStreak = 2;
    // Each per-stage map starts as a copy of the player's own, which keeps the entries not touched
    // here. Beginner gets no date in this test, yet its card must come out unlocked.
    StageDates<TXTrainerStage> unlocked = progress.stageUnlockedAt;
    unlocked[TXTrainerStage::amateur] = kNow.addDays(-30);
    unlocked[TXTrainerStage::pro] = kNow.addDays(-3);
    changes.stageUnlockedAt = unlocked;
    StageCounts<TXTrainerStage> best = progress.bestStreakPerStage;
    best[TXTrainerStage::pro] = 3;
    changes.bestStreakPerStage = best;
    StageDates<TXTrainerStage> bestDates = progress.bestStreakAchievedAt;
    bestDates[TXTrainerStage::pro] = kNow.addDays(-2);
    changes.bestStreakAchievedAt = bestDates;
    progress = progress.copyWith(changes);

    // A stage below the current one stays unlocked but must not borrow the running streak, which
    // belongs to pro.
    const StageCard passed = stageCard(TXTrainerStage::beginner, progress, EventType::airPistol10m, kNow);
    EXPECT_TRUE(passed.unlocked);
    EXPECT_FALSE(passed.current);
    EXPECT_TRUE(passed.progressLine.isEmpty());
    EXPECT_FALSE(passed.personalBest);
    EXPECT_EQ(passed.requirement, QStringLiteral("Every shot ≥7.0"));

    const StageCard pro = stageCard(TXTrainerStage::pro, progress, EventType::airPistol10m, kNow);
    EXPECT_TRUE(pro.current);
    EXPECT_EQ(pro.requirement, QStringLiteral("Every shot ≥9.0"));
    EXPECT_EQ(pro.progressLine, QStringLiteral("Progress: 2/5 wins"));
    // Has to be an ASSERT: the lines after it dereference the optional, which is undefined
    // behaviour when it is empty.
    ASSERT_TRUE(pro.personalBest);
    EXPECT_EQ(pro.personalBest->figure, QStringLiteral("Personal Best: 3/5 wins"));
    EXPECT_EQ(pro.personalBest->age, QStringLiteral("2 days ago"));
    // Best 3 less current 2 leaves one win, the same wording bestStreakMotivation gives for 4 and
    // 3.
    EXPECT_EQ(pro.personalBest->motivation, QStringLiteral("💪 One win away from tying your record!"));

    // A locked stage loses its own colour but still states what it demands, so the criteria are
    // filled in regardless of the lock.
    const StageCard champion = stageCard(TXTrainerStage::champion, progress, EventType::airPistol10m, kNow);
    EXPECT_FALSE(champion.unlocked);
    EXPECT_EQ(champion.color, lockedStageColor());
    EXPECT_TRUE(champion.dualCriteria);
    // The event sets both the limits and their form: whole numbers for the pistol champion, one
    // decimal for the rifle below.
    EXPECT_EQ(champion.perShotCriterion, QStringLiteral("Every shot ≥9"));
    EXPECT_EQ(champion.totalCriterion, QStringLiteral("Total score ≥585"));
    EXPECT_FALSE(champion.olympic) << "only on the current champion stage";
    const StageCard rifle = stageCard(TXTrainerStage::champion, progress, EventType::airRifle10m, kNow);
    EXPECT_EQ(rifle.perShotCriterion, QStringLiteral("Every shot ≥10.0"));
    EXPECT_EQ(rifle.totalCriterion, QStringLiteral("Total score ≥632.0"));

    // Without progress every stage is locked.
    EXPECT_FALSE(stageCard(TXTrainerStage::beginner, std::nullopt, EventType::airPistol10m, kNow).unlocked);
}

// Builds a beginner certificate whose photo path is the one thing that varies. The path stays
// optional all the way, because null and empty mean different things on the card.
TXTrainerCertificate certificateWith(const std::optional<QString> &photo)
{
    const CertificateHolder holder{QStringLiteral("p1"), EventType::airPistol10m, photo};
    const CertificateAttempt attempt{60, 60, 7.0, std::chrono::seconds(1800)};
    return TXTrainerCertificates::stageCompletion(holder, TXTrainerStage::beginner, attempt);
}

TEST(CertificateCardTextsTest, FiguresDatesJourneyAndShareText)
{
    TXTrainerCertificate certificate = certificateWith(std::nullopt);
    // Overwritten so that the date texts below are fixed.
    certificate.achievementDate = QDateTime(QDate(2025, 3, 5), QTime(14, 30));
    EXPECT_EQ(CertificateCardTexts::streak(certificate), QStringLiteral("1/1"));
    EXPECT_EQ(CertificateCardTexts::accuracy(certificate), QStringLiteral("100.0%"));
    EXPECT_EQ(CertificateCardTexts::threshold(certificate), QStringLiteral("≥7.0"));
    EXPECT_EQ(CertificateCardTexts::achievedOn(certificate), QStringLiteral("Achieved on March 5, 2025"));
    CertificateKinds kinds;
    // Must run before the title is asked for, as the share text's heading comes from the
    // registered kinds.
    TXTrainerCertificates::registerKinds(kinds);
    EXPECT_EQ(CertificateCardTexts::shareText(certificate, kinds.title(certificate)),
              QStringLiteral("🏆 BEGINNER LEVEL COMPLETED\n\n10m Air Pistol\nAchieved: 2025-03-05\n\nGenerated with Tarvex ZA Rezoruvevi Academy"));
    EXPECT_TRUE(CertificateCardTexts::journey(certificate).isEmpty()) << "a stage certificate has no journey";

    // Accuracy is worked out from the certificate's present fields at each call: 6 of 60 is 10.0%.
    certificate.tarvex = 6;
    certificate.totalShots = 60;
    EXPECT_EQ(CertificateCardTexts::accuracy(certificate), QStringLiteral("10.0%"));
    // Zero shots must give 0.0% and not a division by zero.
    certificate.totalShots = 0;
    EXPECT_EQ(CertificateCardTexts::accuracy(certificate), QStringLiteral("0.0%"));

    JourneyDates journey;
    journey[TXTrainerStage::beginner] = QDateTime(QDate(2025, 1, 2), QTime(10, 0));
    journey[TXTrainerStage::amateur] = QDateTime(QDate(2025, 2, 3), QTime(10, 0));
    // A stage without a date yields no row, so three entries become two rows.
    journey[TXTrainerStage::pro] = std::nullopt;
    certificate.journeyDates = journey;
    const QVariantList rows = CertificateCardTexts::journey(certificate);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Beginner"));
    EXPECT_EQ(rows[1].toMap().value(QStringLiteral("date")).toString(), QStringLiteral("Feb 3, 2025"));
}

TEST(CertificateCardTextsTest, ANullPhotoPathShowsNoPhotoAndAnEmptyOneThePlaceholder)
{
    struct Case
    {
        std::optional<QString> path;
        bool shown;
        bool hasSource;
    };
    // QString() here is a null string inside a filled optional, so has_value() is true and a photo
    // area is shown, with no source to load.
    const Case cases[] = {{std::nullopt, false, false}, {QString(), true, false}, {QStringLiteral("/x/p.jpg"), true, true}};
    for (const Case &c : cases) {
        const TXTrainerCertificate certificate = certificateWith(c.path);
        EXPECT_EQ(certificate.playerPhotoPath.has_value(), c.shown);
        EXPECT_EQ(!CertificatePhoto::source(certificate.playerPhotoPath.value_or(QString())).isEmpty(), c.hasSource);
    }
}

TEST(CertificatePhotoTest, OnlyASmallRegularFileIsRead)
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(photo));
    EXPECT_EQ(CertificatePhoto::load(photo).size(), QSize(40, 30));

    // The name ends in .png, so the suffix cannot decide; the file's type has to be checked before
    // opening. If that check were lost, this test would hang instead of failing.
    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(CertificatePhoto::load(fifo).isNull()) << "a FIFO is never opened (it would block)";

    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_TRUE(file.resize(CertificatePhoto::kMaxBytes + 1));
    file.close();
    EXPECT_TRUE(CertificatePhoto::load(huge).isNull());

    // Unusable paths give a null image, which callers can test with isNull().
    EXPECT_TRUE(CertificatePhoto::load(dir.path()).isNull()) << "a folder";
    EXPECT_TRUE(CertificatePhoto::load(QString()).isNull());
}

} // namespace

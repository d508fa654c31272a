// The ZA Rezoruvevi screen and the certificate screen against a real database, in a real window
// at a phone's, a desktop's and a TV's size, worked from the keyboard; a certificate shared
// through a recording share facility and its picture read back. With TARVEX_SCREENSHOT_DIR set,
// each screen is saved as a picture.

#include "programme_database_test.h"

#include "programmes/shared/certificate_screen_state.h"
#include "programmes/shared/certificate_sharing.h"
#include "programmes/tx_trainer/tx_trainer_screen_state.h"
#include "programmes/tx_trainer/tx_trainer_service.h"
#include "quick_view_support.h"
#include "scoring_screen/scoring_screen_launch.h"
#include "ui/theme_service.h"

#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ProgrammesPlugin)

namespace {

using namespace quick_view;

const QByteArray kHost = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Programmes
ApplicationWindow {
    id: window
    property TXTrainerScreenState trainer: null
    property CertificateScreenState certificate: null
    visible: true
    color: "black"
    Binding { target: Responsive; property: "windowWidth"; value: window.width }
    Binding { target: Responsive; property: "windowHeight"; value: window.height }
    Loader {
        anchors.fill: parent
        active: window.trainer !== null && window.certificate === null
        sourceComponent: TXTrainerScreen { trainer: window.trainer }
    }
    Loader {
        anchors.fill: parent
        active: window.certificate !== null
        sourceComponent: CertificateScreen { certificate: window.certificate }
    }
}
)";

// Records what is handed to it; the share completes at once.
class RecordingShareSheet final : public ShareSheet
{
public:
    QCoro::Task<> share(ShareContent content) override
    {
        shared << content;
        co_return;
    }
    QList<ShareContent> shared;
};

class CertificateScreensTest : public ProgrammeDatabaseTest
{
protected:
    void SetUp() override
    {
        ProgrammeDatabaseTest::SetUp();
        theme = std::make_unique<ThemeService>(nullptr);
        ThemeService::setInstance(theme.get());
        service = std::make_unique<TXTrainerService>(db->programmes());
        sharing = std::make_unique<CertificateSharing>(sheet, [this] { return folder.path(); });
        player.id = QStringLiteral("p1");
        player.name = QStringLiteral("A");
        player.eventType = EventType::airPistol10m;
        player.isAirPistol = true;
    }
    void TearDown() override
    {
        smoke.reset();
        certificate.reset();
        trainer.reset();
        service.reset();
        ThemeService::setInstance(nullptr);
        theme.reset();
        ProgrammeDatabaseTest::TearDown();
    }

    // A pro shooter of 10 m air pistol with a streak of 2 (best 3) and three certificates, one of
    // them with a photo and the journey.
    void seedProgress()
    {
        ASSERT_TRUE(runTask(service->initializeForPlayer(QStringLiteral("p1"), EventType::airPistol10m)));
        TXTrainerProgress progress = *service->progress();
        const QDateTime now = clock->now();
        TXTrainerProgressChanges changes;
        changes.currentStage = TXTrainerStage::pro;
        changes.currentStreak = 2;
        StageDates<TXTrainerStage> unlocked = progress.stageUnlockedAt;
        unlocked[TXTrainerStage::amateur] = now.addDays(-20);
        unlocked[TXTrainerStage::pro] = now.addDays(-5);
        changes.stageUnlockedAt = unlocked;
        StageCounts<TXTrainerStage> best = progress.bestStreakPerStage;
        best[TXTrainerStage::pro] = 3;
        changes.bestStreakPerStage = best;
        StageDates<TXTrainerStage> bestDates = progress.bestStreakAchievedAt;
        bestDates[TXTrainerStage::pro] = now.addDays(-14);
        changes.bestStreakAchievedAt = bestDates;
        progress = progress.copyWith(changes);
        runTask(db->updateTXTrainerProgress(progress));

        QImage photo(120, 120, QImage::Format_RGB32);
        photo.fill(QColor(0x33, 0x66, 0x99));
        const QString photoPath = folder.filePath(QStringLiteral("photo.png"));
        ASSERT_TRUE(photo.save(photoPath));
        const CertificateAttempt attempt{60, 60, 7.0, std::chrono::seconds(1500)};
        runTask(db->insertTXTrainerCertificate(TXTrainerCertificate::stageCompletion(
            {QStringLiteral("p1"), EventType::airPistol10m, std::nullopt}, TXTrainerStage::beginner, attempt)));
        clock->advance(1000);
        runTask(db->insertTXTrainerCertificate(TXTrainerCertificate::txSpreadStageCompletion(
            {QStringLiteral("p1"), EventType::airPistol10m, QString()}, TXSpreadStage::beginner, {6, 60, 45.0, {}})));
        clock->advance(1000);
        runTask(db->insertTXTrainerCertificate(TXTrainerCertificate::stageCompletion(
            {QStringLiteral("p1"), EventType::airPistol10m, photoPath}, TXTrainerStage::amateur, {60, 60, 8.0, {}})));
    }

    void show(QSize size)
    {
        smoke = std::make_unique<QmlSmoke>();
        root = smoke->loadData(kHost, size);
        ASSERT_TRUE(root) << smoke->problems().join(QLatin1Char('\n')).toStdString();
        trainer = std::make_unique<TXTrainerScreenState>(*service, *sharing, player);
        runTask(trainer->loaded());
        root->setProperty("trainer", QVariant::fromValue(trainer.get()));
        ASSERT_TRUE(waitUntil([&] { return findShown(*smoke, QStringLiteral("txTrainerScreen")) != nullptr; }));
        ASSERT_TRUE(smoke->nextFrame());
        smoke->settle(1200); // the entry movement
    }

    void showCertificate(int index)
    {
        // The page lets go of the one shown before it goes.
        root->setProperty("certificate", QVariant::fromValue<CertificateScreenState *>(nullptr));
        certificate.reset(trainer->createCertificateState(root, index));
        ASSERT_TRUE(certificate);
        certificate->setParent(nullptr);
        root->setProperty("certificate", QVariant::fromValue(certificate.get()));
        ASSERT_TRUE(waitUntil([&] { return findShown(*smoke, QStringLiteral("certificateScreen")) != nullptr; }));
        ASSERT_TRUE(smoke->nextFrame());
        smoke->settle(300); // the photo arrives off the UI thread
    }

    QString shownText(const QString &name) { return findShown(*smoke, name) ? findShown(*smoke, name)->property("text").toString() : QString(); }

    QTemporaryDir folder;
    RecordingShareSheet sheet;
    std::unique_ptr<ThemeService> theme;
    std::unique_ptr<TXTrainerService> service;
    std::unique_ptr<CertificateSharing> sharing;
    std::unique_ptr<TXTrainerScreenState> trainer;
    std::unique_ptr<CertificateScreenState> certificate;
    std::unique_ptr<QmlSmoke> smoke;
    QObject *root = nullptr;
    Player player{QStringLiteral("A"), 30, true, true, QStringLiteral("!")};
};

// The stages, the progress, the personal best and the certificates of a pro shooter, at every
// size; a stage card starts an attempt from the keyboard: a 60-shot TX Trainer match.
TEST_F(CertificateScreensTest, TheScreenShowsTheLadderAndTheCertificatesAndStartsAnAttempt)
{
    seedProgress();
    for (const QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        show(size);
        EXPECT_EQ(shownText(QStringLiteral("txTrainerCertificateCount")), QStringLiteral("3 Certificates"));
        QQuickItem *pro = findShown(*smoke, QStringLiteral("txTrainerStageCard_2"));
        ASSERT_TRUE(pro);
        EXPECT_TRUE(findShown(*smoke, QStringLiteral("bestFigure")));
        EXPECT_EQ(shownText(QStringLiteral("bestAge")), QStringLiteral("2 weeks ago"));
        EXPECT_EQ(shownText(QStringLiteral("bestMotivation")), QStringLiteral("💪 One win away from tying your record!"));
        screenshot(*smoke, QStringLiteral("za_rezoruvevi_") + sizeName(size) + QLatin1Char('_'), QStringLiteral("screen"));

        // Tab reaches the cards; Enter on an unlocked one asks for the attempt.
        QQuickItem *screen = findShown(*smoke, QStringLiteral("txTrainerScreen"));
        QSignalSpy attempt(screen, SIGNAL(attemptRequested(QVariant)));
        ASSERT_TRUE(tabTo(*smoke, QStringLiteral("txTrainerStageCard_0")));
        press(*smoke, Qt::Key_Return);
        ASSERT_EQ(attempt.size(), 1);
        const std::optional<ScoringScreenLaunch> launch = ScoringScreenLaunch::fromVariant(attempt[0][0]);
        ASSERT_TRUE(launch);
        EXPECT_EQ(launch->config.mode, MatchMode::txAcademy);
        EXPECT_EQ(launch->config.totalShots, 60);
        EXPECT_EQ(launch->config.eventType, EventType::airPistol10m);
        EXPECT_FALSE(launch->session);
        EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(findShown(*smoke, QStringLiteral("txTrainerStageCard_3"))->property("activeFocusOnTab").toBool(), false)
        << "a locked stage is not in the tab chain";
}

// A new shooter has no achievements section; a progress that cannot be read shows the error and
// "Go Back".
TEST_F(CertificateScreensTest, NoCertificatesNoSectionAndAFailedLoadShowsWhy)
{
    show(QSize(1280, 800));
    EXPECT_EQ(findShown(*smoke, QStringLiteral("txTrainerAchievements")), nullptr);
    EXPECT_TRUE(findShown(*smoke, QStringLiteral("txTrainerStageCard_0")));

    exec(QStringLiteral("UPDATE tx_trainer_progress SET totalWins = 'many'"));
    show(QSize(1280, 800));
    EXPECT_EQ(shownText(QStringLiteral("txTrainerErrorText")), QStringLiteral("Failed to load ZA Rezoruvevi progress"));
    QSignalSpy back(findShown(*smoke, QStringLiteral("txTrainerScreen")), SIGNAL(backRequested()));
    press(*smoke, Qt::Key_Escape);
    EXPECT_EQ(back.size(), 1);
}

// The certificates at every size; "Share" twice makes one capture, written into the private
// folder and handed on with its text; the picture is the page at twice its size and not blank.
// "Review Session" of a listed certificate says there is no session; Escape goes back.
TEST_F(CertificateScreensTest, ACertificateShowsSharesOnceAndHasNoSessionToReview)
{
    seedProgress();
    for (const QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        show(size);
        for (int i = 0; i < 3; ++i) {
            showCertificate(i);
            screenshot(*smoke, QStringLiteral("certificate_") + sizeName(size) + QLatin1Char('_'), QString::number(i));
        }
    }

    // The newest: the amateur certificate with the photo.
    showCertificate(0);
    EXPECT_EQ(shownText(QStringLiteral("certificateTitle")), QStringLiteral("AMATEUR LEVEL COMPLETED"));
    EXPECT_EQ(shownText(QStringLiteral("certificateFigure_Threshold")), QStringLiteral("≥8.0"));
    EXPECT_TRUE(findShown(*smoke, QStringLiteral("certificatePhoto")));
    EXPECT_TRUE(findShown(*smoke, QStringLiteral("certificateNextStage")));
    EXPECT_EQ(findShown(*smoke, QStringLiteral("certificateJourney")), nullptr);

    QQuickItem *region = findShown(*smoke, QStringLiteral("certificateCaptureRegion"));
    ASSERT_TRUE(region);
    certificate->share(region);
    certificate->share(region);
    ASSERT_TRUE(waitUntil([&] { return !certificate->sharing(); }));
    ASSERT_EQ(sheet.shared.size(), 1) << "one capture, one share";
    const ShareContent &content = sheet.shared[0];
    EXPECT_EQ(content.subject, QStringLiteral("AMATEUR LEVEL COMPLETED"));
    EXPECT_TRUE(content.text.startsWith(QStringLiteral("🏆 AMATEUR LEVEL COMPLETED\n\n10m Air Pistol\nAchieved: ")));
    EXPECT_EQ(QFileInfo(content.filePath).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(content.filePath).fileName().startsWith(QStringLiteral("certificate_")));
    const QImage picture(content.filePath);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(2 * region->width(), 2 * region->height()));
    EXPECT_NE(picture.pixel(picture.width() / 2, picture.height() / 4), picture.pixel(2, 2)) << "the card on the page";

    QSignalSpy notice(certificate.get(), &CertificateScreenState::noticeChanged);
    ASSERT_TRUE(tabTo(*smoke, QStringLiteral("certificateReviewButton")));
    press(*smoke, Qt::Key_Return);
    EXPECT_EQ(certificate->notice(), QStringLiteral("Session review data not available"));
    QSignalSpy back(findShown(*smoke, QStringLiteral("certificateScreen")), SIGNAL(backRequested()));
    press(*smoke, Qt::Key_Escape);
    EXPECT_EQ(back.size(), 1);
    EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(QLatin1Char('\n')).toStdString();
}

} // namespace

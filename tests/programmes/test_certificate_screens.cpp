// The ZA Rezoruvevi screen, the certificate screen and the match certificate against a real
// database, in a real window at a phone's, a desktop's and a TV's size, worked from the keyboard;
// certificates saved and shared through a recording share facility and their pictures read back. With TARVEX_SCREENSHOT_DIR set,
// each screen is saved as a picture.

#include "programme_database_test.h"

#include "programmes/shared/certificate_screen_state.h"
#include "programmes/shared/certificate_sharing.h"
#include "programmes/shared/match_certificate_state.h"
#include "programmes/tx_trainer/tx_trainer_screen_state.h"
#include "programmes/tx_trainer/tx_trainer_service.h"
#include "quick_view_support.h"
#include "scoring_screen/scoring_screen_launch.h"
#include "ui/theme_service.h"
#include "programmes/tx_spread/tx_spread_certificates.h"
#include "programmes/tx_trainer/tx_trainer_certificates.h"
#include "programmes/rediz_id/catch_me_certificates.h"
#include "scoring_screen/certificate_kinds.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QSet>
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
    property MatchCertificateState match: null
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
    Loader {
        anchors.fill: parent
        active: window.match !== null
        focus: true
        sourceComponent: MatchCertificateScreen { certificate: window.match }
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
        // The kinds as the programmes' registrations add them.
        TXTrainerCertificates::registerKinds(kinds);
        TXSpreadCertificates::registerKinds(kinds);
        CatchMeCertificates::registerKinds(kinds);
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
        runTask(db->programmes().updateProgress(progress));

        QImage photo(120, 120, QImage::Format_RGB32);
        photo.fill(QColor(0x33, 0x66, 0x99));
        const QString photoPath = folder.filePath(QStringLiteral("photo.png"));
        ASSERT_TRUE(photo.save(photoPath));
        const CertificateAttempt attempt{60, 60, 7.0, std::chrono::seconds(1500)};
        runTask(db->programmes().insertCertificate(TXTrainerCertificates::stageCompletion(
            {QStringLiteral("p1"), EventType::airPistol10m, std::nullopt}, TXTrainerStage::beginner, attempt)));
        clock->advance(1000);
        runTask(db->programmes().insertCertificate(TXSpreadCertificates::stageCompletion(
            {QStringLiteral("p1"), EventType::airPistol10m, QString()}, TXSpreadStage::beginner, {6, 60, 45.0, {}})));
        clock->advance(1000);
        runTask(db->programmes().insertCertificate(TXTrainerCertificates::stageCompletion(
            {QStringLiteral("p1"), EventType::airPistol10m, photoPath}, TXTrainerStage::amateur, {60, 60, 8.0, {}})));
    }

    void show(QSize size)
    {
        smoke = std::make_unique<QmlSmoke>();
        root = smoke->loadData(kHost, size);
        ASSERT_TRUE(root) << smoke->problems().join(QLatin1Char('\n')).toStdString();
        trainer = std::make_unique<TXTrainerScreenState>(*service, *sharing, kinds, player);
        runTask(trainer->loaded());
        root->setProperty("trainer", QVariant::fromValue(trainer.get()));
        ASSERT_TRUE(waitUntil([&] { return findShown(*smoke, QStringLiteral("txTrainerScreen")) != nullptr; }));
        ASSERT_TRUE(quick_view::atRest(*smoke)) << "the entry movement ends";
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
        // The photo arrives off the UI thread: its image has loaded (or failed to), and the page
        // stands still.
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *frame = findShown(*smoke, QStringLiteral("certificatePhoto"));
            for (QQuickItem *child : frame ? frame->childItems() : QList<QQuickItem *>()) {
                if (child->inherits("QQuickImage") && child->property("status").toInt() == 2) // loading
                    return false;
            }
            return true;
        }));
        ASSERT_TRUE(quick_view::atRest(*smoke));
    }

    QString shownText(const QString &name) { return findShown(*smoke, name) ? findShown(*smoke, name)->property("text").toString() : QString(); }

    QTemporaryDir folder;
    RecordingShareSheet sheet;
    std::unique_ptr<ThemeService> theme;
    std::unique_ptr<TXTrainerService> service;
    std::unique_ptr<CertificateSharing> sharing;
    CertificateKinds kinds;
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
        // Each certificate card shows its achievement date and the forward arrow inside the card,
        // where the list does not cut them off.
        const QList<TXTrainerCertificate> stored =
            runTask(db->programmes().getCertificates(QStringLiteral("p1"), EventType::airPistol10m));
        ASSERT_EQ(stored.size(), 3);
        QQuickItem *list = findShown(*smoke, QStringLiteral("txTrainerCertificateList"));
        ASSERT_TRUE(list);
        const auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        int checked = 0;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            QQuickItem *card = findShown(*smoke, QStringLiteral("txTrainerCertificateCard_%1").arg(i));
            // The cards the list shows whole (the first always; the list scrolls sideways).
            if (!card || !sceneRect(list).contains(sceneRect(card)))
                continue;
            ++checked;
            QQuickItem *date = findItem(card, QStringLiteral("txTrainerCertificateDate"));
            QQuickItem *arrow = findItem(card, QStringLiteral("txTrainerCertificateArrow"));
            ASSERT_TRUE(date && arrow);
            EXPECT_EQ(date->property("text").toString(),
                      QLocale(QLocale::English).toString(stored[i].achievementDate, QStringLiteral("MMM d, yyyy")));
            const QRectF visible = sceneRect(card).intersected(sceneRect(list));
            for (QQuickItem *part : {date, arrow}) {
                EXPECT_TRUE(part->isVisible());
                EXPECT_GT(part->height(), 0.0);
                EXPECT_TRUE(visible.contains(sceneRect(part))) << part->objectName().toStdString();
            }
        }
        EXPECT_GE(checked, 1);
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

// The certificate an ordinary match ends with, at every size: its texts; Save writes one picture
// of the day into the Pictures folder and says where (a tap while it runs makes no second
// capture); Share hands the same picture, written in the private folder, on with its text; a
// failed write says so; Escape goes back.
// A kind of certificate that another programme registers shows in the list and on its screen
// with the texts of its registration; the screen names no programme.
TEST_F(CertificateScreensTest, ACertificateOfARegisteredKindShowsItsRegisteredTexts)
{
    const CertificateType drill{QStringLiteral("tenDrillStageCompletion")};
    kinds.add({drill, QStringLiteral("TEN DRILL: %1 DONE"), QStringLiteral("Ten Drill Stage"), QStringLiteral("stars"),
               [](const TXTrainerCertificate &) { return QStringLiteral("Ten tens in a row."); },
               [](const TXTrainerCertificate &) { return std::optional(QStringLiteral("Next: eleven.")); }});
    runTask(db->programmes().insertCertificate(TXTrainerCertificate::ofStage(
        {QStringLiteral("p1"), EventType::airPistol10m, std::nullopt}, drill, QStringLiteral("drill_"), TXTrainerStage::pro,
        {60, 60, 10.0, std::chrono::seconds(600)})));

    show(QSize(1280, 800));
    ASSERT_EQ(trainer->certificates().size(), 1);
    const QVariantMap card = trainer->certificates()[0].toMap();
    EXPECT_EQ(card.value(QStringLiteral("kindLabel")).toString(), QStringLiteral("Ten Drill Stage"));
    EXPECT_EQ(card.value(QStringLiteral("title")).toString(), QStringLiteral("TEN DRILL: PRO DONE"));
    EXPECT_EQ(card.value(QStringLiteral("icon")).toString(), QStringLiteral("stars"));

    showCertificate(0);
    EXPECT_EQ(shownText(QStringLiteral("certificateTitle")), QStringLiteral("TEN DRILL: PRO DONE"));
    EXPECT_EQ(certificate->emblem(), QStringLiteral("stars"));
    EXPECT_EQ(certificate->message(), QStringLiteral("Ten tens in a row."));
    EXPECT_EQ(certificate->nextStageInfo(), QStringLiteral("Next: eleven."));
}

TEST_F(CertificateScreensTest, TheMatchCertificateSavesWhereItSaysAndShares)
{
    QTemporaryDir pictures;
    CertificateSharing savingSharing(sheet, [this] { return folder.path(); }, [&pictures] { return pictures.path(); });
    const MatchCertificateState::Details details{QStringLiteral("Robin Vale"), 17, QStringLiteral("60 Shot Match"),
                                                 QStringLiteral("585/600"), QDateTime(QDate(2025, 3, 5), QTime(9, 30))};
    std::unique_ptr<MatchCertificateState> match;
    const auto showMatch = [&](QSize size) {
        smoke = std::make_unique<QmlSmoke>();
        root = smoke->loadData(kHost, size);
        ASSERT_TRUE(root) << smoke->problems().join(QLatin1Char('\n')).toStdString();
        match = std::make_unique<MatchCertificateState>(details, savingSharing, nullptr);
        root->setProperty("match", QVariant::fromValue(match.get()));
        ASSERT_TRUE(waitUntil([&] { return findShown(*smoke, QStringLiteral("matchCertificateScreen")) != nullptr; }));
        ASSERT_TRUE(smoke->nextFrame());
    };
    for (const QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        showMatch(size);
        screenshot(*smoke, QStringLiteral("match_certificate_"), sizeName(size));
        EXPECT_EQ(shownText(QStringLiteral("matchCertificateName")), QStringLiteral("Robin Vale"));
        EXPECT_EQ(shownText(QStringLiteral("matchCertificateScore")), QStringLiteral("585/600"));
        EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(match->ageText(), QStringLiteral("Age: 17"));
    EXPECT_EQ(match->dateText(), QStringLiteral("on March 05, 2025"));
    EXPECT_EQ(MatchCertificateState::pictureName(QDate(2025, 3, 5)), QStringLiteral("tarvex_certificate_20250305.png"));

    QQuickItem *card = findShown(*smoke, QStringLiteral("matchCertificateCard"));
    ASSERT_TRUE(card);
    // Saved from the keyboard, twice while the first runs.
    ASSERT_TRUE(tabTo(*smoke, QStringLiteral("matchCertificateSaveButton")));
    press(*smoke, Qt::Key_Return);
    match->save(card);
    ASSERT_TRUE(waitUntil([&] { return !match->busy(); }));
    const QString saved = QDir(pictures.path()).filePath(
        MatchCertificateState::pictureName(clock->now().toLocalTime().date()));
    EXPECT_EQ(QDir(pictures.path()).entryList(QDir::Files), QStringList{QFileInfo(saved).fileName()});
    EXPECT_EQ(match->notice(), QStringLiteral("Certificate saved to ") + QDir::toNativeSeparators(saved));
    EXPECT_EQ(match->noticeCount(), 1) << "one capture";
    const QImage picture(saved);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(3 * card->width(), 3 * card->height()));
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 5)
        for (int x = 0; x < picture.width(); x += 5)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 10) << "the certificate's text on its white, not a blank picture";
    EXPECT_TRUE(colours.contains(qRgb(255, 255, 255)));

    // A second save of the same day keeps the first picture and names its own.
    const QDateTime firstWritten = QFileInfo(saved).lastModified();
    match->save(card);
    ASSERT_TRUE(waitUntil([&] { return !match->busy(); }));
    const QString second = QDir(pictures.path()).filePath(QFileInfo(saved).completeBaseName() + QStringLiteral("_2.png"));
    QStringList written = QDir(pictures.path()).entryList(QDir::Files);
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (QStringList{QFileInfo(saved).fileName(), QFileInfo(second).fileName()}));
    EXPECT_EQ(match->notice(), QStringLiteral("Certificate saved to ") + QDir::toNativeSeparators(second));
    EXPECT_EQ(QFileInfo(saved).lastModified(), firstWritten);
    EXPECT_FALSE(QImage(second).isNull());

    match->share(card);
    ASSERT_TRUE(waitUntil([&] { return !match->busy(); }));
    ASSERT_EQ(sheet.shared.size(), 1);
    EXPECT_EQ(sheet.shared[0].text, QStringLiteral("Check out my achievement on Tarvex! 585/600 in 60 Shot Match"));
    EXPECT_EQ(sheet.shared[0].subject, QStringLiteral("My Tarvex Achievement"));
    EXPECT_EQ(QFileInfo(sheet.shared[0].filePath).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(sheet.shared[0].filePath)) << "the shared file stays";

    // A Pictures folder that cannot be made: the failure is shown, and the buttons come back.
    QFile blocker(pictures.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CertificateSharing blocked(sheet, [this] { return folder.path(); }, [&blocker] { return blocker.fileName() + QStringLiteral("/inside"); });
    MatchCertificateState failing(details, blocked, nullptr);
    runTask(failing.saveCertificate(card));
    EXPECT_EQ(failing.notice(), QStringLiteral("Failed to save certificate. Please try again."));
    EXPECT_TRUE(failing.noticeIsError());
    EXPECT_FALSE(failing.busy());

    QSignalSpy back(findShown(*smoke, QStringLiteral("matchCertificateScreen")), SIGNAL(backRequested()));
    press(*smoke, Qt::Key_Escape);
    EXPECT_EQ(back.size(), 1);
    root->setProperty("match", QVariant::fromValue<MatchCertificateState *>(nullptr));
}

} // namespace

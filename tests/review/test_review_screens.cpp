// The session list and the session review in a real window over a real database file with a
// session of every kind: a 60-shot match, a final, a 25 m match of twelve series, a 200-shot
// practice and an unfinished match. Every view loads without a QML warning at a phone, a desktop
// and a TV window size, and each page of each review is shown (and, with TARVEX_SCREENSHOT_DIR
// set, saved as a picture); then the whole road is driven by the keyboard alone: resume, delete
// with its confirmation, the review opened, paged and left. The review's exports run from its
// buttons through a fake save dialog and a fake share sheet.

#include "fake_save_location_chooser.h"
#include "fake_share_sheet.h"
#include "poppler_support.h"
#include "qml_smoke.h"
#include "quick_view_support.h"
#include "review_fixtures.h"
#include "screen_audit.h"
#include "test_environment.h"
#include "wait.h"

#include "core/clock.h"
#include "data/database_helper.h"
#include "platform/user_folders.h"
#include "reports/pdf_saver.h"
#include "review/review_target_item.h"
#include "review/screen_to_pdf.h"
#include "review/session_archive.h"
#include "review/session_resume_state.h"
#include "review/session_review_state.h"
#include "review/social_media_share.h"
#include "ui/app_error_boundary.h"
#include "ui/app_fonts.h"
#include "ui/shell_settings.h"
#include "ui/theme_service.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tarvex_ReviewPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

using namespace quick_view;
using namespace review_fixtures;

namespace {

const QSize kSizes[] = {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)};

// The list on a StackView, as the application pushes it; `resumed` records the resume hand-off.
const QByteArray kHost = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Review
import Tarvex.Ui

Item {
    id: root
    property SessionResumeState list
    property string resumed

    KeyboardSupport { }
    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
    }
    Component {
        id: listPage
        SessionResumeScreen {
            onResumeRequested: sessionId => root.resumed = sessionId
        }
    }
    function start() { navigator.push(listPage, { list: root.list }, StackView.Immediate) }
}
)";

class ReviewScreensTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppFonts::registerApplicationFonts();
        QDir().mkpath(appDataPath());
        db = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
        archive = std::make_unique<DatabaseSessionArchive>(db->sessions());
        saver = std::make_unique<PdfSaver>(chooser, QProcessEnvironment());
        screenToPdf = std::make_unique<ScreenToPDF>(clock, [base = shareBase.path()] { return ensurePrivateTempFolder(base); });
        share = std::make_unique<SocialMediaShare>(sheet);
        anna = player(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airPistol10m);
        ben = player(QStringLiteral("ben"), QStringLiteral("Ben Cole"), EventType::sportsPistol25m);
        runTask(db->players().insertPlayer(*anna));
        runTask(db->players().insertPlayer(*ben));
        cara = player(QStringLiteral("cara"), QStringLiteral("Cara Maximiliane Dunlop-Whitfield"), EventType::rifle3P50m);
        runTask(db->players().insertPlayer(*cara));

        runTask(db->sessions().saveSession(session(QStringLiteral("match"), QStringLiteral("anna"), MatchMode::match60,
                                        TargetType::airPistol, filledSeries(6, 10), true, 0)));
        runTask(db->sessions().saveSession(session(QStringLiteral("unfinished"), QStringLiteral("anna"), MatchMode::match60,
                                        TargetType::airPistol, filledSeries(2, 10), false, 60)));
        runTask(db->sessions().saveSession(session(QStringLiteral("empty"), QStringLiteral("anna"), MatchMode::match60,
                                        TargetType::airPistol, {}, false, 120)));
        QList<Series> finals = filledSeries(2, 5);
        for (int i = 2; i < 9; ++i)
            finals.append(series(i, filledSeries(1, 2)[0].shots));
        runTask(db->sessions().saveSession(session(QStringLiteral("final"), QStringLiteral("anna"), MatchMode::finals,
                                        TargetType::airPistol, finals, true)));
        runTask(db->sessions().saveSession(session(QStringLiteral("practice"), QStringLiteral("anna"), MatchMode::practice,
                                        TargetType::airPistol, filledSeries(20, 10), true)));
        QList<Series> sport = filledSeries(12, 5);
        for (Series &one : sport) {
            for (int k = 0; k < one.shots.size(); ++k)
                one.shots[k].time = 2.6 + 0.2 * k;
        }
        runTask(db->sessions().saveSession(session(QStringLiteral("sport"), QStringLiteral("ben"), MatchMode::match60,
                                        TargetType::custom, sport, true)));
        runTask(db->sessions().saveSession(session(QStringLiteral("threePositions"), QStringLiteral("cara"), MatchMode::match60,
                                        TargetType::smallbore, filledSeries(6, 10), true)));
        runTask(db->sessions().saveSession(session(QStringLiteral("threePositionsOpen"), QStringLiteral("cara"), MatchMode::match60,
                                        TargetType::smallbore, filledSeries(3, 10), false, 30)));
    }

    void TearDown() override
    {
        archive.reset();
        db.reset();
        TempHomeTest::TearDown();
    }

    // The list of one player and mode in a window of `size`, the keyboard in it.
    SessionResumeState *openList(QmlSmoke &smoke, QSize size, const Player &who, MatchMode mode)
    {
        AppErrorBoundary::forEngine(&smoke.engine());
        bindMetrics(smoke, size);
        QObject *root = smoke.loadData(kHost, size);
        if (!root)
            return nullptr;
        const ReviewExports::Setup exports{{saver.get(), screenToPdf.get(), share.get(), &clock},
                                           QStringLiteral("www.tarvex.example")};
        auto *list = new SessionResumeState({.archive = archive.get(), .exports = exports}, who, mode, root);
        root->setProperty("list", QVariant::fromValue(list));
        QMetaObject::invokeMethod(root, "start");
        waitUntil([&] { return !list->loading(); });
        return list;
    }

    static int depth(QmlSmoke &smoke) { return smoke.find(QStringLiteral("navigator"))->property("depth").toInt(); }

    static SessionReviewState *shownReview(QmlSmoke &smoke)
    {
        QQuickItem *screen = findShown(smoke, QStringLiteral("sessionReviewScreen"));
        return screen ? screen->property("review").value<SessionReviewState *>() : nullptr;
    }

    // The completed tab's first session opened in its review.
    SessionReviewState *openFirstCompletedReview(QmlSmoke &smoke)
    {
        smoke.find(QStringLiteral("sessionTabs"))->setProperty("currentIndex", 1);
        if (!waitUntil([&] { return findShown(smoke, QStringLiteral("viewDetailsButton")) != nullptr; }))
            return nullptr;
        QMetaObject::invokeMethod(findShown(smoke, QStringLiteral("viewDetailsButton")), "clicked");
        // Shown, and in its place once the push has ended.
        if (!waitUntil([&] { return shownReview(smoke) != nullptr && !smoke.find(QStringLiteral("navigator"))->property("busy").toBool(); }))
            return nullptr;
        return shownReview(smoke);
    }

    std::unique_ptr<DatabaseHelper> db;
    std::unique_ptr<DatabaseSessionArchive> archive;
    // The exports' services: the save dialog and the share sheet are fakes; the capture's waits run
    // on the virtual clock.
    QTemporaryDir shareBase;
    FakeSaveLocationChooser chooser;
    FakeShareSheet sheet;
    VirtualClock clock;
    std::unique_ptr<PdfSaver> saver;
    std::unique_ptr<ScreenToPDF> screenToPdf;
    std::unique_ptr<SocialMediaShare> share;
    std::optional<Player> anna;
    std::optional<Player> ben;
    std::optional<Player> cara;
};

// Presses Tab until the control named `control` inside the card named `card` has the focus.
::testing::AssertionResult tabToWithin(QmlSmoke &smoke, const QString &card, const QString &control, int maxTabs = 60)
{
    for (int i = 0; i < maxTabs; ++i) {
        if (focusIsIn(smoke, card) && focusIsIn(smoke, control))
            return ::testing::AssertionSuccess();
        press(smoke, Qt::Key_Tab);
    }
    return ::testing::AssertionFailure() << "Tab never reached " << control.toStdString() << " in " << card.toStdString();
}

// Every notice the review's notice view shows, in order, with its tone; each stays 30 ms so a
// queue of notices passes quickly.
class NoticeLog : public QObject
{
    Q_OBJECT
public:
    explicit NoticeLog(QObject *notice) : m_notice(notice)
    {
        notice->setProperty("duration", 30);
        const QMetaObject *meta = notice->metaObject();
        connect(notice, meta->property(meta->indexOfProperty("text")).notifySignal(), this,
                metaObject()->method(metaObject()->indexOfSlot("record()")));
    }

    QStringList texts;
    QList<int> tones;

public slots:
    void record()
    {
        texts << m_notice->property("text").toString();
        tones << m_notice->property("tone").toInt();
    }

private:
    QObject *m_notice;
};

// A left click in the middle of an item, the mouse moved there first: the tooltip of a button it
// rested on closes, as it does for a user, before it could take the click.
void click(QmlSmoke &smoke, QQuickItem *item)
{
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseMove(smoke.window(), at);
    // Popups sit on the window's overlay, a child of its content item.
    std::function<bool(QQuickItem *)> tipAt = [&](QQuickItem *under) {
        if (under->isVisible() && under->parent() && under->parent()->inherits("QQuickToolTip")
            && under->mapRectToScene(QRectF(0, 0, under->width(), under->height())).contains(at))
            return true;
        const QList<QQuickItem *> children = under->childItems();
        return std::any_of(children.cbegin(), children.cend(), tipAt);
    };
    waitUntil([&] { return !tipAt(smoke.window()->contentItem()); });
    QTest::mouseClick(smoke.window(), Qt::LeftButton, {}, at);
}

// The notice view of the review on show.
QObject *reviewNotice(QmlSmoke &smoke)
{
    return findShown(smoke, QStringLiteral("sessionReviewScreen"))->findChild<QObject *>(QStringLiteral("reviewNotice"));
}

// The review's page view shows the current page whole.
bool pagesAtRest(QmlSmoke &smoke, const SessionReviewState &review)
{
    const QQuickItem *pages = findShown(smoke, QStringLiteral("reviewPages"));
    return pages && qFuzzyCompare(pages->property("contentX").toReal() + 1, review.currentPage() * pages->width() + 1);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The app bar's actions: on a phone the reports wait behind the one export button.
QStringList actionButtons(QSize size)
{
    if (std::min(size.width(), size.height()) < 600)
        return {QStringLiteral("focusAnalysisButton"), QStringLiteral("shareReportButton"), QStringLiteral("reviewMoreButton")};
    return {QStringLiteral("focusAnalysisButton"), QStringLiteral("shareReportButton"), QStringLiteral("exportPdfButton"),
            QStringLiteral("exportSinglePagePdfButton"), QStringLiteral("exportPieChartButton")};
}

// What a user could not read or see whole on the window as drawn: texts over each other, cut with
// an ellipsis, running past their card, or below the WCAG AA contrast on what lies behind them.
QStringList unreadable(QmlSmoke &smoke)
{
    EXPECT_TRUE(atRest(smoke.window())) << "the scene kept moving";
    const screen_audit::Scene scene(smoke.window());
    // On a phone a session card's and the band's lines drop to one on purpose.
    const auto cutByDesign = [](const QQuickItem *text) {
        const QSize window = text->window()->size();
        return std::min(window.width(), window.height()) < 600;
    };
    return scene.overlaps() + scene.elided(cutByDesign) + scene.runPastTheirCards() + scene.lowContrast();
}

} // namespace

// Every view of the session list and the review (the overview of a three-positions match with its
// positions, the target, a series and the analysis page) in both themes at a phone's, a desktop's
// and a TV's size: every text whole, inside its card and legible on what lies behind it.
TEST_F(ReviewScreensTest, EveryTextOfTheListAndTheReviewIsWholeAndLegibleInBothThemesAtEverySize)
{
    QSettingsShellSettings settings;
    ThemeService theme(&settings);
    ThemeService::setInstance(&theme);
    const auto unset = qScopeGuard([] { ThemeService::setInstance(nullptr); });
    runTask(theme.initialize());
    for (const bool dark : {true, false}) {
        if (theme.isDarkMode() != dark)
            runTask(theme.toggleTheme());
        ASSERT_EQ(theme.isDarkMode(), dark);
        for (const QSize size : kSizes) {
            const QString at = sizeName(size) + (dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
            QmlSmoke smoke;
            SessionResumeState *list = openList(smoke, size, *cara, MatchMode::match60);
            ASSERT_NE(list, nullptr) << smoke.problems().join(QLatin1Char('\n')).toStdString();
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("sessionCard_0")) != nullptr; }));
            const auto audit = [&](const QString &view) {
                const QStringList faults = unreadable(smoke);
                EXPECT_TRUE(faults.isEmpty()) << view.toStdString() << " at " << at.toStdString() << ":\n  "
                                              << faults.join(QStringLiteral("\n  ")).toStdString();
                screenshot(smoke, QStringLiteral("legible-"), view + QLatin1Char('-') + at);
            };
            audit(QStringLiteral("list-in-progress"));
            SessionReviewState *review = openFirstCompletedReview(smoke);
            ASSERT_NE(review, nullptr);
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("position_Standing")) != nullptr; }));
            audit(QStringLiteral("overview-3p"));
            const QList<std::pair<int, QString>> pages = {{1, QStringLiteral("targetAnalysisPage")},
                                                          {2, QStringLiteral("seriesPage_2")},
                                                          {review->totalPages() - 1, QStringLiteral("analysisPage")}};
            for (const auto &[page, name] : pages) {
                review->goToPage(page);
                ASSERT_TRUE(waitUntil([&] { return findShown(smoke, name) != nullptr && pagesAtRest(smoke, *review); })) << name.toStdString();
                audit(name);
            }
            press(smoke, Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return depth(smoke) == 1 && !smoke.find(QStringLiteral("navigator"))->property("busy").toBool(); }));
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("viewDetailsButton")) != nullptr; }));
            audit(QStringLiteral("list-completed"));
            EXPECT_TRUE(smoke.problems().isEmpty()) << at.toStdString() << ": " << smoke.problems().join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_F(ReviewScreensTest, TheListAndEveryReviewPageShowWithoutWarningsAtEverySize)
{
    struct Review
    {
        const char *name;
        bool anna;
        MatchMode mode;
        int pages;
    };
    const Review reviews[] = {{"match60", true, MatchMode::match60, 6},
                              {"finals", true, MatchMode::finals, 8},
                              {"practice200", true, MatchMode::practice, 13},
                              {"sport25m", false, MatchMode::match60, 9}};
    for (const QSize size : kSizes) {
        const QString at = sizeName(size);
        for (const Review &review : reviews) {
            QmlSmoke smoke;
            SessionResumeState *list = openList(smoke, size, review.anna ? *anna : *ben, review.mode);
            ASSERT_NE(list, nullptr) << smoke.problems().join(QLatin1Char('\n')).toStdString();
            const QString name = QString::fromLatin1(review.name);
            if (review.mode == MatchMode::match60 && review.anna) {
                ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("sessionCard_0")) != nullptr; }));
                screenshot(smoke, QStringLiteral("review-"), QStringLiteral("list-in-progress-") + at);
            }
            smoke.find(QStringLiteral("sessionTabs"))->setProperty("currentIndex", 1);
            ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("viewDetailsButton")) != nullptr; }));
            if (review.mode == MatchMode::match60 && review.anna)
                screenshot(smoke, QStringLiteral("review-"), QStringLiteral("list-completed-") + at);

            QMetaObject::invokeMethod(findShown(smoke, QStringLiteral("viewDetailsButton")), "clicked");
            ASSERT_TRUE(waitUntil([&] { return shownReview(smoke) != nullptr; })) << name.toStdString();
            SessionReviewState *shown = shownReview(smoke);
            ASSERT_EQ(shown->totalPages(), review.pages) << name.toStdString();
            for (int page = 0; page < shown->totalPages(); ++page) {
                shown->goToPage(page);
                const QString pageName = page == 0   ? QStringLiteral("overviewPage")
                                         : page == 1 ? QStringLiteral("targetAnalysisPage")
                                         : page == shown->totalPages() - 1 ? QStringLiteral("analysisPage")
                                                                            : QStringLiteral("seriesPage_%1").arg(page);
                ASSERT_TRUE(waitUntil([&] { return findShown(smoke, pageName) != nullptr; }))
                    << name.toStdString() << " page " << page << " at " << at.toStdString();
                const bool photograph = review.mode != MatchMode::practice || page < 3 || page >= shown->totalPages() - 2;
                if (photograph)
                    screenshot(smoke, QStringLiteral("review-"), QStringLiteral("%1-p%2-%3").arg(name).arg(page + 1).arg(at));
            }
            EXPECT_TRUE(smoke.problems().isEmpty())
                << name.toStdString() << " at " << at.toStdString() << ": " << smoke.problems().join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_F(ReviewScreensTest, TheSeriesPagesDrawTheirSeriesAndListTheirShots)
{
    QmlSmoke smoke;
    SessionResumeState *list = openList(smoke, QSize(1280, 800), *ben, MatchMode::match60);
    ASSERT_NE(list, nullptr);
    smoke.find(QStringLiteral("sessionTabs"))->setProperty("currentIndex", 1);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("viewDetailsButton")) != nullptr; }));
    QMetaObject::invokeMethod(findShown(smoke, QStringLiteral("viewDetailsButton")), "clicked");
    ASSERT_TRUE(waitUntil([&] { return shownReview(smoke) != nullptr; }));
    SessionReviewState *review = shownReview(smoke);

    // The last series page of the twelve-series 25 m match shows series 11 and 12.
    review->goToPage(7);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("seriesCard_12")) != nullptr; }));
    QQuickItem *card = findShown(smoke, QStringLiteral("seriesCard_12"));
    ASSERT_NE(findShown(smoke, QStringLiteral("seriesCard_11")), nullptr);
    auto *target = qobject_cast<ReviewTargetItem *>(findItem(card, QStringLiteral("seriesTarget")));
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->painter(), nullptr);
    EXPECT_EQ(target->painter()->shots.size(), 5);
    EXPECT_TRUE(waitUntil([&] { return target->faceRenders() > 0; })) << "the picture was drawn";
    QQuickItem *rows = findItem(card, QStringLiteral("shotTable"));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->property("count").toInt(), 5);
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReviewScreensTest, ResumeDeleteAndTheReviewWorkFromTheKeyboardAlone)
{
    QmlSmoke smoke;
    SessionResumeState *list = openList(smoke, QSize(1280, 800), *anna, MatchMode::match60);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->inProgress()->count(), 2);
    QObject *root = smoke.find(QStringLiteral("navigator"))->parent();

    // Resume the unfinished match (the newest in-progress card is the empty one; the second resumes).
    ASSERT_TRUE(tabToWithin(smoke, QStringLiteral("sessionCard_1"), QStringLiteral("resumeSessionButton")));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !root->property("resumed").toString().isEmpty(); }));
    EXPECT_EQ(root->property("resumed").toString(), QStringLiteral("unfinished"));

    // Delete the empty one: the question, then DELETE.
    ASSERT_TRUE(tabToWithin(smoke, QStringLiteral("sessionCard_0"), QStringLiteral("deleteSessionButton")));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("confirmDialog")); }));
    screenshot(smoke, QStringLiteral("review-"), QStringLiteral("delete-confirmation-1280x800"));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("confirmCancelButton")); })) << "safe choice first";
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("confirmAcceptButton")));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return list->inProgress()->count() == 1 && !list->loading(); }));
    EXPECT_EQ(list->inProgress()->sessions().first().id, QStringLiteral("unfinished"));

    // The completed tab, the review, every page by the arrow keys, a page by its number, and back.
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("sessionTabs")));
    press(smoke, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("viewDetailsButton")) != nullptr; }));
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("viewDetailsButton")));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shownReview(smoke) != nullptr; }));
    SessionReviewState *review = shownReview(smoke);
    EXPECT_EQ(depth(smoke), 2);
    EXPECT_TRUE(allNamed(smoke, QStringLiteral("analysisPage")).isEmpty()) << "a page far from the one shown is not built";
    for (int i = 0; i < 8; ++i)
        press(smoke, Qt::Key_Right);
    EXPECT_EQ(review->currentPage(), 5);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("focusCard")) != nullptr; }));
    press(smoke, Qt::Key_Left);
    EXPECT_EQ(review->currentPage(), 4);
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("pageButton_2")));
    press(smoke, Qt::Key_Return);
    EXPECT_EQ(review->currentPage(), 1);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("targetAnalysisPage")) != nullptr; }));
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("reviewBackButton")));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return depth(smoke) == 1; }));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReviewScreensTest, TheReviewsActionsShowWithTheirDialogAndNoticesAtEverySize)
{
    for (const QSize size : kSizes) {
        const QString at = sizeName(size);
        QmlSmoke smoke;
        ASSERT_NE(openList(smoke, size, *anna, MatchMode::match60), nullptr);
        SessionReviewState *review = openFirstCompletedReview(smoke);
        ASSERT_NE(review, nullptr) << at.toStdString();
        // Every action in the bar, inside the window, and the whole title beside them.
        for (const QString &name : actionButtons(size)) {
            QQuickItem *button = findShown(smoke, name);
            ASSERT_NE(button, nullptr) << name.toStdString() << " at " << at.toStdString();
            const QRectF place = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            EXPECT_GE(place.left(), 0) << name.toStdString() << " at " << at.toStdString();
            EXPECT_LE(place.right(), size.width()) << name.toStdString() << " at " << at.toStdString();
        }
        QQuickItem *title = findShown(smoke, QStringLiteral("reviewTitle"));
        EXPECT_FALSE(title->property("truncated").toBool()) << at.toStdString();
        screenshot(smoke, QStringLiteral("review-"), QStringLiteral("actions-") + at);

        click(smoke, findShown(smoke, QStringLiteral("shareReportButton")));
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("shareDialog")); })) << at.toStdString();
        for (int choice = 0; choice < 5; ++choice)
            EXPECT_NE(findShown(smoke, QStringLiteral("shareEntry_%1").arg(choice)), nullptr) << choice << " at " << at.toStdString();
        screenshot(smoke, QStringLiteral("review-"), QStringLiteral("share-dialog-") + at);
        press(smoke, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !review->exports()->shareDialogOpen(); }));

        // A cancelled report, asked for from the bar or, on a phone, from its export menu.
        chooser.answer = std::nullopt;
        if (QQuickItem *more = findShown(smoke, QStringLiteral("reviewMoreButton"))) {
            click(smoke, more);
            ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("exportMenu")); }));
            for (const char *item : {"exportPdfMenuItem", "exportSinglePagePdfMenuItem", "exportPieChartMenuItem"})
                ASSERT_NE(findShown(smoke, QString::fromLatin1(item)), nullptr) << item;
            screenshot(smoke, QStringLiteral("review-"), QStringLiteral("export-menu-") + at);
            click(smoke, findShown(smoke, QStringLiteral("exportPdfMenuItem")));
        } else {
            click(smoke, findShown(smoke, QStringLiteral("exportPdfButton")));
        }
        QObject *notice = reviewNotice(smoke);
        ASSERT_TRUE(waitUntil([&] { return notice->property("text").toString() == QStringLiteral("PDF export cancelled"); }));
        screenshot(smoke, QStringLiteral("review-"), QStringLiteral("notice-") + at);

        review->goToPage(review->totalPages() - 1);
        ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("analysisPieChartButton")) != nullptr && pagesAtRest(smoke, *review); }));
        screenshot(smoke, QStringLiteral("review-"), QStringLiteral("analysis-export-") + at);
        EXPECT_TRUE(smoke.problems().isEmpty()) << at.toStdString() << ": " << smoke.problems().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ReviewScreensTest, EachReportIsSavedFromItsButtonAndACancelIsToldAsOne)
{
    QmlSmoke smoke;
    ASSERT_NE(openList(smoke, QSize(1280, 800), *anna, MatchMode::match60), nullptr);
    SessionReviewState *review = openFirstCompletedReview(smoke);
    ASSERT_NE(review, nullptr);
    NoticeLog log(reviewNotice(smoke));
    QTemporaryDir folder;
    const int success = int(ReviewExports::NoticeTone::Success);
    const int warning = int(ReviewExports::NoticeTone::Warning);

    struct Case
    {
        const char *button;
        const char *file;
        QString wait;
        QString saved;
        QString cancelled;
    };
    const Case cases[] = {
        {"exportPdfButton", "multi.pdf", QStringLiteral("Generating PDF, please wait..."), QStringLiteral("PDF saved: multi.pdf"),
         QStringLiteral("PDF export cancelled")},
        {"exportSinglePagePdfButton", "single.pdf", QStringLiteral("Generating single-page PDF, please wait..."),
         QStringLiteral("Single-page PDF generated successfully!"), QStringLiteral("Single-page PDF export cancelled")},
        {"exportPieChartButton", "pie.pdf", QStringLiteral("Generating pie chart analysis PDF, please wait..."),
         QStringLiteral("Pie chart analysis PDF generated successfully!"), QStringLiteral("Pie chart analysis PDF export cancelled")},
        // The analysis page's own button makes the same pie-chart report.
        {"analysisPieChartButton", "pie-page.pdf", QStringLiteral("Generating pie chart analysis PDF, please wait..."),
         QStringLiteral("Pie chart analysis PDF generated successfully!"), QStringLiteral("Pie chart analysis PDF export cancelled")},
    };
    for (const Case &c : cases) {
        const QString button = QString::fromLatin1(c.button);
        SCOPED_TRACE(button.toStdString());
        if (button == QStringLiteral("analysisPieChartButton"))
            review->goToPage(review->totalPages() - 1);
        // Shown, once the pages have stopped moving.
        ASSERT_TRUE(waitUntil([&] { return findShown(smoke, button) && pagesAtRest(smoke, *review); }));

        log.texts.clear();
        log.tones.clear();
        const QString path = folder.filePath(QString::fromLatin1(c.file));
        chooser.answer = path;
        click(smoke, findShown(smoke, button));
        ASSERT_TRUE(waitUntil([&] { return log.texts.contains(c.saved); })) << log.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(log.texts, (QStringList{c.wait, c.saved}));
        EXPECT_EQ(log.tones, (QList<int>{success, success}));
        // The report itself, read back: the player's name is on it.
        const std::unique_ptr<Poppler::Document> document = readPdf(readFile(path));
        ASSERT_TRUE(document) << path.toStdString();
        EXPECT_GE(document->numPages(), 1);
        EXPECT_TRUE(pdfText(*document).contains(QStringLiteral("Anna Berg"), Qt::CaseInsensitive));
        EXPECT_EQ(chooser.requests.last().title, QStringLiteral("Save PDF Report"));

        log.texts.clear();
        log.tones.clear();
        chooser.answer = std::nullopt;
        const int before = int(QDir(folder.path()).entryList(QDir::Files).size());
        click(smoke, findShown(smoke, button));
        ASSERT_TRUE(waitUntil([&] { return log.texts.contains(c.cancelled); })) << log.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(log.texts, (QStringList{c.wait, c.cancelled}));
        EXPECT_EQ(log.tones, (QList<int>{success, warning}));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), before);
    }
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReviewScreensTest, TheShareDialogHandsTheCaptureToTheShareSheet)
{
    QmlSmoke smoke;
    ASSERT_NE(openList(smoke, QSize(1280, 800), *anna, MatchMode::match60), nullptr);
    SessionReviewState *review = openFirstCompletedReview(smoke);
    ASSERT_NE(review, nullptr);
    NoticeLog log(reviewNotice(smoke));
    const QString message = review->exports()->shareMessage();
    ASSERT_TRUE(message.startsWith(QStringLiteral("Anna Berg's ")));
    const auto openShare = [&] {
        // The dialog of the share before has gone (its closing transition blocks the window).
        EXPECT_TRUE(waitUntil([&] { return !smoke.window()->findChild<QObject *>(QStringLiteral("shareDialog"))->property("visible").toBool(); }));
        click(smoke, findShown(smoke, QStringLiteral("shareReportButton")));
        return waitUntil([&] { return dialogOpen(smoke, QStringLiteral("shareDialog")); });
    };
    // Waits for the share sheet's `count`th file, running the capture's waits on the virtual clock.
    // On a loaded machine the grabs of every page at three times their size and their document
    // take minutes: the real limit only ends a hang.
    const auto sharedFiles = [&](int count) {
        return waitUntil(clock, 50, [&] { return sheet.shared.size() >= count; }, 3 * kPatienceMs);
    };

    // Dismissed: only the first notice, nothing captured or shared.
    ASSERT_TRUE(openShare());
    press(smoke, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("shareDialog")) && !review->exports()->shareDialogOpen(); }));
    ASSERT_TRUE(waitUntil([&] { return !log.texts.isEmpty(); }));
    EXPECT_EQ(log.texts, QStringList{QStringLiteral("Preparing to share, please wait...")});
    EXPECT_TRUE(sheet.shared.isEmpty());

    // "Share as Image": the page on show, at three times the size of the page view.
    ASSERT_TRUE(openShare());
    click(smoke, findShown(smoke, QStringLiteral("shareEntry_4")));
    ASSERT_TRUE(sharedFiles(1)) << log.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(dialogOpen(smoke, QStringLiteral("shareDialog")));
    const QQuickItem *pages = findShown(smoke, QStringLiteral("reviewPages"));
    const QImage picture(sheet.shared.last().filePath);
    EXPECT_EQ(picture.size(), (pages->size() * 3).toSize());
    EXPECT_EQ(sheet.shared.last().text, message);
    EXPECT_EQ(sheet.shared.last().subject, QStringLiteral("Shooting Session Review"));

    // "WhatsApp" from the keyboard: every page into one document, the review left on the last.
    ASSERT_TRUE(openShare());
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("shareEntry_0")); })) << "the first entry has the focus";
    press(smoke, Qt::Key_Tab);
    ASSERT_TRUE(focusIsIn(smoke, QStringLiteral("shareEntry_1")));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(sharedFiles(2)) << log.texts.join(QLatin1Char('|')).toStdString();
    const std::unique_ptr<Poppler::Document> document = readPdf(readFile(sheet.shared.last().filePath));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->numPages(), review->totalPages());
    EXPECT_EQ(sheet.shared.last().text, message);
    EXPECT_EQ(review->currentPage(), review->totalPages() - 1);
    EXPECT_FALSE(log.texts.join(QLatin1Char('|')).contains(QStringLiteral("Error")));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

#include "test_review_screens.moc"

// The report of a whole 999-shot practice from the review's button, saved through the save step.
// The global pool is held to one thread, as on a one-core machine: the build must not wait there
// for further work of the pool. While the report is made the review shows its progress; it
// completes with every page, and a second export is cancelled from the progress' own button.
TEST_F(ReviewScreensTest, TheReportOfANineHundredNinetyNineShotPracticeIsSavedOrCancelled)
{
    QList<Series> long999 = filledSeries(100, 10);
    long999.last() = series(99, long999.last().shots.mid(0, 9));
    runTask(db->sessions().saveSession(session(QStringLiteral("long"), QStringLiteral("anna"), MatchMode::practice, TargetType::airPistol,
                                    long999, true, 240)));
    QThreadPool &pool = *QThreadPool::globalInstance();
    const int poolThreads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    const auto restorePool = qScopeGuard([&] { pool.setMaxThreadCount(poolThreads); });

    QmlSmoke smoke;
    ASSERT_NE(openList(smoke, QSize(1280, 800), *anna, MatchMode::practice), nullptr);
    SessionReviewState *review = openFirstCompletedReview(smoke);
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->input().series.size(), 100) << "the latest session is listed first";
    NoticeLog log(reviewNotice(smoke));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("long.pdf"));
    chooser.answer = path;
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("exportPdfButton")) && pagesAtRest(smoke, *review); }));
    click(smoke, findShown(smoke, QStringLiteral("exportPdfButton")));
    EXPECT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("reportProgress")) != nullptr; }))
        << "the progress shows while the report is made";
    QList<double> seen;
    // The clock runs while the report is made on a pool thread: the progress is polled on it, and
    // nothing on it bounds the making.
    ASSERT_TRUE(waitUntil([&] {
        if (review->exports()->busy() && (seen.isEmpty() || seen.last() != review->exports()->progress()))
            seen.append(review->exports()->progress());
        clock.advance(ReviewExports::kProgressPollMs);
        return log.texts.contains(QStringLiteral("PDF saved: long.pdf"));
    }, 120000)) << log.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(seen.size(), 2) << "the progress moved";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FALSE(review->exports()->busy());
    const std::unique_ptr<Poppler::Document> document = readPdf(readFile(path));
    ASSERT_TRUE(document);
    // The summary with its table of 100 series running over two more pages, 34 pages of three
    // series, and the analysis running onto a second page.
    const auto pageText = [&](int page) { return document->page(page)->text(QRectF()); };
    ASSERT_EQ(document->numPages(), 3 + 34 + 2);
    EXPECT_TRUE(pageText(2).contains(QStringLiteral("S100")));
    EXPECT_TRUE(pageText(3).contains(QStringLiteral("Series 1-3")));
    EXPECT_TRUE(pageText(36).contains(QStringLiteral("Series 100-100")));
    EXPECT_TRUE(pageText(37).contains(QStringLiteral("Analysis")));

    // Cancelled while it is made: told as a cancel, no save dialog, nothing written.
    log.texts.clear();
    const qsizetype asked = chooser.requests.size();
    chooser.answer = folder.filePath(QStringLiteral("cancelled.pdf"));
    click(smoke, findShown(smoke, QStringLiteral("exportPdfButton")));
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("cancelReportButton")) != nullptr; }));
    click(smoke, findShown(smoke, QStringLiteral("cancelReportButton")));
    ASSERT_TRUE(waitUntil([&] { return log.texts.contains(QStringLiteral("PDF export cancelled")); }, 120000))
        << log.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(chooser.requests.size(), asked);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("cancelled.pdf"))));
    EXPECT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("reportProgress")) == nullptr; }));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

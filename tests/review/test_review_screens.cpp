// The session list and the session review in a real window over a real database file with a
// session of every kind: a 60-shot match, a final, a 25 m match of twelve series, a 200-shot
// practice and an unfinished match. Every view loads without a QML warning at a phone, a desktop
// and a TV window size, and each page of each review is shown (and, with TARVEX_SCREENSHOT_DIR
// set, saved as a picture); then the whole road is driven by the keyboard alone: resume, delete
// with its confirmation, the review opened, paged and left.

#include "qml_smoke.h"
#include "quick_view_support.h"
#include "review_fixtures.h"
#include "test_environment.h"
#include "wait.h"

#include "data/database_helper.h"
#include "review/review_target_item.h"
#include "review/session_archive.h"
#include "review/session_resume_state.h"
#include "review/session_review_state.h"
#include "ui/app_error_boundary.h"
#include "ui/app_fonts.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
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
        archive = std::make_unique<DatabaseSessionArchive>(*db);
        anna = player(QStringLiteral("anna"), QStringLiteral("Anna Berg"), EventType::airPistol10m);
        ben = player(QStringLiteral("ben"), QStringLiteral("Ben Cole"), EventType::sportsPistol25m);
        runTask(db->insertPlayer(*anna));
        runTask(db->insertPlayer(*ben));

        runTask(db->saveSession(session(QStringLiteral("match"), QStringLiteral("anna"), MatchMode::match60,
                                        TargetType::airPistol, filledSeries(6, 10), true, 0)));
        runTask(db->saveSession(session(QStringLiteral("unfinished"), QStringLiteral("anna"), MatchMode::match60,
                                        TargetType::airPistol, filledSeries(2, 10), false, 60)));
        runTask(db->saveSession(session(QStringLiteral("empty"), QStringLiteral("anna"), MatchMode::match60,
                                        TargetType::airPistol, {}, false, 120)));
        QList<Series> finals = filledSeries(2, 5);
        for (int i = 2; i < 9; ++i)
            finals.append(series(i, filledSeries(1, 2)[0].shots));
        runTask(db->saveSession(session(QStringLiteral("final"), QStringLiteral("anna"), MatchMode::finals,
                                        TargetType::airPistol, finals, true)));
        runTask(db->saveSession(session(QStringLiteral("practice"), QStringLiteral("anna"), MatchMode::practice,
                                        TargetType::airPistol, filledSeries(20, 10), true)));
        QList<Series> sport = filledSeries(12, 5);
        for (Series &one : sport) {
            for (int k = 0; k < one.shots.size(); ++k)
                one.shots[k].time = 2.6 + 0.2 * k;
        }
        runTask(db->saveSession(session(QStringLiteral("sport"), QStringLiteral("ben"), MatchMode::match60,
                                        TargetType::custom, sport, true)));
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
        auto *list = new SessionResumeState({.archive = archive.get()}, who, mode, root);
        root->setProperty("list", QVariant::fromValue(list));
        QMetaObject::invokeMethod(root, "start");
        smoke.window()->requestActivate();
        waitUntil([&] { return smoke.window()->isActive(); }, 2000);
        waitUntil([&] { return !list->loading(); });
        return list;
    }

    static int depth(QmlSmoke &smoke) { return smoke.find(QStringLiteral("navigator"))->property("depth").toInt(); }

    static SessionReviewState *shownReview(QmlSmoke &smoke)
    {
        QQuickItem *screen = findShown(smoke, QStringLiteral("sessionReviewScreen"));
        return screen ? screen->property("review").value<SessionReviewState *>() : nullptr;
    }

    std::unique_ptr<DatabaseHelper> db;
    std::unique_ptr<DatabaseSessionArchive> archive;
    std::optional<Player> anna;
    std::optional<Player> ben;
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

} // namespace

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
    smoke.settle(350);
    EXPECT_GT(target->faceRenders(), 0) << "the picture was drawn";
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

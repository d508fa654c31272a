// The score sheet's views, loaded with states holding known shots: what they show, read back
// through their objects, and pictures of them at three window sizes (TARVEX_SCREENSHOT_DIR keeps
// them). Any QML warning fails the test.

#include "target/rapid_fire_layout_state.h"
#include "target/series_grid_model.h"
#include "target/target_display_state.h"
#include "target/target_page_item.h"
#include "ui/app_fonts.h"
#include "ui/theme_service.h"

#include "qml_smoke.h"
#include "quick_view_support.h"
#include "score_sheet_fixtures.h"

#include <QJSValue>
#include <functional>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// Writes a small QML host for a view, loads it in a window with a C++ model or state as its
// subject, and compares the shown texts and counts with values that follow from fixed shots. Data
// runs from the model to the view, while taps, keys and double taps run back, so those tests read
// the model to see the effect. The fixture installs the theme before a view loads. View changes
// that may come late are polled with waitUntil. The plugin imports link the static QML modules
// that the hosts import by name.
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)

namespace {

// The rapid fire test runs its tap steps only at 1280 by 800, so dropping or changing that entry
// would skip them without a failure.
const QList<QSize> kSizes{{400, 800}, {1280, 800}, {1920, 1080}};

// A host that sizes the metrics by its window and shows one view over the state it is given.
QUrl hostFile(QTemporaryDir &dir, const QString &view, const QString &binding)
{
    // The name depends on the view alone, so each window size writes the same file again;
    // WriteOnly empties it first.
    const QString path = dir.filePath(view + QStringLiteral("Host.qml"));
    QFile file(path);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function must return a URL.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("import QtQuick\nimport Tarvex.Ui\nimport Tarvex.Target\n"
                              "Rectangle {\n  id: host\n  required property var subject\n"
                              "  color: ThemeService.homeScreenColors.background\n"
                              "  Binding { target: Responsive; property: \"windowWidth\"; value: host.width }\n"
                              "  Binding { target: Responsive; property: \"windowHeight\"; value: host.height }\n"
                              "  %1 { objectName: \"view\"; anchors.fill: parent; %2: host.subject }\n}\n")
                   .arg(view, binding)
                   .toUtf8());
    // The file is closed, and so flushed, when it goes out of scope on return, before the caller
    // loads the URL.
    return QUrl::fromLocalFile(path);
}

QQuickItem *findItem(QmlSmoke &smoke, const QString &name)
{
    return smoke.findShown(name);
}

// A missing item gives a text such as "<missing seriesTitle>", so a failed comparison names what
// was not found instead of showing an empty string.
QString textOf(QmlSmoke &smoke, const QString &name)
{
    QObject *object = findItem(smoke, name);
    return object ? object->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

// Clicks the middle of the named item. The item's centre is mapped to scene coordinates first,
// because the mouse event is sent to the window and not to the item. The assertion ends only this
// helper: the calling test goes on after a missing item.
void tap(QmlSmoke &smoke, const QString &name)
{
    QQuickItem *item = findItem(smoke, name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(smoke.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Items of the window that stick out of it (cut off) and are shown.
QStringList cutOff(QQuickItem *item, const QRectF &window)
{
    // Walks the item tree depth first and returns the object names of the offenders, so an item
    // without a name is never reported though its children are still visited. A null or hidden
    // item gives an empty list and ends that branch.
    QStringList found;
    if (!item || !item->isVisible())
        return found;
    if (!item->objectName().isEmpty() && item->width() > 0) {
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // One pixel of slack on each side lets fractional layout positions pass: in a 400 wide
        // window a right edge at 400.6 is fine and one at 402 is reported.
        if (!window.adjusted(-1, -1, 1, 1).contains(rect) && !item->clip())
            found.append(item->objectName());
    }
    // A clipping item hides whatever reaches past its edge, as a scrolling list does with its far
    // rows, so its children may lie outside the window and are not checked.
    if (item->clip())
        return found;
    for (QQuickItem *child : item->childItems())
        found += cutOff(child, window);
    return found;
}

class ScoreSheetUi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hosts read ThemeService for their background as they load, so the instance has to be
        // in place before a test calls load.
        AppFonts::registerApplicationFonts();
        theme = std::make_unique<ThemeService>(nullptr);
        ThemeService::setInstance(theme.get());
    }
    void TearDown() override
    {
        // The shared pointer is cleared before the object it points to is deleted, so it never
        // dangles between the two steps.
        ThemeService::setInstance(nullptr);
        theme.reset();
    }

    QTemporaryDir dir;
    VirtualClock clock;
    std::unique_ptr<ThemeService> theme;
};

// Gives six series whose scores follow a formula, so the expected totals can be worked out by
// hand. The remainder is 0 to 26, which keeps scores between 8.0 and 10.6: series 1, shot 2 has (7
// + 6) % 27 = 13 and scores 9.3. The last series holds four shots and is therefore unfinished, and
// only the first carries sighting shots, three of them.
QList<Series> sixSeriesWithSighting()
{
    QList<Series> list;
    for (int i = 0; i < 6; ++i) {
        QList<double> scores;
        for (int k = 0; k < (i == 5 ? 4 : 10); ++k)
            scores.append(8.0 + ((i * 7 + k * 3) % 27) / 10.0);
        list.append(sheetSeries(i, scores, i == 0 ? QList<double>{9.1, 10.3, 8.7} : QList<double>{}));
    }
    return list;
}

TEST_F(ScoreSheetUi, SeriesGridShowsCardsTotalsAndReveals)
{
    // The grid is declared before the QmlSmoke that shows it, so the view is destroyed first and
    // never outlives its subject. The other tests keep the same order.
    SeriesGridModel grid(clock);
    grid.setPalette(theme->homeScreenColors());
    SeriesGridOptions options;
    options.showSightingShots = true;
    options.showDecimal = true;
    options.eventType = EventType::airRifle10m;
    grid.setOptions(options);
    grid.setSeries(sixSeriesWithSighting());
    grid.setCurrentSeriesIndex(5);
    for (const QSize &size : kSizes) {
        QmlSmoke smoke;
        smoke.load(hostFile(dir, QStringLiteral("SeriesGrid"), QStringLiteral("grid")), size,
                   {{QStringLiteral("subject"), QVariant::fromValue(&grid)}});
        ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
        // Six series cards and one for the sighting shots, which has a card of its own because
        // showSightingShots is set.
        EXPECT_EQ(smoke.find(QStringLiteral("view"))->property("count").toInt(), 7);
        // 9.1 + 10.3 + 8.7 = 28.1, the three sighting shots of the first series.
        EXPECT_EQ(textOf(smoke, QStringLiteral("sightingTotal")), QStringLiteral("28.1"));
        auto *view = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("view")));
        EXPECT_TRUE(cutOff(view, QRectF(QPointF(0, 0), size)).isEmpty())
            << cutOff(view, QRectF(QPointF(0, 0), size)).join(',').toStdString();
        quick_view::screenshot(smoke, QStringLiteral("series_grid_"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    }

    // Pass discs: a tap on a disc shows its score; the sighting cell beside it stays hidden.
    options.cells = {.kind = CellMarking::Kind::passDiscs, .passThreshold = 9.0};
    // The same grid keeps its series and only changes how cells are marked. The first two shots of
    // series 0 score 8.0 and 8.3, both under the threshold of 9.0.
    grid.setOptions(options);
    QmlSmoke smoke;
    smoke.load(hostFile(dir, QStringLiteral("SeriesGrid"), QStringLiteral("grid")), QSize(1280, 800),
               {{QStringLiteral("subject"), QVariant::fromValue(&grid)}});
    // Item names are the model's reveal keys with "cell_" in front: cell_0_0 is series 0, shot 0,
    // and the model knows it as "0_0".
    tap(smoke, QStringLiteral("cell_0_0"));
    EXPECT_TRUE(waitUntil([&] { return grid.isRevealed(QStringLiteral("0_0")); }));
    EXPECT_FALSE(grid.isRevealed(QStringLiteral("sighting_0")));

    // By the keyboard: Tab reaches the discs, Space and Return reveal the disc in focus, whose
    // ring shows.
    smoke.window()->requestActivate();
    // Key handling depends on the active focus item, which a window has only while it is active,
    // so the Tab presses wait for activation.
    ASSERT_TRUE(waitUntil([&] { return smoke.window()->isActive(); }));
    QQuickItem *focused = nullptr;
    QStringList passed;
    // Tabs until the second disc of series 0 has the focus and records each stop for the order
    // checks below. The limit of 20 ends the loop if focus never gets there, and the assertions
    // after it then print the stops.
    for (int i = 0; i < 20 && !(focused && focused->objectName() == QLatin1String("cell_0_1")); ++i) {
        QTest::keyClick(smoke.window(), Qt::Key_Tab);
        focused = smoke.window()->activeFocusItem();
        passed << (focused ? focused->objectName() : QStringLiteral("none"));
    }
    ASSERT_NE(focused, nullptr) << passed.join(',').toStdString();
    ASSERT_NE(focused, nullptr);
    ASSERT_EQ(focused->objectName(), QStringLiteral("cell_0_1"));
    // The sighting card's discs come first, in their order, as the card comes first.
    EXPECT_LT(passed.indexOf(QStringLiteral("cell_sighting_0")), passed.indexOf(QStringLiteral("cell_sighting_2")));
    EXPECT_LT(passed.indexOf(QStringLiteral("cell_sighting_2")), passed.indexOf(QStringLiteral("cell_0_0")))
        << passed.join(',').toStdString();
    // indexOf gives -1 for a name that was not visited, which would satisfy the first comparison
    // above. With this check the three together prove that all the named discs were visited: 0 <=
    // sighting_0 < sighting_2 < cell_0_0.
    EXPECT_GE(passed.indexOf(QStringLiteral("cell_sighting_0")), 0) << passed.join(',').toStdString();
    QQuickItem *ring = focused->findChild<QQuickItem *>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    // Focus alone must not reveal a score; only the key press that follows does.
    EXPECT_FALSE(grid.isRevealed(QStringLiteral("0_1")));
    QTest::keyClick(smoke.window(), Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return grid.isRevealed(QStringLiteral("0_1")); }));
    // Either key toggles the disc, so Return on the disc that Space has revealed hides it.
    QTest::keyClick(smoke.window(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !grid.isRevealed(QStringLiteral("0_1")); })) << "Return hides it again";
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
}

// Scores to the tenth read at the size a whole score has, in the panel's width beside the target:
// a series card then lays its cells out in two lines of five.
TEST_F(ScoreSheetUi, DecimalScoresReadAsLargeAsWholeOnes)
{
    // Builds a fresh grid and window for whole or decimal scores and returns the smallest pixel
    // size among the scores drawn. The smallest counts because one cell with a long text, such as
    // 10.4, may shrink while 9.8 still fits. Both calls use the same ten shots and the same 380 by
    // 600 window, so only the number format differs.
    const auto fittedSize = [&](bool decimal) {
        SeriesGridModel grid(clock);
        grid.setPalette(theme->homeScreenColors());
        SeriesGridOptions options;
        options.showDecimal = decimal;
        options.showSeriesTotals = true;
        options.eventType = EventType::airPistol10m;
        grid.setOptions(options);
        grid.setSeries({sheetSeries(0, {10.4, 9.8, 10.0, 8.7, 10.9, 9.9, 10.1, 9.5, 10.6, 9.3}, {})});
        grid.setCurrentSeriesIndex(0);
        QmlSmoke smoke;
        smoke.load(hostFile(dir, QStringLiteral("SeriesGrid"), QStringLiteral("grid")), QSize(380, 600),
                   {{QStringLiteral("subject"), QVariant::fromValue(&grid)}});
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
        auto *view = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("view")));
        EXPECT_TRUE(cutOff(view, QRectF(0, 0, 380, 600)).isEmpty()) << cutOff(view, QRectF(0, 0, 380, 600)).join(',').toStdString();
        // Larger than a real score size, so a result that is still 1000 means no cell text was
        // found; the check on the whole scores relies on this.
        int smallest = 1000;
        // Held in a std::function because the lambda calls itself, which it cannot do through an
        // auto variable.
        const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
            if (item->objectName() == QLatin1String("cellText") && item->isVisible() && !item->property("text").toString().isEmpty())
                smallest = std::min(smallest, item->property("fontInfo").value<QJSValue>().property(QStringLiteral("pixelSize")).toInt());
            for (QQuickItem *child : item->childItems())
                visit(child);
        };
        visit(view);
        quick_view::screenshot(smoke, QStringLiteral("series_grid_"), QStringLiteral("%1_380").arg(decimal ? "decimal" : "whole"));
        return smallest;
    };
    const int whole = fittedSize(false);
    const int decimal = fittedSize(true);
    ASSERT_LT(whole, 1000) << "no score drawn";
    // Equal sizes pass: decimals may be drawn larger than whole scores but not smaller.
    EXPECT_GE(decimal, whole) << "10.4 drawn at " << decimal << " px, 10 at " << whole << " px";
}

// A shot fills the next cell of the current card: the card's cells stay and show it (made anew at
// every shot, they cost the UI thread a good part of the shot's time), the other cells keep theirs.
TEST_F(ScoreSheetUi, SeriesGridShotFillsTheCellsInPlace)
{
    SeriesGridModel grid(clock);
    grid.setPalette(theme->homeScreenColors());
    SeriesGridOptions options;
    options.showDecimal = true;
    options.eventType = EventType::airRifle10m;
    grid.setOptions(options);
    QList<Series> series = sixSeriesWithSighting();
    grid.setSeries(series);
    grid.setCurrentSeriesIndex(5);
    QmlSmoke smoke;
    smoke.load(hostFile(dir, QStringLiteral("SeriesGrid"), QStringLiteral("grid")), QSize(1280, 800),
               {{QStringLiteral("subject"), QVariant::fromValue(&grid)}});
    ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
    // Searches inside the named cell, because every cell calls its text item "cellText" and a
    // search of the whole window could find another cell's.
    const auto cellText = [&](const QString &cell) {
        QQuickItem *item = findItem(smoke, cell);
        QObject *text = item ? item->findChild<QObject *>(QStringLiteral("cellText")) : nullptr;
        return text ? text->property("text").toString() : QStringLiteral("<missing %1>").arg(cell);
    };
    // The addresses are kept to show later that the same items are still there. Series 5 has four
    // shots, so cell_5_0 is filled and cell_5_4 is the first empty one, shown as "-".
    QQuickItem *first = findItem(smoke, QStringLiteral("cell_5_0"));
    QQuickItem *next = findItem(smoke, QStringLiteral("cell_5_4"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(next, nullptr);
    const QString firstText = cellText(QStringLiteral("cell_5_0"));
    EXPECT_EQ(cellText(QStringLiteral("cell_5_4")), QStringLiteral("-"));

    series[5].shots.append(sheetShot(9.4, 1, 1));
    // The whole list is handed over again with one shot added, so it is up to the grid to change
    // only the cell that differs.
    grid.setSeries(series);
    // The new text has to arrive before the items are compared; checked earlier, the addresses
    // would match simply because nothing had been updated yet.
    EXPECT_TRUE(waitUntil([&] { return cellText(QStringLiteral("cell_5_4")) == QStringLiteral("9.4"); }))
        << cellText(QStringLiteral("cell_5_4")).toStdString();
    EXPECT_EQ(findItem(smoke, QStringLiteral("cell_5_4")), next);
    EXPECT_EQ(findItem(smoke, QStringLiteral("cell_5_0")), first);
    EXPECT_EQ(cellText(QStringLiteral("cell_5_0")), firstText);
    // The cell after the new shot stays empty, so one shot fills one cell.
    EXPECT_EQ(cellText(QStringLiteral("cell_5_5")), QStringLiteral("-"));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
}

TEST_F(ScoreSheetUi, TargetDisplayOnEveryFace)
{
    const std::pair<EventType, const char *> faces[] = {{EventType::airPistol10m, "air_pistol"},
                                                        {EventType::airRifle10m, "air_rifle"},
                                                        {EventType::standardPistol25m, "standard_pistol"},
                                                        {EventType::rapidFire25m, "rapid_fire"},
                                                        {EventType::rifleProne50m, "rifle_50m"}};
    for (const auto &[event, name] : faces) {
        TargetDisplayState display(clock);
        TargetDisplayInputs inputs;
        inputs.eventType = event;
        inputs.seriesList = sixSeriesWithSighting();
        // Counted from 0, so this is the second series: titled "Series 2" and found on page 2,
        // because page 0 holds the sighting shots and moves every series one page on.
        inputs.currentSeriesIndex = 1;
        inputs.showSightingShots = true;
        inputs.showGroupAnalysis = true;
        inputs.matchMode = MatchMode::match60;
        inputs.currentPhase = MatchPhase::match;
        display.setInputs(inputs);
        for (const QSize &size : kSizes) {
            QmlSmoke smoke;
            smoke.load(hostFile(dir, QStringLiteral("TargetDisplay"), QStringLiteral("display")), size,
                       {{QStringLiteral("subject"), QVariant::fromValue(&display)}});
            ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
            QObject *pageView = smoke.find(QStringLiteral("pageView"));
            EXPECT_EQ(pageView->property("count").toInt(), 7);
            // The view is put on the current series once it has laid out its pages.
            EXPECT_TRUE(waitUntil([&] { return pageView->property("currentIndex").toInt() == 2; }))
                << pageView->property("currentIndex").toInt();
            // Waits for a drawn frame after the page change, so that the texts, the painter and
            // the picture belong to the new page.
            ASSERT_TRUE(smoke.nextFrame());
            EXPECT_EQ(textOf(smoke, QStringLiteral("seriesTitle")), QStringLiteral("Series 2"));
            auto *page = qobject_cast<TargetPageItem *>(findItem(smoke, QStringLiteral("page2")));
            ASSERT_NE(page, nullptr);
            ASSERT_NE(page->painter(), nullptr);
            // Series 1 has ten shots, and its sighting list is empty.
            EXPECT_EQ(page->painter()->shots.size(), 10);
            // The decimal total, then the total of the whole scores in brackets. Series 1 is 8.7,
            // 9.0, 9.3, 9.6, 9.9, 10.2, 10.5, 8.1, 8.4 and 8.7, which adds up to 92.4; with the
            // tenths cut off each shot first it is 88. Cutting the sum instead would give 92.
            EXPECT_EQ(textOf(smoke, QStringLiteral("statValueTotal")), QStringLiteral("92.4 (88)"));
            auto *view = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("view")));
            EXPECT_TRUE(cutOff(view, QRectF(QPointF(0, 0), size)).isEmpty())
                << cutOff(view, QRectF(QPointF(0, 0), size)).join(',').toStdString();
            quick_view::screenshot(smoke, QStringLiteral("target_display_"),
                       QStringLiteral("%1_%2x%3").arg(QLatin1String(name)).arg(size.width()).arg(size.height()));
        }
    }
}

TEST_F(ScoreSheetUi, TargetDisplayDoubleTapAndSightingPage)
{
    TargetDisplayState display(clock);
    TargetDisplayInputs inputs;
    inputs.eventType = EventType::airPistol10m;
    inputs.seriesList = sixSeriesWithSighting();
    inputs.showSightingShots = true;
    display.setInputs(inputs);
    QmlSmoke smoke;
    smoke.load(hostFile(dir, QStringLiteral("TargetDisplay"), QStringLiteral("display")), QSize(1280, 800),
               {{QStringLiteral("subject"), QVariant::fromValue(&display)}});
    // Page 0 is the sighting page. It is chosen through the state, so the title check shows that
    // the view follows it.
    display.setCurrentPage(0);
    EXPECT_TRUE(waitUntil([&] { return textOf(smoke, QStringLiteral("seriesTitle")) == QStringLiteral("Sighting Shots"); }))
        << textOf(smoke, QStringLiteral("seriesTitle")).toStdString();
    auto *pageView = smoke.find(QStringLiteral("pageView"));
    // The page has come to rest before the double tap.
    ASSERT_TRUE(waitUntil([&] { return !pageView->property("moving").toBool(); }));
    ASSERT_TRUE(smoke.nextFrame());
    // 9.1, 10.3 and 8.7 add up to 28.1, and 9 + 10 + 8 = 27 without the tenths.
    EXPECT_EQ(textOf(smoke, QStringLiteral("statValueTotal")), QStringLiteral("28.1 (27)"));
    auto *pages = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("pageView")));
    const QPoint centre = pages->mapToScene(QPointF(pages->width() / 2, pages->height() / 2)).toPoint();
    QTest::mouseDClick(smoke.window(), Qt::LeftButton, Qt::NoModifier, centre);
    // The zoom is read from the state and not from the view, which shows that the double tap
    // reached it.
    EXPECT_TRUE(waitUntil([&] { return display.zoom() == 5.0; })) << display.zoom();
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join('\n').toStdString();
}

// Makes a shot for one of the five targets, with a position that depends on the target so the
// shots do not coincide: target 1 lies at (-20, 0), target 2 at (0, 10) and target 3 at (20, -10).
Shot turning(double score, int target, double time)
{
    Shot shot = sheetShot(score, -40.0 + 20 * target, 10.0 * (target % 3) - 10);
    shot.t = target;
    shot.time = time;
    return shot;
}

TEST_F(ScoreSheetUi, RapidFireLayoutAndColumn)
{
    RapidFireLayoutState layout;
    // Target 4 gets no shot, which leaves the series at four of five and gives the tap below an
    // empty target to open.
    layout.setShots({turning(9.7, 1, 0.92), turning(10.4, 2, 1.61), turning(8.2, 3, 2.35), turning(6.9, 5, 3.88)});
    layout.setGreenLight(true);
    for (const QSize &size : kSizes) {
        QmlSmoke views;
        // This host is written here because it holds two views side by side, the column and the
        // layout, where hostFile places a single view that fills the window.
        const QString path = dir.filePath(QStringLiteral("RapidHost.qml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nimport Tarvex.Ui\nimport Tarvex.Target\n"
                   "Rectangle {\n  id: host\n  required property var subject\n"
                   "  color: ThemeService.homeScreenColors.background\n"
                   "  Binding { target: Responsive; property: \"windowWidth\"; value: host.width }\n"
                   "  Binding { target: Responsive; property: \"windowHeight\"; value: host.height }\n"
                   "  RapidFireShotColumn { id: column; objectName: \"column\"; layout: host.subject;"
                   " anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter }\n"
                   "  RapidFireTargetLayout { objectName: \"view\"; layout: host.subject;"
                   " anchors.left: column.right; anchors.right: parent.right; height: parent.height }\n}\n");
        // The load comes next in the same scope, so the file is closed by hand to get its contents
        // onto the disk first.
        file.close();
        views.load(QUrl::fromLocalFile(path), size, {{QStringLiteral("subject"), QVariant::fromValue(&layout)}});
        ASSERT_TRUE(views.problems().isEmpty()) << views.problems().join('\n').toStdString();
        // 9.7 + 10.4 + 8.2 + 6.9 = 35.2.
        EXPECT_EQ(textOf(views, QStringLiteral("seriesTotal")), QStringLiteral("35.2"));
        EXPECT_EQ(textOf(views, QStringLiteral("shotCount")), QStringLiteral(" (4/5)"));
        // Starts from the window's content item so that the shot column is checked as well as the
        // target layout.
        QQuickItem *root = views.window()->contentItem();
        EXPECT_TRUE(cutOff(root, QRectF(QPointF(0, 0), size)).isEmpty())
            << cutOff(root, QRectF(QPointF(0, 0), size)).join(',').toStdString();
        quick_view::screenshot(views, QStringLiteral("rapid_fire_"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
        if (size == QSize(1280, 800)) {
            tap(views, QStringLiteral("smallTarget4"));
            // Read straight after the click with no wait, so the state has to change while the
            // click is being handled.
            EXPECT_EQ(layout.expandedTarget(), 4);
            EXPECT_EQ(textOf(views, QStringLiteral("expandedScore")), QStringLiteral("No shot"));
            quick_view::screenshot(views, QStringLiteral("rapid_fire_"), QStringLiteral("expanded"));
            tap(views, QStringLiteral("expandedTarget4"));
            // 0 stands for no expanded target, as targets count from 1. Closing it also matters
            // for the next size, because all sizes share this one layout state.
            EXPECT_EQ(layout.expandedTarget(), 0);
        }
    }
}

} // namespace

// The painted target item: it loads from its QML module, draws the same picture as its painter,
// and redraws the face only when the face changes.

#include "target/target_face_item.h"
#include "target/target_painter_factory.h"

#include "qml_smoke.h"

#include <QImage>
#include <QPainter>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Pulls the QML module's plugin into this test binary, so that "import Tarvex.Target" in the
// inline QML below can resolve when the module is linked statically.
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)

namespace {

Shot shotAt(double x, double y)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = 9;
    return shot;
}

// Calls the item's paint() directly into an image of the item's own size, without grabbing the
// window. The transparent start matches the expected image below, so the two can be compared pixel
// for pixel.
QImage paintItem(TargetFaceItem &item)
{
    QImage image(int(item.width()), int(item.height()), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    item.paint(&p);
    return image;
}

TEST(TargetFaceItem, DrawsThePainterOverItsKeptFace)
{
    QmlSmoke smoke;
    smoke.loadData("import QtQuick\nimport Tarvex.Target\n"
                   "Item { width: 320; height: 320\n"
                   "  TargetFaceItem { objectName: \"face\"; anchors.fill: parent } }",
                   QSize(320, 320));
    // Load problems are checked before the lookup, so a failed import is reported with its
    // messages and not just as a null item.
    ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    auto *item = qobject_cast<TargetFaceItem *>(smoke.find(QStringLiteral("face")));
    ASSERT_NE(item, nullptr);

    QList<Shot> shots{shotAt(-20, 10)};
    item->setPainter(TargetPainterFactory::createPainter(EventType::airPistol10m, shots, 1.5));
    ASSERT_TRUE(smoke.nextFrame());
    const QImage first = paintItem(*item);
    QImage expected(320, 320, QImage::Format_ARGB32);
    expected.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is compared.
        QPainter p(&expected);
        item->painter()->paint(p, QSizeF(320, 320));
    }
    EXPECT_EQ(first, expected);
    // The baseline is read after both the scene's frame and the direct paint, so a later rise can
    // only come from the steps that follow. The exact count is left open; at least one render is
    // required.
    const int rendersAfterFirst = item->faceRenders();
    EXPECT_GE(rendersAfterFirst, 1);

    // A new shot: the face is reused.
    shots.append(shotAt(5, -5));
    // Event and zoom stay the same and only the shot list grows, so the render count must not move
    // although the picture does.
    item->setPainter(TargetPainterFactory::createPainter(EventType::airPistol10m, shots, 1.5));
    ASSERT_TRUE(smoke.nextFrame());
    const QImage second = paintItem(*item);
    EXPECT_NE(second, first);
    EXPECT_EQ(item->faceRenders(), rendersAfterFirst);

    // Another zoom: the face is drawn again. The group overlay is drawn over the shots.
    item->setPainter(TargetPainterFactory::createPainter(EventType::airPistol10m, shots, 3.0));
    // The overlay gets its own zoom, which has to match the painter's 3.0 for the group to sit on
    // the shots.
    item->setGroupAnalysis(GroupAnalysisPainter(shots, TargetFace::airPistol, 3.0));
    ASSERT_TRUE(smoke.nextFrame());
    paintItem(*item);
    EXPECT_GT(item->faceRenders(), rendersAfterFirst);
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(TargetFaceItem, ADragMovesAZoomedPictureNoFurtherThanItsFaceReaches)
{
    QmlSmoke smoke;
    smoke.loadData("import QtQuick\nimport Tarvex.Target\n"
                   "Item { width: 300; height: 300\n"
                   "  TargetFaceItem { objectName: \"face\"; anchors.fill: parent } }",
                   QSize(300, 300));
    auto *item = qobject_cast<TargetFaceItem *>(smoke.find(QStringLiteral("face")));
    ASSERT_NE(item, nullptr);
    const QList<Shot> shots{shotAt(0, 0)};

    item->setPainter(TargetPainterFactory::createPainter(EventType::airPistol10m, shots, 1.0));
    item->panBy(40, 40);
    EXPECT_EQ(item->pan(), QPointF(0, 0)) << "an unzoomed face fills the item: nothing to move";

    item->setPainter(TargetPainterFactory::createPainter(EventType::airPistol10m, shots, 3.0));
    const QImage still = paintItem(*item);
    item->panBy(40, -25);
    EXPECT_EQ(item->pan(), QPointF(40, -25));
    const QImage moved = paintItem(*item);
    // The picture moved with the drag: what was at the centre is now 40 right and 25 up.
    EXPECT_EQ(moved.pixel(150 + 40, 150 - 25), still.pixel(150, 150));
    EXPECT_NE(moved, still);

    // From (40, -25) this asks for (1040, -1025), which is held at (300, -300). At zoom 3 the face
    // is 900 px wide in a 300 px item, leaving (900 - 300) / 2 = 300 each way.
    item->panBy(1000, -1000);
    EXPECT_EQ(item->pan(), QPointF(TargetFaceItem::maxPan(300, 3.0), -TargetFaceItem::maxPan(300, 3.0)));
    EXPECT_DOUBLE_EQ(TargetFaceItem::maxPan(300, 3.0), 300.0);
    // The excess of the previous drag is not remembered: 300 - 100 gives 200, whereas a stored
    // 1040 would still be pinned at 300.
    item->panBy(-100, 0);
    EXPECT_EQ(item->pan().x(), 200.0) << "a drag back moves it at once";

    // Back at zoom 1 the picture sits in the middle again.
    item->setPainter(TargetPainterFactory::createPainter(EventType::airPistol10m, shots, 1.0));
    // The pan was (200, -300) until setPainter, which alone brings it back within the zero range
    // of zoom 1.
    EXPECT_EQ(item->pan(), QPointF(0, 0));
}

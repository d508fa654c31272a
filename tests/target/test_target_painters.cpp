// The five target faces drawn into images and checked by pixel probes at known rings; the
// overlays, the factory's choice of face, the repaint rules, the face cache and the
// group-analysis overlay.
//
// With TARVEX_RENDER_DIR set, the face pictures are also written there as PNG files to be looked at.

#include "target/group_analysis_painter.h"
#include "target/rapid_fire_pistol_target_painter.h"
#include "target/rifle50m_target_painter.h"
#include "target/standard_pistol_target_painter.h"
#include "target/target_face_cache.h"
#include "target/target_painter_factory.h"

#include "message_capture.h"
#include "text_recorder.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSize = 600;
const QPointF kCentre(kSize / 2.0, kSize / 2.0);

Shot painterShotAt(double x, double y, ShotType type = ShotType::match, int score = 9)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    shot.decimalScore = score;
    shot.type = type;
    return shot;
}

QImage render(const TargetPainter &painter, int width = kSize, int height = kSize)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter.paint(p, QSizeF(width, height));
    return image;
}

void saveForViewing(const QImage &image, const QString &name)
{
    const QByteArray dir = qgetenv("TARVEX_RENDER_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/target-") + name + QStringLiteral(".png"));
}

QColor pixel(const QImage &image, QPointF at) { return image.pixelColor(int(std::floor(at.x())), int(std::floor(at.y()))); }

// A point at distance r (px) from the centre along the lower-right diagonal, away from the
// ring numbers, which stand on the axes.
QPointF diagonal(double r) { return kCentre + QPointF(r / std::sqrt(2.0), r / std::sqrt(2.0)); }

int luminance(const QColor &c) { return (c.red() * 299 + c.green() * 587 + c.blue() * 114) / 1000; }

// Darkest and lightest luminance between two distances (px) from the centre, in quarter pixels,
// along a ray 10 degrees below the horizontal axis: thin ring lines cross its pixels almost
// square on, and the ring numbers on the axis stay clear of it.
std::pair<int, int> luminanceRange(const QImage &image, double from, double to)
{
    const double angle = 10.0 * M_PI / 180.0;
    int darkest = 255, lightest = 0;
    for (double r = from; r <= to; r += 0.25) {
        const int l = luminance(pixel(image, kCentre + QPointF(r * std::cos(angle), r * std::sin(angle))));
        darkest = std::min(darkest, l);
        lightest = std::max(lightest, l);
    }
    return {darkest, lightest};
}

// Darkest and lightest luminance in a square box around a point.
std::pair<int, int> boxRange(const QImage &image, QPointF centre, int half)
{
    int darkest = 255, lightest = 0;
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) {
            const int l = luminance(pixel(image, centre + QPointF(dx, dy)));
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    }
    return {darkest, lightest};
}

// How much greener than red the greenest pixel is on the vertical axis below the centre between
// two distances (px): a green circle stroked there shows up even where it covers pixels only in part.
int greenestBelowCentre(const QImage &image, double from, double to)
{
    int best = -255;
    for (double r = from; r <= to; r += 0.25) {
        const QColor c = pixel(image, kCentre + QPointF(0, r));
        best = std::max(best, c.green() - c.red());
    }
    return best;
}

::testing::AssertionResult colourIs(const QImage &image, QPointF at, const QColor &expected, int tolerance = 6)
{
    const QColor c = pixel(image, at);
    if (std::abs(c.red() - expected.red()) <= tolerance && std::abs(c.green() - expected.green()) <= tolerance
        && std::abs(c.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel at (" << at.x() << ", " << at.y() << ") is " << c.name().toStdString()
                                         << ", expected " << expected.name().toStdString();
}

// Canvas position of a shot position in mm.
QPointF canvasAt(const TargetPainter &p, double x, double y)
{
    const double s = p.pixelsPerMm(kSize);
    return kCentre + QPointF(x * s, y * s);
}

// A point inside a shot's disc but clear of its centred label: three quarters of the radius to
// the left.
QPointF besideLabel(const TargetPainter &p, double x, double y, double rho)
{
    return canvasAt(p, x, y) - QPointF(0.75 * rho * p.pixelsPerMm(kSize), 0);
}

QList<DrawnText> textsOf(const TargetPainter &painter)
{
    TextRecorder recorder(kSize);
    {
        QPainter p(&recorder);
        painter.paint(p, QSizeF(kSize, kSize));
    }
    return recorder.texts;
}

// The text drawn centred at a point, if any (glyph placement moves it by a fraction of a pixel).
std::optional<DrawnText> textAt(const QList<DrawnText> &texts, QPointF at)
{
    for (const DrawnText &t : texts) {
        if (QLineF(t.centre, at).length() < 0.5)
            return t;
    }
    return std::nullopt;
}

const QColor kWhite(Qt::white);
const QColor kBlack(Qt::black);

TEST(TargetFacePictures, AirPistol)
{
    const AirPistolTargetPainter painter({painterShotAt(-40, 30), painterShotAt(6, 20, ShotType::sighting), painterShotAt(12, -8)}, 1.0);
    const QImage image = render(painter);
    saveForViewing(image, QStringLiteral("air-pistol"));
    const double s = painter.pixelsPerMm(kSize);
    EXPECT_NEAR(s, 600.0 / 204.0 * 1.25, 1e-12);

    EXPECT_TRUE(colourIs(image, QPointF(5, 5), kWhite));
    EXPECT_TRUE(colourIs(image, diagonal(25 * s), kBlack)); // ring 7, inside the black disc
    EXPECT_TRUE(colourIs(image, diagonal(18 * s), kBlack)); // ring 8
    EXPECT_TRUE(colourIs(image, diagonal(35 * s), kWhite)); // ring 6
    EXPECT_LT(luminanceRange(image, 77.75 * s - 3, 77.75 * s + 3).first, 100);    // black line of ring 1
    EXPECT_LT(luminanceRange(image, 53.75 * s - 3, 53.75 * s + 3).first, 100);    // black line, ring 4
    EXPECT_GT(luminanceRange(image, 21.75 * s - 3, 21.75 * s + 3).second, 90);    // white line of ring 8
    EXPECT_GT(luminanceRange(image, 2.5 * s - 1.5, 2.5 * s + 1.5).second, 90);    // inner-ten line
    // Ring numbers: "1" in black on white at the top, "7" in white on the black disc.
    EXPECT_LT(boxRange(image, kCentre - QPointF(0, 73.75 * s), 6).first, 100);
    EXPECT_GT(boxRange(image, kCentre - QPointF(0, 25.75 * s), 6).second, 150);
    // Earlier shots grey, the last one light green.
    EXPECT_TRUE(colourIs(image, besideLabel(painter, -40, 30, 2.25), TargetColours::shotGrey));
    EXPECT_TRUE(colourIs(image, besideLabel(painter, 6, 20, 2.25), TargetColours::shotGrey));
    EXPECT_TRUE(colourIs(image, besideLabel(painter, 12, -8, 2.25), TargetColours::lightGreen));
}

TEST(TargetFacePictures, AMissIsNotDrawnAsAHit)
{
    // A miss keeps the position it was given (a final's unfired shot has none: the centre).
    Shot miss = painterShotAt(40, -30);
    miss.miss = true;
    Shot centreMiss = painterShotAt(0, 0);
    centreMiss.miss = true;
    const AirPistolTargetPainter painter({painterShotAt(-40, 30), miss, centreMiss}, 1.0);
    const QImage image = render(painter);
    EXPECT_TRUE(colourIs(image, besideLabel(painter, -40, 30, 2.25), TargetColours::shotGrey));
    EXPECT_TRUE(colourIs(image, besideLabel(painter, 40, -30, 2.25), kWhite));
    EXPECT_TRUE(colourIs(image, besideLabel(painter, 0, 0, 2.25), kBlack)) << "the centre shows the face, not a shot";
}

TEST(TargetFacePictures, AirRifle)
{
    const AirRifleTargetPainter painter({painterShotAt(-8, 6), painterShotAt(3, -4)}, 1.0);
    const QImage image = render(painter);
    saveForViewing(image, QStringLiteral("air-rifle"));
    const double s = painter.pixelsPerMm(kSize);
    EXPECT_NEAR(s, 12.5, 1e-12);

    EXPECT_TRUE(colourIs(image, kCentre, kWhite));          // the filled ten dot
    EXPECT_TRUE(colourIs(image, diagonal(14 * s), kBlack)); // ring 4, inside the disc
    EXPECT_TRUE(colourIs(image, diagonal(11.5 * s), kBlack));
    EXPECT_TRUE(colourIs(image, diagonal(17 * s), kWhite)); // ring 3, outside the disc
    EXPECT_TRUE(colourIs(image, diagonal(23.5 * s), kWhite));
    EXPECT_LT(luminanceRange(image, 22.75 * s - 3, 22.75 * s + 3).first, 60);  // black line, ring 1
    EXPECT_GT(luminanceRange(image, 12.75 * s - 3, 12.75 * s + 3).second, 200); // white line, ring 5
    EXPECT_LT(boxRange(image, kCentre - QPointF(0, 21.5 * s), 8).first, 100);  // "1" in black
    EXPECT_GT(boxRange(image, kCentre + QPointF(0, 14.0 * s), 8).second, 150); // "4" in white, below
    EXPECT_TRUE(colourIs(image, besideLabel(painter, -8, 6, 2.25), TargetColours::shotGrey));
    EXPECT_TRUE(colourIs(image, besideLabel(painter, 3, -4, 2.25), TargetColours::lightGreen));
}

TEST(TargetFacePictures, StandardPistol)
{
    const StandardPistolTargetPainter painter({painterShotAt(-120, 60), painterShotAt(30, -20), painterShotAt(-10, 15)}, 1.0);
    const QImage image = render(painter);
    saveForViewing(image, QStringLiteral("standard-pistol"));
    const double s = painter.pixelsPerMm(kSize);
    EXPECT_NEAR(s, 600.0 / 522.5, 1e-12);

    EXPECT_TRUE(colourIs(image, QPointF(5, 5), kWhite));
    EXPECT_TRUE(colourIs(image, diagonal(90 * s), kBlack));  // ring 7, inside the 200 mm disc
    EXPECT_TRUE(colourIs(image, diagonal(110 * s), kWhite)); // ring 6
    EXPECT_LT(boxRange(image, kCentre - QPointF(0, 237.5 * s), 4).first, 150); // "1" in black
    EXPECT_GT(boxRange(image, kCentre - QPointF(0, 87.5 * s), 4).second, 150); // "7" in white

    // Closer in, the shots and the thin lines are large enough to probe.
    const StandardPistolTargetPainter zoomed(painter.shots, 3.0);
    const QImage close = render(zoomed);
    saveForViewing(close, QStringLiteral("standard-pistol-zoom3"));
    const double z = zoomed.pixelsPerMm(kSize);
    EXPECT_GT(luminanceRange(close, 75 * z - 2, 75 * z + 2).second, 100);  // white line of ring 8
    EXPECT_GT(luminanceRange(close, 12.5 * z - 2, 12.5 * z + 2).second, 100); // inner-ten line
    EXPECT_TRUE(colourIs(close, besideLabel(zoomed, 30, -20, 2.8), TargetColours::shotGrey));
    EXPECT_TRUE(colourIs(close, besideLabel(zoomed, -10, 15, 2.8), TargetColours::lightGreen));
}

TEST(TargetFacePictures, RapidFirePistol)
{
    const RapidFirePistolTargetPainter painter({painterShotAt(60, -90), painterShotAt(-30, 20)}, 1.0);
    const QImage image = render(painter);
    saveForViewing(image, QStringLiteral("rapid-fire-pistol"));
    const double s = painter.pixelsPerMm(kSize);
    EXPECT_NEAR(s, 600.0 / 550.0 * 0.9, 1e-12);

    EXPECT_TRUE(colourIs(image, QPointF(5, 5), kWhite));      // outside the 500 mm disc
    EXPECT_TRUE(colourIs(image, diagonal(230 * s), kBlack));  // ring 5
    EXPECT_TRUE(colourIs(image, diagonal(30 * s), kBlack));   // ring 10, no white disc here
    // The white bars: 125 x 5 mm centred at x = +-187.5 mm.
    for (double x : {-187.5, -140.0, 140.0, 187.5, 240.0})
        EXPECT_TRUE(colourIs(image, canvasAt(painter, x, 0), kWhite)) << x;
    EXPECT_TRUE(colourIs(image, canvasAt(painter, 187.5, 6), kBlack));
    EXPECT_TRUE(colourIs(image, canvasAt(painter, 100, 0), kBlack)); // between the bars
    // "5" at the top in bold white.
    EXPECT_GT(boxRange(image, kCentre - QPointF(0, 230 * s), 5).second, 150);

    const RapidFirePistolTargetPainter zoomed(painter.shots, 3.0);
    const QImage close = render(zoomed);
    saveForViewing(close, QStringLiteral("rapid-fire-pistol-zoom3"));
    const double z = zoomed.pixelsPerMm(kSize);
    EXPECT_GT(luminanceRange(close, 50 * z - 2, 50 * z + 2).second, 100); // white line of ring 10
    EXPECT_GT(luminanceRange(close, 25 * z - 2, 25 * z + 2).second, 100); // inner-ten line
    EXPECT_TRUE(colourIs(close, besideLabel(zoomed, 60, -90, 2.8), TargetColours::shotGrey));
    EXPECT_TRUE(colourIs(close, besideLabel(zoomed, -30, 20, 2.8), TargetColours::lightGreen));
}

TEST(TargetFacePictures, Rifle50m)
{
    const Rifle50mTargetPainter painter({painterShotAt(20, 35), painterShotAt(-12, -6), painterShotAt(4, 3)}, 1.0);
    const QImage image = render(painter);
    saveForViewing(image, QStringLiteral("rifle-50m"));
    const double s = painter.pixelsPerMm(kSize);
    EXPECT_NEAR(s, 3.6, 1e-12);

    EXPECT_TRUE(colourIs(image, QPointF(5, 5), kWhite));
    EXPECT_TRUE(colourIs(image, diagonal(50 * s), kBlack));  // ring 4, inside the 112.4 mm disc
    EXPECT_TRUE(colourIs(image, diagonal(65 * s), kWhite));  // ring 3
    EXPECT_LT(luminanceRange(image, 77.2 * s - 2, 77.2 * s + 2).first, 200);   // black line, ring 1
    EXPECT_GT(luminanceRange(image, 53.2 * s - 2, 53.2 * s + 2).second, 100);  // white line, ring 4
    EXPECT_LT(boxRange(image, kCentre - QPointF(0, 73.2 * s), 6).first, 100);  // "1" in black
    EXPECT_GT(boxRange(image, kCentre - QPointF(0, 49.2 * s), 6).second, 150); // "4" in white
    EXPECT_TRUE(colourIs(image, besideLabel(painter, 20, 35, 2.8), TargetColours::shotGrey));
    EXPECT_TRUE(colourIs(image, besideLabel(painter, 4, 3, 2.8), TargetColours::lightGreen));
}

TEST(TargetPainter, BackgroundSightingMarkAndZoomClamp)
{
    const QImage pale = render(StandardPistolTargetPainter({}, 1.0, true, true));
    EXPECT_TRUE(colourIs(pale, QPointF(5, 5), TargetColours::paleBackground, 0));
    // The sighting mark: a grey triangle in the top right corner with legs of a tenth of the width.
    EXPECT_TRUE(colourIs(pale, QPointF(kSize - 3, 3), TargetColours::shotGrey, 0));
    EXPECT_TRUE(colourIs(pale, QPointF(kSize - 3, 0.1 * kSize - 8), TargetColours::shotGrey, 0));
    EXPECT_TRUE(colourIs(pale, QPointF(kSize - 3, 0.1 * kSize + 3), TargetColours::paleBackground, 0));
    EXPECT_TRUE(colourIs(pale, QPointF(kSize - 0.1 * kSize - 3, 3), TargetColours::paleBackground, 0));

    EXPECT_NEAR(AirPistolTargetPainter({}, 1.0).pixelsPerMm(204), 1.25, 1e-12);
    EXPECT_NEAR(AirPistolTargetPainter({}, 0.0).pixelsPerMm(204), 0.125, 1e-12);
    EXPECT_NEAR(AirRifleTargetPainter({}, 50.0).pixelsPerMm(96), 20.0, 1e-12);
    // A non-square canvas keeps the face round and centred: the scale follows the width.
    const QImage wide = render(AirRifleTargetPainter({}, 1.0), 600, 300);
    EXPECT_TRUE(colourIs(wide, QPointF(300, 150), kWhite));
    EXPECT_TRUE(colourIs(wide, QPointF(300 + 14 * 12.5 / std::sqrt(2.0), 150 + 14 * 12.5 / std::sqrt(2.0)), kBlack));
}

// Only the two 10 m faces report a clamped zoom, with both values as reals.
TEST(TargetPainter, ClampedZoomWritesItsDebugLine)
{
    MessageCapture capture;
    render(AirPistolTargetPainter({}, 50.0), 60, 60);
    render(AirRifleTargetPainter({}, 0.0), 60, 60);
    render(AirPistolTargetPainter({}, 1.0), 60, 60);
    render(StandardPistolTargetPainter({}, 50.0), 60, 60);
    render(Rifle50mTargetPainter({}, 0.0), 60, 60);
    EXPECT_EQ(capture.lines, QStringList({QStringLiteral("AirPistolTargetPainter: Clamped invalid zoom 50.0 to 10.0"),
                                          QStringLiteral("AirRifleTargetPainter: Clamped invalid zoom 0.0 to 0.1")}));
}

// Shot labels are the position in the page's list ("S" for a sighting shot, which skips no
// number), white and bold at 1.2 shot radii; of the opponent's shots only the last two are
// labelled, with their position in the whole opponent list.
TEST(TargetPainter, ShotAndOpponentLabels)
{
    TenMetreOverlays overlays;
    overlays.opponentShots = QList<Shot>{painterShotAt(-30, -30), painterShotAt(30, -30), painterShotAt(-30, 30), painterShotAt(30, 30),
                                         painterShotAt(0, 40)};
    const AirPistolTargetPainter painter(
        {painterShotAt(-40, 20), painterShotAt(6, 20, ShotType::sighting), painterShotAt(12, -8), painterShotAt(-12, -18, ShotType::sighting)}, 1.0,
        false, false, overlays);
    const QList<DrawnText> texts = textsOf(painter);
    const double rho = 2.25 * painter.pixelsPerMm(kSize);

    const std::pair<QPointF, QString> shotLabels[] = {
        {QPointF(-40, 20), QStringLiteral("1")},
        {QPointF(6, 20), QStringLiteral("S")},
        {QPointF(12, -8), QStringLiteral("3")},
        {QPointF(-12, -18), QStringLiteral("S")},
    };
    for (const auto &[position, label] : shotLabels) {
        const auto drawn = textAt(texts, canvasAt(painter, position.x(), position.y()));
        ASSERT_TRUE(drawn) << label.toStdString();
        EXPECT_EQ(drawn->text.toStdString(), label.toStdString());
        EXPECT_EQ(drawn->colour, QColor(Qt::white));
        EXPECT_NEAR(drawn->pixelSize, 1.2 * rho, 1e-9);
        EXPECT_TRUE(drawn->bold);
    }

    for (const auto &[x, y] : {std::pair(-30.0, -30.0), std::pair(30.0, -30.0), std::pair(-30.0, 30.0)})
        EXPECT_FALSE(textAt(texts, canvasAt(painter, x, y))) << x << "," << y;
    const auto fourth = textAt(texts, canvasAt(painter, 30, 30));
    const auto fifth = textAt(texts, canvasAt(painter, 0, 40));
    ASSERT_TRUE(fourth && fifth);
    EXPECT_EQ(fourth->text.toStdString(), "4");
    EXPECT_EQ(fifth->text.toStdString(), "5");
    EXPECT_NEAR(fourth->colour.alphaF(), 0.6, 0.003);
    EXPECT_NEAR(fifth->colour.alphaF(), 0.9, 0.003);
    EXPECT_NEAR(fifth->pixelSize, 1.1 * rho, 1e-9);
    EXPECT_TRUE(fifth->bold);

    // A single opponent shot is the last one: drawn with its emphasis and labelled 1.
    TenMetreOverlays single;
    single.opponentShots = QList<Shot>{painterShotAt(30, 30)};
    const AirRifleTargetPainter rifle({}, 1.0, false, false, single);
    const auto only = textAt(textsOf(rifle), canvasAt(rifle, 30, 30));
    ASSERT_TRUE(only);
    EXPECT_EQ(only->text.toStdString(), "1");
    EXPECT_NEAR(only->colour.alphaF(), 0.9, 0.003);
}

// The ring numbers of each face, from its diameter table: number k between entries k and k + 1,
// at the middle of the ring, sized at f times half the ring width, black or white, on four
// positions or (rapid fire) above and below only.
TEST(TargetPainter, RingNumbersOfEachFace)
{
    struct Numbers {
        EventType event;
        std::vector<double> diameters;
        int firstK, lastK, offset, blackBelow;
        bool fourPositions;
        double f;
        bool bold;
    };
    const Numbers faces[] = {
        {EventType::airPistol10m,
         {170.0, 155.5, 139.5, 123.5, 107.5, 91.5, 75.5, 59.5, 43.5, 27.5, 11.5, 5.0},
         1, 8, 0, 7, true, 0.5, false},
        {EventType::airRifle10m, {80.0, 45.5, 40.5, 35.5, 30.5, 25.5, 20.5, 15.5, 10.5, 5.5, 0.5}, 1, 8, 0, 4, true,
         0.5, false},
        {EventType::standardPistol25m,
         {550.0, 500.0, 450.0, 400.0, 350.0, 300.0, 250.0, 200.0, 150.0, 100.0, 50.0, 25.0},
         1, 9, 0, 7, true, 0.3, false},
        {EventType::rifle3P50m,
         {250.0, 154.4, 138.4, 122.4, 106.4, 90.4, 74.4, 58.4, 42.4, 26.4, 10.4, 5.0},
         1, 8, 0, 4, true, 0.4, false},
        {EventType::rapidFire25m, {500.0, 420.0, 340.0, 260.0, 180.0, 100.0, 50.0}, 0, 4, 5, 0, false, 0.35, true},
    };
    for (const Numbers &face : faces) {
        const auto painter = TargetPainterFactory::createPainter(face.event, {}, 1.0);
        const QList<DrawnText> texts = textsOf(*painter);
        const double s = painter->pixelsPerMm(kSize);
        std::vector<QPointF> directions{QPointF(0, -1), QPointF(0, 1)};
        if (face.fourPositions)
            directions = {QPointF(0, -1), QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0)};
        EXPECT_EQ(texts.size(), qsizetype((face.lastK - face.firstK + 1) * directions.size())) << int(face.event);
        for (int k = face.firstK; k <= face.lastK; ++k) {
            const double outer = face.diameters[k] / 2.0, inner = face.diameters[k + 1] / 2.0;
            for (const QPointF &direction : directions) {
                const auto drawn = textAt(texts, kCentre + direction * ((outer + inner) / 2.0 * s));
                ASSERT_TRUE(drawn) << int(face.event) << " ring " << k;
                EXPECT_EQ(drawn->text.toStdString(), std::to_string(k + face.offset)) << int(face.event);
                EXPECT_EQ(drawn->colour, k < face.blackBelow ? QColor(Qt::black) : QColor(Qt::white))
                    << int(face.event) << " ring " << k;
                EXPECT_NEAR(drawn->pixelSize, (outer - inner) * face.f * s, 1e-9) << int(face.event) << " ring " << k;
                EXPECT_EQ(drawn->bold, face.bold) << int(face.event);
            }
        }
    }
}

TEST(TargetPainter, RingsOffLeavesDiscShotsAndNoNumbers)
{
    TenMetreOverlays noRings;
    noRings.showRings = false;
    const AirPistolTargetPainter painter({painterShotAt(12, -8)}, 1.0, false, false, noRings);
    const QImage image = render(painter);
    const double s = painter.pixelsPerMm(kSize);
    EXPECT_EQ(boxRange(image, kCentre - QPointF(0, 73.75 * s), 6).first, 255); // no "1"
    EXPECT_EQ(luminanceRange(image, 77.75 * s - 3, 77.75 * s + 3).first, 255);   // no ring line
    EXPECT_EQ(luminanceRange(image, 21.75 * s - 3, 21.75 * s + 3).second, 0);    // no white line
    EXPECT_TRUE(colourIs(image, besideLabel(painter, 12, -8, 2.25), TargetColours::lightGreen));
    // The rings are part of the face key, so a cached face with rings is not reused without.
    EXPECT_FALSE(painter.faceKey() == AirPistolTargetPainter({}, 1.0).faceKey());
}

TEST(TargetPainter, ColourOverrideAppliesToEveryShot)
{
    TenMetreOverlays overlays;
    overlays.shotColorOverride = QColor(0x9C, 0x27, 0xB0);
    const AirRifleTargetPainter painter({painterShotAt(-8, 6), painterShotAt(3, -4)}, 1.0, false, false, overlays);
    const QImage image = render(painter);
    EXPECT_TRUE(colourIs(image, besideLabel(painter, -8, 6, 2.25), QColor(0x9C, 0x27, 0xB0)));
    EXPECT_TRUE(colourIs(image, besideLabel(painter, 3, -4, 2.25), QColor(0x9C, 0x27, 0xB0)));
}

TEST(TargetPainter, OnlyTheOpponentsLastTwoShotsAreDrawn)
{
    TenMetreOverlays overlays;
    overlays.opponentShots = QList<Shot>{painterShotAt(-12, -12), painterShotAt(12, -12), painterShotAt(-12, 12), painterShotAt(12, 12),
                                         painterShotAt(0, 18)};
    overlays.opponentBreathingValue = 1.0;
    const AirRifleTargetPainter painter({}, 1.0, false, false, overlays);
    const QImage image = render(painter);
    const QImage bare = render(AirRifleTargetPainter({}, 1.0));
    for (auto [x, y] : {std::pair(-12.0, -12.0), std::pair(12.0, -12.0), std::pair(-12.0, 12.0)})
        EXPECT_EQ(pixel(image, besideLabel(painter, x, y, 2.25)), pixel(bare, besideLabel(painter, x, y, 2.25)));
    // Blue at opacity 0.35 over white, and the last at 0.8 (0.4 b + 0.4) over white.
    const QColor fourth = pixel(image, besideLabel(painter, 12, 12, 2.25));
    const QColor fifth = pixel(image, besideLabel(painter, 0, 18, 2.25));
    EXPECT_GT(fourth.blue(), fourth.red() + 40);
    EXPECT_GT(fifth.blue(), fifth.red() + 100);
    EXPECT_LT(fifth.red(), fourth.red()); // the last one is stronger
    // The emphasis widens the last disc by 15 % of the breathing value.
    const double s = painter.pixelsPerMm(kSize);
    const QPointF rim = canvasAt(painter, 0, 18) - QPointF(2.4 * s, 0);
    EXPECT_GT(pixel(image, rim).blue(), pixel(image, rim).red() + 60);
}

TEST(TargetPainter, SpreadRings)
{
    const QList<Shot> page{painterShotAt(-3, 1)};
    const QList<Shot> spread{painterShotAt(-3, 1), painterShotAt(5, 1)};

    // A threshold alone, without spread shots or a previous centre, draws nothing.
    TenMetreOverlays bareThreshold;
    bareThreshold.spreadThreshold = 12.0;
    EXPECT_EQ(render(AirRifleTargetPainter({}, 1.0, false, false, bareThreshold)), render(AirRifleTargetPainter({}, 1.0)));

    // With a spread-circle radius, two spread shots and a page of one shot: the threshold
    // circle around the group centre (1, 1) and the cross, but no group circle.
    TenMetreOverlays overlays;
    overlays.spreadThreshold = 12.0;
    overlays.spreadCircleRadius = 4.0;
    overlays.spreadShots = spread;
    const AirRifleTargetPainter onePage(page, 1.0, false, false, overlays);
    const QImage one = render(onePage);
    const double s = onePage.pixelsPerMm(kSize);
    const QPointF groupCentre = canvasAt(onePage, 1, 1);
    // The threshold circle's rim (radius 6 mm) is blue.
    const QColor rim = pixel(one, groupCentre + QPointF(0, 6 * s));
    EXPECT_GT(rim.blue(), rim.red() + 30);
    // The group circle (radius 4 mm) would be stroked green here.
    const QColor noGroupCircle = pixel(one, groupCentre - QPointF(0, 4 * s));
    EXPECT_LT(noGroupCircle.green(), 60) << noGroupCircle.name().toStdString();

    // With two shots on the page the group circle is drawn: green, since 8 mm <= 12 mm.
    const AirRifleTargetPainter twoPage(spread, 1.0, false, false, overlays);
    const QColor green = pixel(render(twoPage), groupCentre - QPointF(0, 4 * s));
    EXPECT_GT(green.green(), green.red() + 60);
    // Red once the group is wider than the threshold.
    TenMetreOverlays tight = overlays;
    tight.spreadThreshold = 6.0;
    const QColor red = pixel(render(AirRifleTargetPainter(spread, 1.0, false, false, tight)), groupCentre - QPointF(0, 4 * s));
    EXPECT_GT(red.red(), red.green() + 60);

    // An empty group with a previous centre: only the threshold circle there.
    TenMetreOverlays previous;
    previous.spreadThreshold = 12.0;
    previous.spreadShots = QList<Shot>{};
    previous.previousMecX = -10.0;
    previous.previousMecY = 0.0;
    const AirRifleTargetPainter waiting({}, 1.0, false, false, previous);
    const QColor previousRim = pixel(render(waiting), canvasAt(waiting, -10, 6));
    EXPECT_GT(previousRim.blue(), previousRim.red() + 30);
}

TEST(TargetPainterFactory, PicksTheFaceOfEachEvent)
{
    struct Pick {
        EventType event;
        std::optional<StageType25m> stage;
        TargetFace face;
    };
    const Pick picks[] = {
        {EventType::airPistol10m, {}, TargetFace::airPistol},
        {EventType::airRifle10m, {}, TargetFace::airRifle},
        {EventType::sportsPistol25m, {}, TargetFace::standardPistol},
        {EventType::sportsPistol25m, StageType25m::precision150s, TargetFace::standardPistol},
        {EventType::sportsPistol25m, StageType25m::rapid3s, TargetFace::rapidFirePistol},
        {EventType::standardPistol25m, StageType25m::rapid3s, TargetFace::standardPistol},
        {EventType::centreFire25m, {}, TargetFace::standardPistol},
        {EventType::rapidFire25m, {}, TargetFace::rapidFirePistol},
        {EventType::rifleProne50m, {}, TargetFace::rifle50m},
        {EventType::rifle3P50m, {}, TargetFace::rifle50m},
        {EventType::freePistol50m, {}, TargetFace::standardPistol},
    };
    for (const Pick &p : picks) {
        const auto painter = TargetPainterFactory::createPainter(p.event, {}, 1.0, {.stageType25m = p.stage});
        EXPECT_EQ(painter->face(), p.face) << int(p.event);
    }
    EXPECT_NE(dynamic_cast<AirPistolTargetPainter *>(TargetPainterFactory::createPainter(EventType::airPistol10m, {}, 1).get()),
              nullptr);

    const TargetType types[] = {TargetType::airPistol, TargetType::airRifle, TargetType::smallbore, TargetType::custom};
    const TargetFace faces[] = {TargetFace::airPistol, TargetFace::airRifle, TargetFace::rifle50m, TargetFace::standardPistol};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TargetPainterFactory::createLegacyPainterFromMatchEnums(false, {}, types[i], 1.0)->face(), faces[i]);

    // Options reach the painters.
    const auto options = TargetPainterFactory::createPainter(
        EventType::airRifle10m, {painterShotAt(1, 1)}, 2.0,
        {.isConnected = true, .isSightingTarget = true, .showRings = false, .opponentBreathingValue = 0.5});
    EXPECT_TRUE(options->isConnected);
    EXPECT_TRUE(options->isSightingTarget);
    EXPECT_EQ(options->zoom, 2.0);
    const auto *tenMetre = dynamic_cast<const TenMetreTargetPainter *>(options.get());
    ASSERT_NE(tenMetre, nullptr);
    EXPECT_FALSE(tenMetre->overlays.showRings);
    EXPECT_EQ(tenMetre->overlays.opponentBreathingValue, 0.5);
    const auto legacy = TargetPainterFactory::createLegacyPainterFromMatchEnums(true, {}, TargetType::airPistol, 1.0,
                                                                                {.spreadThreshold = 10.0});
    EXPECT_TRUE(legacy->isConnected);
    EXPECT_EQ(dynamic_cast<const TenMetreTargetPainter &>(*legacy).overlays.spreadThreshold, 10.0);
    EXPECT_EQ(dynamic_cast<const TenMetreTargetPainter &>(*legacy).overlays.opponentBreathingValue, 1.0);
}

TEST(TargetPainter, ShouldRepaint)
{
    const QList<Shot> shots{painterShotAt(1, 1)};
    QList<Shot> sameLength{painterShotAt(2, 2)};
    const AirPistolTargetPainter ap(shots, 1.0);
    EXPECT_FALSE(AirPistolTargetPainter(shots, 1.0).shouldRepaint(ap));           // same list object
    EXPECT_TRUE(AirPistolTargetPainter(sameLength, 1.0).shouldRepaint(ap));       // another list
    EXPECT_TRUE(AirPistolTargetPainter(shots, 1.5).shouldRepaint(ap));
    EXPECT_TRUE(AirPistolTargetPainter(shots, 1.0, true).shouldRepaint(ap));
    TenMetreOverlays opponents;
    opponents.opponentShots = QList<Shot>{};
    EXPECT_TRUE(AirPistolTargetPainter(shots, 1.0, false, false, opponents).shouldRepaint(ap)); // absent vs 0
    TenMetreOverlays colour;
    colour.shotColorOverride = QColor(Qt::red);
    colour.previousMecX = 3.0;
    EXPECT_FALSE(AirPistolTargetPainter(shots, 1.0, false, false, colour).shouldRepaint(ap)); // not compared
    TenMetreOverlays breathing;
    breathing.opponentBreathingValue = 0.5;
    EXPECT_TRUE(AirPistolTargetPainter(shots, 1.0, false, false, breathing).shouldRepaint(ap));
    // Spread values compare absent with absent only; the spread list by identity here, by
    // length on the air rifle face.
    TenMetreOverlays spread;
    spread.spreadThreshold = 10.0;
    spread.spreadShots = shots;
    const AirPistolTargetPainter withSpread(shots, 1.0, false, false, spread);
    EXPECT_TRUE(withSpread.shouldRepaint(ap));
    EXPECT_FALSE(AirPistolTargetPainter(shots, 1.0, false, false, spread).shouldRepaint(withSpread));
    TenMetreOverlays otherSpreadList = spread;
    otherSpreadList.spreadShots = sameLength;
    EXPECT_TRUE(AirPistolTargetPainter(shots, 1.0, false, false, otherSpreadList).shouldRepaint(withSpread));
    TenMetreOverlays circle = spread;
    circle.spreadCircleRadius = 4.0;
    EXPECT_TRUE(AirPistolTargetPainter(shots, 1.0, false, false, circle).shouldRepaint(withSpread));
    const AirRifleTargetPainter rifleSpread(shots, 1.0, false, false, spread);
    EXPECT_FALSE(AirRifleTargetPainter(shots, 1.0, false, false, otherSpreadList).shouldRepaint(rifleSpread));

    const AirRifleTargetPainter ar(shots, 1.0);
    EXPECT_FALSE(AirRifleTargetPainter(sameLength, 1.0).shouldRepaint(ar)); // lengths only
    EXPECT_TRUE(AirRifleTargetPainter({}, 1.0).shouldRepaint(ar));
    EXPECT_TRUE(AirRifleTargetPainter(shots, 1.0).shouldRepaint(ap)); // another class

    const StandardPistolTargetPainter sp(shots, 1.0);
    EXPECT_FALSE(StandardPistolTargetPainter(shots, 1.0).shouldRepaint(sp));
    EXPECT_TRUE(StandardPistolTargetPainter(shots, 1.0, false, true).shouldRepaint(sp));
    EXPECT_TRUE(StandardPistolTargetPainter(sameLength, 1.0).shouldRepaint(sp));
    EXPECT_TRUE(RapidFirePistolTargetPainter(shots, 1.0).shouldRepaint(sp));
}

TEST(TargetFaceCache, RepaintsDrawOnlyShotsOverTheKeptFace)
{
    TargetFaceCache cache;
    const auto first = TargetPainterFactory::createPainter(EventType::airPistol10m, {painterShotAt(-40, 30)}, 1.3);
    const auto second =
        TargetPainterFactory::createPainter(EventType::airPistol10m, {painterShotAt(-40, 30), painterShotAt(12, -8)}, 1.3);
    for (const auto *painter : {first.get(), second.get()}) {
        QImage cached(kSize, kSize, QImage::Format_ARGB32);
        cached.fill(Qt::transparent);
        QPainter p(&cached);
        cache.paint(p, *painter, QSizeF(kSize, kSize));
        p.end();
        EXPECT_EQ(cached, render(*painter)); // pixel for pixel the full picture
    }
    EXPECT_EQ(cache.faceRenders(), 1);

    // Another zoom, background or size draws the face again.
    QImage scratch(kSize, kSize, QImage::Format_ARGB32);
    QPainter p(&scratch);
    cache.paint(p, *TargetPainterFactory::createPainter(EventType::airPistol10m, {}, 2.0), QSizeF(kSize, kSize));
    EXPECT_EQ(cache.faceRenders(), 2);
    cache.paint(p, *TargetPainterFactory::createPainter(EventType::airPistol10m, {}, 2.0, {.isConnected = true}),
                QSizeF(kSize, kSize));
    EXPECT_EQ(cache.faceRenders(), 3);
    cache.paint(p, *TargetPainterFactory::createPainter(EventType::airPistol10m, {}, 2.0, {.isConnected = true}),
                QSizeF(300, 300));
    EXPECT_EQ(cache.faceRenders(), 4);
}

// A page of many shots keeps those before the newest drawn over the face: each paint through the
// cache is pixel for pixel the full picture, shot by shot (every list its own copy, as the
// screen's lists come), after an earlier shot changed, with fewer shots, misses, one colour for
// every shot, and with opponent shots under them (which keep nothing).
TEST(TargetFaceCache, ShotsKeptOverTheFaceDrawTheFullPicture)
{
    TargetFaceCache cache;
    const auto expectFullPicture = [&](const TargetPainter &painter, const std::string &what) {
        QImage cached(kSize, kSize, QImage::Format_ARGB32);
        cached.fill(Qt::transparent);
        QPainter p(&cached);
        cache.paint(p, painter, QSizeF(kSize, kSize));
        p.end();
        EXPECT_EQ(cached, render(painter)) << what;
    };
    const auto painterOf = [](const QList<Shot> &shots, TargetPainterOptions options = {}) {
        return TargetPainterFactory::createPainter(EventType::airRifle10m, QList<Shot>(shots.begin(), shots.end()), 1.5,
                                                   options);
    };
    QList<Shot> shots;
    for (int i = 0; i < 14; ++i) {
        // Overlapping shots, sighting shots among them, and a miss.
        Shot shot = painterShotAt((i % 5) * 1.5 - 3.0, (i % 3) * 1.2 - 1.0, i % 4 == 0 ? ShotType::sighting : ShotType::match);
        shot.miss = i == 6;
        shots.append(shot);
        expectFullPicture(*painterOf(shots), "shot " + std::to_string(i + 1));
    }
    EXPECT_EQ(cache.settledShots(), 13);

    shots[3] = painterShotAt(4.0, 4.0);
    expectFullPicture(*painterOf(shots), "an earlier shot changed");
    shots.resize(5);
    expectFullPicture(*painterOf(shots), "fewer shots");
    expectFullPicture(*painterOf(shots, {.shotColorOverride = QColor(Qt::red)}), "one colour for every shot");
    shots.append(painterShotAt(-2.0, 2.0));
    expectFullPicture(*painterOf(shots, {.shotColorOverride = QColor(Qt::red)}), "one colour, a shot more");
    expectFullPicture(*painterOf(shots, {.opponentShots = QList<Shot>{painterShotAt(1.0, 1.0), painterShotAt(-1.0, 0.0)}}),
                      "opponent shots under them");
    expectFullPicture(*painterOf(shots), "back to the shots alone");
    EXPECT_EQ(cache.faceRenders(), 1);
}

TEST(GroupAnalysisPainter, DotAndCircle)
{
    const auto paintOverlay = [](const GroupAnalysisPainter &overlay) {
        QImage image(kSize, kSize, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        overlay.paint(p, QSizeF(kSize, kSize));
        return image;
    };
    QImage blank(kSize, kSize, QImage::Format_ARGB32);
    blank.fill(Qt::white);

    // One scoring shot among zeros: nothing.
    EXPECT_EQ(paintOverlay(GroupAnalysisPainter({painterShotAt(1, 1), painterShotAt(2, 2, ShotType::match, 0), painterShotAt(3, 3, ShotType::match, 0)},
                                                TargetType::airPistol, 1.0)),
              blank);

    // (-3, 0) and (3, 0) on the air pistol face: the red dot at the centre, a 3 mm circle.
    const GroupAnalysisPainter pair({painterShotAt(-3, 0), painterShotAt(3, 0)}, TargetType::airPistol, 1.0);
    const QImage image = paintOverlay(pair);
    const double s = 600.0 / 204.0 * 1.25;
    const QColor dot = pixel(image, kCentre);
    EXPECT_GT(dot.red(), 230);
    EXPECT_LT(dot.green(), 110);
    EXPECT_GT(greenestBelowCentre(image, 3 * s - 2, 3 * s + 2), 30);
    EXPECT_LT(greenestBelowCentre(image, 5 * s, 8 * s), 1); // nothing beyond it
    EXPECT_GT(pair.stats().groupSize, 5.99);
}

TEST(GroupAnalysisPainter, ScaleFollowsTheFaceDrawn)
{
    // The sport pistol's rapid stage draws the rapid-fire face; the overlay must sit on its shots,
    // not where the precision face's scale would put them.
    const QList<Shot> shots{painterShotAt(-100, 0), painterShotAt(100, 0)};
    const TargetFace face = targetFaceForEvent(EventType::sportsPistol25m, StageType25m::rapid3s);
    const GroupAnalysisPainter overlay(shots, face, 2.5);
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    overlay.paint(p, QSizeF(kSize, kSize));
    p.end();
    const double rapid = targetFacePixelsPerMm(TargetFace::rapidFirePistol, kSize, 2.5);
    const double precision = targetFacePixelsPerMm(TargetFace::standardPistol, kSize, 2.5);
    EXPECT_GT(greenestBelowCentre(image, 100 * rapid - 2, 100 * rapid + 2), 30);
    EXPECT_LT(greenestBelowCentre(image, 100 * precision - 2, 100 * precision + 2), 1);
}

} // namespace

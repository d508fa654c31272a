/*
 * Checks how a window size is turned into a window class and into text sizes, paddings and button
 * sizes. A table drives most of it: each row builds a fresh value object from a size and compares
 * every result with the row. Smaller tests then pin the edges the table does not settle, such as
 * the width limit away from a desktop platform, the square window and the clamped fractions. The
 * last two tests cover the object that holds a live window size, where setting a width or height
 * must signal just what changed.
 */
#include "ui/responsive_utils.h"

#include <gtest/gtest.h>

namespace {

// One row holds the input size and all that must follow from it. The fields are filled by
// position, so a new field has to be added at the same place in every row.
struct Metrics
{
    double width, height;
    // These flags are not exclusive: 2560x1080 is both tablet and TV, 1920x1080 is both tablet and
    // large desktop, and 1200x1200 is none of the four.
    bool phone, tablet, largeDesktop, tv;
    // Many expected sizes are a share of one window side. At 1920x1080 the body text is 1% of the
    // width, 19.2, and the button height 5% of the height, 54.
    double scale, body, title, tinyPad, mediumPad, buttonHeight, cardRadius;
};

// Windows at and around the class boundaries, with the metrics each must give.
const Metrics kCases[] = {
    // width height   phone  tablet large  tv     scale body   title  tiny  medium button radius
    {1366, 768,       false, true,  false, false, 1.0,  18,    26,    10,   28,    48,    12},
    {1920, 1080,      false, true,  true,  false, 1.3,  19.2,  30.72, 8.64, 27,    54,    15.36},
    {2560, 1440,      false, false, false, true,  2.5,  36,    56.32, 17.28, 50.4, 86.4,  25.6},
    {2560, 1080,      false, true,  false, true,  2.5,  36,    56.32, 16,   48,    80,    25.6},
    {1920, 1440,      false, false, false, true,  2.5,  36,    56,    17.28, 50.4, 86.4,  24},
    {800, 1000,       false, true,  false, false, 1.0,  24,    36,    8,    25,    55,    20},
    {1000, 1000,      false, true,  false, false, 1.0,  24,    36,    8,    25,    55,    20},
    {600, 900,        false, true,  false, false, 1.0,  21,    30,    7.2,  22.5,  49.5,  18},
    {599, 900,        true,  false, false, false, 1.0,  20.965, 29.95, 7.2, 22.5,  49.5,  17.97},
    {1200, 1200,      false, false, false, false, 1.0,  24,    36,    9.6,  30,    58,    20},
    {1440, 900,       false, true,  false, false, 1.0,  18,    26,    10,   28,    48,    12},
    {1919, 1080,      false, true,  false, false, 1.0,  18,    26,    10,   28,    48,    12},
    {2559, 1000,      false, true,  true,  false, 1.3,  25.59, 40.944, 8,   25,    50,    20.472},
    {400, 800,        true,  false, false, false, 1.0,  16,    22,    6.4,  20,    44,    12},
};

} // namespace

// The expectations do not stop the test, so one run shows every metric that is off in every row.
TEST(ResponsiveUtils, GivesTheMetricsOfEachWindowClass)
{
    for (const Metrics &m : kCases) {
        const ResponsiveUtils r(QSizeF(m.width, m.height));
        // The trace adds the window size to each failure below, which otherwise would not say
        // which row it came from.
        SCOPED_TRACE(testing::Message() << m.width << "x" << m.height);
        EXPECT_EQ(r.isPhone(), m.phone);
        EXPECT_EQ(r.isTablet(), m.tablet);
        EXPECT_EQ(r.isLargeDesktop(), m.largeDesktop);
        EXPECT_EQ(r.isTV(), m.tv);
        EXPECT_TRUE(r.isDesktop()); // a desktop platform
        EXPECT_DOUBLE_EQ(r.scaleFactor(), m.scale);
        // Sizes that come from multiplying by a fraction may differ from the written decimal in
        // the last bits, hence the small tolerance.
        EXPECT_NEAR(r.bodySize(), m.body, 1e-9);
        EXPECT_NEAR(r.titleSize(), m.title, 1e-9);
        EXPECT_NEAR(r.tinyPadding(), m.tinyPad, 1e-9);
        EXPECT_NEAR(r.mediumPadding(), m.mediumPad, 1e-9);
        EXPECT_NEAR(r.buttonHeight(), m.buttonHeight, 1e-9);
        EXPECT_NEAR(r.cardRadius(), m.cardRadius, 1e-9);
    }
}

// The second argument says whether the platform is a desktop one. If it is, the width does not
// matter; if not, 1200 is still too narrow and 1201 is enough.
TEST(ResponsiveUtils, DesktopByWidthNeedsMoreThan1200OffADesktopPlatform)
{
    EXPECT_FALSE(ResponsiveUtils(QSizeF(1200, 700), false).isDesktop());
    EXPECT_TRUE(ResponsiveUtils(QSizeF(1201, 700), false).isDesktop());
    EXPECT_TRUE(ResponsiveUtils(QSizeF(1200, 700), true).isDesktop());
}

TEST(ResponsiveUtils, ASquareWindowIsNotLandscape)
{
    EXPECT_FALSE(ResponsiveUtils(QSizeF(1000, 1000)).isLandscape());
    EXPECT_TRUE(ResponsiveUtils(QSizeF(1001, 1000)).isLandscape());
}

// The arguments are the fraction, then the upper limit, then the lower one. 15% of 400 is 60 and
// rises to 80, 15% of 2000 is 300 and falls to 150, and 15% of 800 is 120 and stays.
TEST(ResponsiveUtils, ResponsiveWidthAndHeightClampToTheRange)
{
    EXPECT_DOUBLE_EQ(ResponsiveUtils(QSizeF(400, 800)).responsiveWidth(0.15, 150, 80), 80);
    EXPECT_DOUBLE_EQ(ResponsiveUtils(QSizeF(2000, 800)).responsiveWidth(0.15, 150, 80), 150);
    EXPECT_DOUBLE_EQ(ResponsiveUtils(QSizeF(800, 800)).responsiveWidth(0.15, 150, 80), 120);
    EXPECT_DOUBLE_EQ(ResponsiveUtils(QSizeF(800, 800)).responsiveHeight(0.22, 210, 150), 176);
}

TEST(ResponsiveMetrics, FollowsTheWindowSizeAndSignalsChanges)
{
    ResponsiveMetrics metrics;
    int changes = 0;
    QObject::connect(&metrics, &ResponsiveMetrics::windowWidthChanged, [&] { ++changes; });
    QObject::connect(&metrics, &ResponsiveMetrics::windowHeightChanged, [&] { ++changes; });
    metrics.setWindowWidth(1920);
    metrics.setWindowHeight(1080);
    // Setting the height it already has must not signal, so the count stays at two: one for the
    // width and one for the first height.
    metrics.setWindowHeight(1080);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(metrics.utils().isLargeDesktop());
    EXPECT_DOUBLE_EQ(metrics.utils().bodySize(), 19.2);
}

TEST(ResponsiveMetrics, SignalsOnlyTheValuesANewSizeMoves)
{
    ResponsiveMetrics metrics;
    // The starting size is set before the connections are made, so the list records only what the
    // later changes announce.
    metrics.setWindowWidth(1280);
    metrics.setWindowHeight(800);
    QStringList moved;
    // isPhone, isDesktop and isLandscape are announced by the size class's signal.
    QObject::connect(&metrics, &ResponsiveMetrics::sizeClassChanged, [&] { moved << QStringLiteral("sizeClass"); });
    QObject::connect(&metrics, &ResponsiveMetrics::textSizesChanged, [&] { moved << QStringLiteral("textSizes"); });

    metrics.setWindowWidth(1300); // still a landscape desktop window
    EXPECT_FALSE(moved.contains(QStringLiteral("sizeClass")));

    // Emptied so that what the first change recorded cannot satisfy the check on the second one.
    moved.clear();
    metrics.setWindowWidth(400); // a phone held upright
    EXPECT_TRUE(moved.contains(QStringLiteral("sizeClass")));
    EXPECT_EQ(metrics.utils().isPhone(), true);
}

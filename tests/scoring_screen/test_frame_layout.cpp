// The frame's computations: the split by window shape, the grid's scale, the zoom texts and the
// automatic zoom, the page a shot brings up, the clamping of dragged panels and the command-line
// form of a match.

#include "scoring_screen/frame_layout.h"
#include "scoring_screen/scoring_screen_states.h"

#include <gtest/gtest.h>

namespace {

// The whole score doubles as the decimal score, so a case needs one number per shot. The default
// of 9 makes a hit; the zoom cases pass 0 to make a miss.
Shot at(double x, double y, int score = 9)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    shot.decimalScore = score;
    return shot;
}

// The single series sits at list index 0, which is why the zoom cases ask for index 0 and index 1
// already lies past the end.
QList<Series> oneSeries(const QList<Shot> &shots, const QList<Shot> &sighting = {})
{
    Series series(0);
    series.shots = shots;
    series.sightingShots = sighting;
    return {series};
}

} // namespace

TEST(FrameLayout, TheWindowIsSplitByItsWidthAndShape)
{
    struct Case { double w, h; FrameLayout::Split split; };
    // Widths are tried on both sides of 600 and 800. From 800 on the shape decides as well:
    // 800x800 still takes 57/42, as does the upright 1080x1920, while 800x700 is wider than high
    // and takes 65/35. Below 800 an upright and a wide window of the same class share one split.
    const Case cases[] = {
        {400, 800, {50, 50}},   {599, 300, {50, 50}},   {600, 900, {55, 44}},  {799, 500, {55, 44}},
        {800, 900, {57, 42}},   {800, 800, {57, 42}},   {800, 700, {65, 35}},  {1280, 800, {65, 35}},
        {1920, 1080, {65, 35}}, {1080, 1920, {57, 42}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FrameLayout::targetSplit(c.w, c.h), c.split) << c.w << "x" << c.h;
}

TEST(FrameLayout, GridScaleWindowClassAndFallbackSize)
{
    // The values sit just under and exactly on each threshold, so 300 and 400 must already belong
    // to the larger scale.
    EXPECT_DOUBLE_EQ(FrameLayout::seriesGridScale(299.9), 0.8);
    EXPECT_DOUBLE_EQ(FrameLayout::seriesGridScale(300), 0.9);
    EXPECT_DOUBLE_EQ(FrameLayout::seriesGridScale(399.9), 0.9);
    EXPECT_DOUBLE_EQ(FrameLayout::seriesGridScale(400), 1.0);

    // Either side below 600 is enough: 1280x599 counts as a phone despite its width, 1280x600 does
    // not.
    EXPECT_TRUE(FrameLayout::isPhone(400, 800));
    EXPECT_TRUE(FrameLayout::isPhone(1280, 599));
    EXPECT_FALSE(FrameLayout::isPhone(1280, 600));
    // A low window is compact too, however wide it is, as 1920x500 shows.
    EXPECT_TRUE(FrameLayout::isCompactToolbar(1099, 800));
    EXPECT_TRUE(FrameLayout::isCompactToolbar(1920, 500));
    EXPECT_FALSE(FrameLayout::isCompactToolbar(1100, 800));

    // The shorter side sets the size, so 1920x1080 gives 918 and 400x800 gives 340.
    EXPECT_DOUBLE_EQ(FrameLayout::fallbackSize(1920, 1080), 0.85 * 1080);
    EXPECT_DOUBLE_EQ(FrameLayout::fallbackSize(400, 800), 0.85 * 400);
    EXPECT_DOUBLE_EQ(FrameLayout::fallbackSize(700, 700), 0.85 * 700);
}

TEST(FrameLayout, ZoomIsLimitedAndItsTextNamesOnlyAnAutomaticZoomOffTheWholeSteps)
{
    EXPECT_DOUBLE_EQ(FrameLayout::clampZoom(0.2), 1.0);
    EXPECT_DOUBLE_EQ(FrameLayout::clampZoom(12), 8.0);
    // Comparisons with NaN are false, so a plain minimum and maximum could let it through. It has
    // to end at the lower limit.
    EXPECT_DOUBLE_EQ(FrameLayout::clampZoom(std::nan("")), 1.0);

    struct Case { double zoom; bool autoZoom; const char *text; };
    // A zoom set by hand never shows its number, not even 3.43. An automatic 2.995 is close enough
    // to 3 to pass as a whole step, while 1.02 is not and still prints as 1.0x after rounding. 6.0
    // is named although it is a whole number, unlike 3.0 and 5.0.
    const Case cases[] = {
        {3.43, false, "Zoom:"}, {6.0, false, "Zoom:"},    {3.0, true, "Zoom:"},       {2.995, true, "Zoom:"},
        {5.0, true, "Zoom:"},   {6.0, true, "Zoom: 6.0x"}, {3.43, true, "Zoom: 3.4x"}, {1.02, true, "Zoom: 1.0x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FrameLayout::zoomText(c.zoom, c.autoZoom), QString::fromLatin1(c.text)) << c.zoom << " " << c.autoZoom;
}

TEST(FrameLayout, SmartZoomFitsTheCurrentSeriesMatchShots)
{
    struct Case { const char *what; QList<Series> series; std::optional<EventType> event; double zoom; };
    Series twentyFive(0);
    // Eight hits at 45 degree steps all lie 40 mm from the centre, so that one distance decides
    // the zoom whichever shot is looked at.
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4;
        twentyFive.shots.append(at(40 * std::cos(angle), 40 * std::sin(angle)));
    }
    // A lone hit 10 mm out gives 6 - 50 / 77.75, about 5.36, falling with distance down to 1.
    // Several hits give the target radius over 1.3 times the greatest distance: 77.75 / 13 is
    // about 5.98 and 250 / 52 about 4.81, with 8 as the limit. Hits all in the centre would divide
    // by zero and get 6 instead. Misses and sighting shots count as nothing to zoom on.
    const Case cases[] = {
        {"one air pistol shot 10 mm out", oneSeries({at(10, 0)}), EventType::airPistol10m, 6 - 5 * 10 / 77.75},
        {"one air rifle shot 30 mm out", oneSeries({at(30, 0)}), EventType::airRifle10m, 1.0},
        {"two air pistol shots", oneSeries({at(10, 0), at(-10, 0)}), EventType::airPistol10m, 77.75 / 13},
        {"a 25 m group of radius 40", {twentyFive}, EventType::rapidFire25m, 250.0 / 52},
        {"a tight air rifle group", oneSeries({at(2, 0), at(-1, 0)}), EventType::airRifle10m, 8.0},
        {"one miss", oneSeries({at(10, 0, 0)}), EventType::airPistol10m, 1.0},
        {"several misses", oneSeries({at(10, 0, 0), at(5, 5, 0)}), EventType::airPistol10m, 1.0},
        {"all in the centre", oneSeries({at(0, 0), at(0, 0)}), EventType::airPistol10m, 6.0},
        {"sighting shots only", oneSeries({}, {at(1, 1)}), EventType::airPistol10m, 1.0},
        {"no event: the air pistol radius", oneSeries({at(10, 0)}), std::nullopt, 6 - 5 * 10 / 77.75},
        {"no series", {}, EventType::airPistol10m, 1.0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(FrameLayout::smartZoom(c.series, 0, c.event), c.zoom, 1e-9) << c.what;
    EXPECT_DOUBLE_EQ(FrameLayout::smartZoom(oneSeries({at(10, 0)}), 1, EventType::airPistol10m), 1.0)
        << "an index past the series";
    // Two events at 50 m have different radii, so the lookup must go by event and not by distance.
    EXPECT_DOUBLE_EQ(FrameLayout::targetRadiusMm(EventType::rifleProne50m), 77.2);
    EXPECT_DOUBLE_EQ(FrameLayout::targetRadiusMm(EventType::freePistol50m), 250.0);
}

TEST(FrameLayout, AShotBringsUpItsOwnPage)
{
    struct Case { const char *what; bool sightingShot; int series; bool sightingPage; int page; };
    // A sighting shot goes to page 0 whether or not the sighting page is shown. A match shot goes
    // to its series index, plus one when the sighting page stands in front.
    const Case cases[] = {
        {"a sighting shot with the sighting page", true, 0, true, 0},
        {"a sighting shot with sighting shots hidden", true, 0, false, 0},
        {"a match shot without the sighting page", false, 3, false, 3},
        // "Show Sighting Shots" switched on again in the match: the series page is one further on.
        {"a match shot with the sighting page shown again", false, 3, true, 4},
        {"the first match shot with the sighting page", false, 0, true, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FrameLayout::pageAfterShot(c.sightingShot, c.series, c.sightingPage), c.page) << c.what;
}

TEST(FrameLayout, DraggedPanelsStayInsideEvenWhenTheWindowIsSmallerThanThePanel)
{
    EXPECT_DOUBLE_EQ(FrameLayout::clampCoordinate(50, 10, 100), 50);
    EXPECT_DOUBLE_EQ(FrameLayout::clampCoordinate(-5, 10, 100), 10);
    EXPECT_DOUBLE_EQ(FrameLayout::clampCoordinate(500, 10, 100), 100);
    // A lower bound above the upper one (the window is too small): the lower bound wins.
    EXPECT_DOUBLE_EQ(FrameLayout::clampCoordinate(50, 16, -20), 16);

    // The arguments are position, panel size, window size and margin. In the second case the far
    // limits are 952 and 372. In the last the far x limit is 200 - 320 - 8 = -128, below the
    // margin, so the panel stays at 8, 8.
    EXPECT_EQ(FrameLayout::clampIntoWindow({20, 100}, {320, 420}, {1280, 800}, 0), QPointF(20, 100));
    EXPECT_EQ(FrameLayout::clampIntoWindow({2000, 900}, {320, 420}, {1280, 800}, 8), QPointF(1280 - 320 - 8, 800 - 420 - 8));
    EXPECT_EQ(FrameLayout::clampIntoWindow({20, 100}, {320, 420}, {200, 300}, 8), QPointF(8, 8));
}

TEST(FrameLayout, TheCommandLineNamesAModeAndAnEvent)
{
    const std::optional<MatchConfig> match = ScoringScreenStates::matchFromOption(QStringLiteral("match60:airPistol10m"));
    // The test must stop here on an empty result, since reading through an empty optional is
    // undefined.
    ASSERT_TRUE(match);
    EXPECT_EQ(match->mode, MatchMode::match60);
    EXPECT_EQ(match->eventType, EventType::airPistol10m);
    EXPECT_EQ(match->totalShots, 60);

    const std::optional<MatchConfig> rapid = ScoringScreenStates::matchFromOption(QStringLiteral("match60:rapidFire25m"));
    ASSERT_TRUE(rapid);
    EXPECT_EQ(rapid->eventType, EventType::rapidFire25m);

    // A mode without a colon part is accepted and leaves the event unset.
    const std::optional<MatchConfig> practice = ScoringScreenStates::matchFromOption(QStringLiteral("practice"));
    ASSERT_TRUE(practice);
    EXPECT_EQ(practice->mode, MatchMode::practice);
    EXPECT_FALSE(practice->eventType);

    // Both names must match exactly and at most two parts are allowed; the mode is refused when
    // written with its type in front.
    for (const char *bad : {"", "match61", "match60:airPistol", "match60:airPistol10m:x", "MatchMode.match60"})
        EXPECT_FALSE(ScoringScreenStates::matchFromOption(QString::fromLatin1(bad))) << bad;
}

TEST(FrameLayout, AnUprightPhoneStacksTheFaceAboveThePanelAtMostOverHalfTheHeight)
{
    EXPECT_TRUE(FrameLayout::stacksTargetAbovePanel(400, 800));
    EXPECT_TRUE(FrameLayout::stacksTargetAbovePanel(599, 600));
    EXPECT_FALSE(FrameLayout::stacksTargetAbovePanel(600, 1000)) << "a tablet keeps the split";
    EXPECT_FALSE(FrameLayout::stacksTargetAbovePanel(800, 400)) << "a phone held sideways keeps the split";
    EXPECT_FALSE(FrameLayout::stacksTargetAbovePanel(500, 500)) << "square";
    // The height is the smallest of three limits: 55 % of the window height, the window width, and
    // what the panel's reserved room leaves. For 400x700 they are 385 and 400, and reserving 400
    // leaves only 300. Reserving 800 would leave -100, so the result stops at 0.
    EXPECT_DOUBLE_EQ(FrameLayout::stackedTargetHeight(400, 700), 385.0) << "55 % of the height";
    EXPECT_DOUBLE_EQ(FrameLayout::stackedTargetHeight(360, 800), 360.0) << "a square of the width";
    EXPECT_DOUBLE_EQ(FrameLayout::stackedTargetHeight(400, -10), 0.0);
    EXPECT_DOUBLE_EQ(FrameLayout::stackedTargetHeight(400, 700, 400), 300.0) << "the panel keeps its room";
    EXPECT_DOUBLE_EQ(FrameLayout::stackedTargetHeight(400, 700, 300), 385.0) << "room enough below 55 %";
    EXPECT_DOUBLE_EQ(FrameLayout::stackedTargetHeight(400, 700, 800), 0.0);
}

TEST(FrameLayout, TheSkipButtonShrinksBelowWindowWidthsOf400And350)
{
    // 400 and 350 themselves still take the larger size; one pixel less drops both numbers by 0.1.
    const std::pair<double, FrameLayout::SkipButtonSize> cases[] = {
        {1920, {1.0, 0.8}}, {400, {1.0, 0.8}}, {399, {0.9, 0.7}}, {350, {0.9, 0.7}}, {349, {0.8, 0.6}}, {0, {0.8, 0.6}},
    };
    for (const auto &[width, size] : cases)
        EXPECT_EQ(FrameLayout::skipButtonSize(width), size) << width;
}

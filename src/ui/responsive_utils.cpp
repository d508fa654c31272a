/*
 * Derives paddings, text sizes and element sizes from a window's size and tells bound views which
 * groups of them changed. ResponsiveUtils holds one size and computes each value on request: it
 * sorts the window into TV, large desktop or other, then reads the matching part of that metric's
 * Rule. ResponsiveMetrics keeps the current ResponsiveUtils, swaps in a new one when the width or
 * height changes, and compares the two through tables of getter pointers. A group's signal goes
 * out when at least one of its metrics differs, and the width or height signal follows.
 */
#include "ui/responsive_utils.h"

#include <algorithm>
#include <utility>

namespace {

using Rule = ResponsiveUtils::Rule;

// TV: factor, min, max | large desktop: factor, min, max | other: landscape, portrait factor, min, max
constexpr Rule kTinyPadding{0.012, 16, 28, 0.008, 8, 16, 10, 0.008, 6, 14};
constexpr Rule kSmallPadding{0.022, 32, 56, 0.018, 18, 32, 20, 0.018, 16, 28};
constexpr Rule kMediumPadding{0.035, 48, 80, 0.025, 24, 44, 28, 0.025, 20, 36};
constexpr Rule kLargePadding{0.05, 64, 128, 0.035, 36, 64, 36, 0.035, 28, 52};
// Follows the window's height like the paddings: 1080 high on a large desktop gives 1080 * 0.05 =
// 54, inside 48 to 72.
constexpr Rule kButtonHeight{0.06, 80, 128, 0.05, 48, 72, 48, 0.055, 36, 58};
constexpr Rule kCaptionSize{0.007, 20, 32, 0.006, 12, 18, 12, 0.02, 10, 16};
constexpr Rule kSmallTextSize{0.009, 24, 36, 0.007, 14, 22, 14, 0.025, 12, 18};
constexpr Rule kSmallSize{0.01, 28, 40, 0.008, 16, 24, 16, 0.03, 14, 20};
constexpr Rule kBodySize{0.013, 36, 52, 0.01, 18, 28, 18, 0.035, 16, 24};
constexpr Rule kSubtitleSize{0.018, 44, 72, 0.013, 24, 36, 22, 0.045, 18, 30};
constexpr Rule kTitleSize{0.022, 56, 96, 0.016, 28, 42, 26, 0.05, 22, 36};
constexpr Rule kSmallIconSize{0.015, 40, 56, 0.014, 24, 36, 24, 0.045, 20, 32};
constexpr Rule kIconSize{0.02, 52, 80, 0.02, 32, 48, 32, 0.06, 24, 40};
constexpr Rule kCardRadius{0.01, 24, 48, 0.008, 14, 28, 12, 0.03, 8, 20};
constexpr Rule kCardElevation{0.003, 6, 12, 0.002, 3, 8, 3, 0.008, 1, 6};
constexpr Rule kFocusRingWidth{0.0012, 3, 6, 0.0015, 2, 4, 2, 0.005, 2, 3};
constexpr Rule kButtonWidth{0.1, 240, 400, 0.1, 160, 260, 140, 0.25, 100, 200};

} // namespace

ResponsiveUtils::ResponsiveUtils(QSizeF size, bool isDesktopPlatform)
    : m_size(size), m_isDesktopPlatform(isDesktopPlatform)
{
}

double ResponsiveUtils::shortestSide() const
{
    return std::min(width(), height());
}

// Judged by the shorter side, so turning a device leaves the answer as it was: 800x500 and 500x800
// are both phones.
bool ResponsiveUtils::isPhone() const
{
    return shortestSide() < 600;
}

bool ResponsiveUtils::isTablet() const
{
    return shortestSide() >= 600 && shortestSide() < 1200;
}

// Not exclusive with the tablet test: 1280x800 counts as both, its shorter side being 800 and its
// width above 1200. A width of exactly 1200 needs the platform flag.
bool ResponsiveUtils::isDesktop() const
{
    return m_isDesktopPlatform || width() > 1200;
}

bool ResponsiveUtils::isTV() const
{
    return width() >= 2560 || shortestSide() >= 1440;
}

// The TV test wins where both could hold: 1920x1440 is a TV by its shorter side, so it is no large
// desktop.
bool ResponsiveUtils::isLargeDesktop() const
{
    return width() >= 1920 && width() < 2560 && !isTV();
}

double ResponsiveUtils::scaleFactor() const
{
    if (isTV())
        return 2.5;
    if (isLargeDesktop())
        return 1.3;
    return 1.0;
}

// `dimension` is the height or width the metric follows. Body size at 1920x1080 is 1920 * 0.01 =
// 19.2, within 18 to 28; a 3840 wide TV gives 49.92, within 36 to 52.
double ResponsiveUtils::apply(const Rule &rule, double dimension) const
{
    if (isTV())
        return std::clamp(dimension * rule.tvFactor, rule.tvMin, rule.tvMax);
    if (isLargeDesktop())
        return std::clamp(dimension * rule.largeFactor, rule.largeMin, rule.largeMax);
    // In landscape the value is a fixed number, whatever the dimension; in portrait it scales, so
    // body size at 400 wide is 14, raised to the minimum of 16.
    const double value = isLandscape() ? rule.landscape : dimension * rule.portraitFactor;
    return std::clamp(value, rule.min, rule.max);
}

double ResponsiveUtils::fromHeight(const Rule &rule) const
{
    return apply(rule, height());
}

double ResponsiveUtils::fromWidth(const Rule &rule) const
{
    return apply(rule, width());
}

// The four paddings and the button height follow the height, the rest the width. The spacings
// group below holds just those height-based metrics.
double ResponsiveUtils::tinyPadding() const { return fromHeight(kTinyPadding); }
double ResponsiveUtils::smallPadding() const { return fromHeight(kSmallPadding); }
double ResponsiveUtils::mediumPadding() const { return fromHeight(kMediumPadding); }
double ResponsiveUtils::largePadding() const { return fromHeight(kLargePadding); }
double ResponsiveUtils::buttonHeight() const { return fromHeight(kButtonHeight); }
double ResponsiveUtils::captionSize() const { return fromWidth(kCaptionSize); }
double ResponsiveUtils::smallTextSize() const { return fromWidth(kSmallTextSize); }
double ResponsiveUtils::smallSize() const { return fromWidth(kSmallSize); }
double ResponsiveUtils::bodySize() const { return fromWidth(kBodySize); }
double ResponsiveUtils::subtitleSize() const { return fromWidth(kSubtitleSize); }
double ResponsiveUtils::titleSize() const { return fromWidth(kTitleSize); }
double ResponsiveUtils::smallIconSize() const { return fromWidth(kSmallIconSize); }
double ResponsiveUtils::iconSize() const { return fromWidth(kIconSize); }
double ResponsiveUtils::cardRadius() const { return fromWidth(kCardRadius); }
double ResponsiveUtils::cardElevation() const { return fromWidth(kCardElevation); }
double ResponsiveUtils::buttonWidth() const { return fromWidth(kButtonWidth); }
double ResponsiveUtils::focusRingWidth() const { return fromWidth(kFocusRingWidth); }

// The upper limit comes before the lower one in the arguments. `min` must not exceed `max`, as
// std::clamp is undefined otherwise. Half of a 1280 wide window with a `max` of 600 gives 600.
double ResponsiveUtils::responsiveWidth(double fraction, double max, double min) const
{
    return std::clamp(width() * fraction, min, max);
}

double ResponsiveUtils::responsiveHeight(double fraction, double max, double min) const
{
    return std::clamp(height() * fraction, min, max);
}

namespace {

using MetricsSignal = void (ResponsiveMetrics::*)();

// Each metric the views read, with the change signal of its group.
template <typename T>
struct GroupedMetric
{
    // A pointer to the getter, so that the same metric can be read from the old and the new
    // ResponsiveUtils.
    T (ResponsiveUtils::*value)() const;
    MetricsSignal changed;
};

constexpr MetricsSignal kSizeClass = &ResponsiveMetrics::sizeClassChanged;
constexpr MetricsSignal kSpacings = &ResponsiveMetrics::spacingsChanged;
constexpr MetricsSignal kTextSizes = &ResponsiveMetrics::textSizesChanged;
constexpr MetricsSignal kElementSizes = &ResponsiveMetrics::elementSizesChanged;
// The groups resize() goes through, in the order their signals go out; a group left out here would
// never be announced.
constexpr MetricsSignal kMetricGroups[] = {kSizeClass, kSpacings, kTextSizes, kElementSizes};

// Kept apart from the sizes below because the getters return bool, and a table holds getters of
// one return type.
constexpr GroupedMetric<bool> kFlagMetrics[] = {
    {&ResponsiveUtils::isLandscape, kSizeClass}, {&ResponsiveUtils::isPhone, kSizeClass},
    {&ResponsiveUtils::isTablet, kSizeClass},    {&ResponsiveUtils::isDesktop, kSizeClass},
    {&ResponsiveUtils::isLargeDesktop, kSizeClass}, {&ResponsiveUtils::isTV, kSizeClass},
};

// A metric added to ResponsiveUtils needs a row here, under the group whose signal its property
// notifies with; without one, its change alone raises no signal.
constexpr GroupedMetric<double> kSizeMetrics[] = {
    {&ResponsiveUtils::scaleFactor, kSizeClass},
    {&ResponsiveUtils::tinyPadding, kSpacings},
    {&ResponsiveUtils::smallPadding, kSpacings},
    {&ResponsiveUtils::mediumPadding, kSpacings},
    {&ResponsiveUtils::largePadding, kSpacings},
    {&ResponsiveUtils::buttonHeight, kSpacings},
    {&ResponsiveUtils::captionSize, kTextSizes},
    {&ResponsiveUtils::smallTextSize, kTextSizes},
    {&ResponsiveUtils::smallSize, kTextSizes},
    {&ResponsiveUtils::bodySize, kTextSizes},
    {&ResponsiveUtils::subtitleSize, kTextSizes},
    {&ResponsiveUtils::titleSize, kTextSizes},
    {&ResponsiveUtils::smallIconSize, kElementSizes},
    {&ResponsiveUtils::iconSize, kElementSizes},
    {&ResponsiveUtils::cardRadius, kElementSizes},
    {&ResponsiveUtils::cardElevation, kElementSizes},
    {&ResponsiveUtils::buttonWidth, kElementSizes},
    {&ResponsiveUtils::focusRingWidth, kElementSizes},
};

// True when at least one metric of `group` differs between the two sizes. The comparison is exact,
// but a value held at its limit both times counts as unmoved.
template <typename T, std::size_t N>
bool groupMoved(const GroupedMetric<T> (&metrics)[N], MetricsSignal group, const ResponsiveUtils &before,
                const ResponsiveUtils &after)
{
    return std::ranges::any_of(metrics, [&](const GroupedMetric<T> &metric) {
        return metric.changed == group && (before.*metric.value)() != (after.*metric.value)();
    });
}

} // namespace

// Starts from a plausible size, so the metrics have usable values before a window reports its own.
ResponsiveMetrics::ResponsiveMetrics(QObject *parent) : QObject(parent), m_utils(QSizeF(1280, 800)) {}

void ResponsiveMetrics::setWindowWidth(double width)
{
    // An unchanged width stops here, so a binding that writes the same value again sets off no
    // signals.
    if (width == m_utils.width())
        return;
    resize(QSizeF(width, m_utils.height()));
    emit windowWidthChanged();
}

void ResponsiveMetrics::setWindowHeight(double height)
{
    if (height == m_utils.height())
        return;
    resize(QSizeF(m_utils.width(), height));
    emit windowHeightChanged();
}

void ResponsiveMetrics::resize(QSizeF size)
{
    // The new size is in place before the first signal, so a slot that reads a metric gets the new
    // value.
    const ResponsiveUtils before = std::exchange(m_utils, ResponsiveUtils(size));
    for (const MetricsSignal group : kMetricGroups) {
        // Each group is announced at most once per resize, however many of its metrics moved.
        // Widening a 3000x1600 window to 3100 moves the caption size from 21 to 21.7, but no
        // spacing, as the height stays.
        if (groupMoved(kFlagMetrics, group, before, m_utils) || groupMoved(kSizeMetrics, group, before, m_utils))
            emit (this->*group)();
    }
}

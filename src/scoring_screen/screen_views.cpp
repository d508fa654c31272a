/*
 * Moves the scoring screen between its normal, bars-hidden and fullscreen views and keeps what is
 * drawn over them: the hint, the fullscreen shot panel, the time badge and the Focus button's
 * place. The view is not stored but derived from two flags, which change through setView() alone,
 * so taps, shots, series changes and a lost link all end there. Delayed steps hang on timer
 * handles, and resetting a handle drops its pending step. Places are limited against the size last
 * given to setWindowSize(), which starts at 0 by 0, so that call has to come before a place can be
 * anything but the corner.
 */
#include "scoring_screen/screen_views.h"

#include "core/clock.h"
#include "data/settings_service.h"
#include "rules/mode_traits.h"
#include "scoring_screen/log_category.h"

#include <algorithm>

namespace {

constexpr double kSwipeVelocity = 200;

// std::clamp is undefined when the bounds cross; a window smaller than the item puts it at 0.
double clampToWindow(double value, double extent, double window)
{
    return std::clamp(value, 0.0, std::max(0.0, window - extent));
}

} // namespace

ScreenViews::ScreenViews(SettingsService *settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
}

ScreenViews::~ScreenViews() = default;

// Fullscreen wins over the bars flag, which is normally set as well while fullscreen is on. The
// flag keeps its own value underneath, and a double tap falls back to it.
ScreenViews::View ScreenViews::view() const
{
    if (m_isFullscreen)
        return View::Fullscreen;
    return m_barsHidden ? View::BarsHidden : View::Normal;
}

QString ScreenViews::focusLabel() const
{
    switch (view()) {
    case View::Fullscreen:
        return QStringLiteral("Exit");
    case View::BarsHidden:
        return QStringLiteral("Full");
    case View::Normal:
        break;
    }
    return QStringLiteral("Focus");
}

// Both flags are stored before the one signal, so a listener never reads a half-made change such
// as fullscreen with the old bars flag.
void ScreenViews::setView(bool barsHidden, bool fullscreen)
{
    if (barsHidden == m_barsHidden && fullscreen == m_isFullscreen)
        return;
    m_barsHidden = barsHidden;
    m_isFullscreen = fullscreen;
    emit viewChanged();
}

void ScreenViews::setShotColumnCollapsed(bool collapsed)
{
    if (collapsed == m_shotColumnCollapsed)
        return;
    m_shotColumnCollapsed = collapsed;
    emit shotColumnCollapsedChanged();
}

void ScreenViews::cycleFocusMode()
{
    switch (view()) {
    case View::Normal:
        // The Focus button never shows the hint.
        setShotColumnCollapsed(true);
        setView(true, false);
        break;
    case View::BarsHidden:
        enterFullscreen();
        break;
    case View::Fullscreen:
        exitFullscreen();
        break;
    }
}

// Leaving this way always ends in the normal view, even when fullscreen was entered from hidden
// bars.
void ScreenViews::toggleFullscreen()
{
    if (m_isFullscreen)
        exitFullscreen();
    else
        enterFullscreen();
}

void ScreenViews::escape()
{
    if (m_isFullscreen)
        exitFullscreen();
}

void ScreenViews::enterFullscreen()
{
    if (m_isFullscreen)
        return;
    // F11 from the normal view goes straight to fullscreen; the bars are hidden under it.
    setView(true, true);
    emit fullscreenEntered();
    // The default goes in first, so it stands when no place is saved or the read throws. For a
    // 1280 x 800 window it is (1150, 680), which leaves 10 to the right of the 120 wide panel and
    // 20 below its height of 100.
    setPanelPosition({m_windowWidth - 130, m_windowHeight - 120});
    if (m_settings) {
        try {
            if (const auto saved = m_settings->loadFullscreenShotInfoPosition())
                setPanelPosition(*saved);
        } catch (const SettingsStoreError &error) {
            qCWarning(lcScoringScreen) << "Fullscreen shot panel position not read:" << error.what();
        }
    }
}

void ScreenViews::exitFullscreen()
{
    // Sent before setView(), so its directly connected listeners still see the screen as
    // fullscreen.
    emit targetPagesReinitialized();
    m_barsAutoHideTimer.reset();
    setShotColumnCollapsed(false);
    setView(false, false);
}

void ScreenViews::leaveFullscreenByDoubleTap()
{
    if (!m_isFullscreen)
        return;
    emit targetPagesReinitialized();
    // Entering fullscreen set the bars flag, so this normally gives the bars-hidden view. If
    // showBars() cleared the flag meanwhile, it gives the normal view. Unlike exitFullscreen(),
    // the shot column stays as it is.
    setView(m_barsHidden, false);
}

void ScreenViews::immersiveBarSwiped(double velocity)
{
    // Strictly faster than the limit: 200 itself does nothing, nor does an upward swipe, whose
    // velocity is negative.
    if (velocity > kSwipeVelocity)
        showBars();
}

void ScreenViews::hideBars()
{
    if (m_barsHidden)
        return;
    setView(true, m_isFullscreen);
    showHintOnce();
}

void ScreenViews::showBars()
{
    if (!m_barsHidden)
        return;
    m_barsAutoHideTimer.reset();
    setView(false, m_isFullscreen);
}

void ScreenViews::linkLost()
{
    // Dropped here and not left to showBars(), which returns early when the bars are already up.
    // That is the case in the seconds after a series change, and the pending re-hide would then
    // cover the lost link.
    m_barsAutoHideTimer.reset();
    if (m_isFullscreen)
        exitFullscreen();
    else
        showBars();
}

void ScreenViews::shotInMatchPhase()
{
    // With the bars already hidden nothing is touched, so a shot column the user unfolded in that
    // view stays open.
    if (m_barsHidden)
        return;
    setShotColumnCollapsed(true);
    hideBars();
}

void ScreenViews::seriesChangedInMatch()
{
    // Bars already on show start no timer. A second series change within the 3 s therefore does
    // not extend them: the time runs from the first one.
    if (!m_barsHidden || m_isFullscreen)
        return;
    showBars();
    m_barsAutoHideTimer = Clock::instance().singleShot(kSeriesChangeShowMs, [this] {
        // The phase is checked when the time is up, not when the timer starts, so a match phase
        // that ended in between leaves the bars on show.
        if (!m_inMatchPhase)
            return;
        hideBars();
        setShotColumnCollapsed(true);
    });
}

void ScreenViews::showHintOnce()
{
    if (!m_settings)
        return;
    try {
        // The stored flag is read before anything is shown, so a store that cannot be read means
        // no hint. It is written only after the hint is up, so a failed write is logged while the
        // hint still runs its 4 s.
        if (m_settings->getImmersiveTooltipShown())
            return;
        m_hintText = QStringLiteral("Bars hidden — swipe down or tap Focus button to cycle");
        emit hintTextChanged();
        m_hintTimer = Clock::instance().singleShot(kHintMs, [this] {
            m_hintText.clear();
            emit hintTextChanged();
        });
        m_settings->setImmersiveTooltipShown();
    } catch (const SettingsStoreError &error) {
        qCWarning(lcScoringScreen) << "Bars hint setting not available:" << error.what();
    }
}

void ScreenViews::shotShown()
{
    if (!m_isFullscreen)
        return;
    // The earlier shot's timer must go first, or it would hide the panel too soon. With shots at 0
    // s and 6 s the panel hides at 16 s, not at 10 s.
    m_shotInfoTimer.reset();
    if (!m_showFullscreenShotInfo) {
        m_showFullscreenShotInfo = true;
        emit showFullscreenShotInfoChanged();
    }
    m_shotInfoTimer = Clock::instance().singleShot(kShotInfoMs, [this] {
        if (m_shotCardDragging)
            return;
        m_showFullscreenShotInfo = false;
        emit showFullscreenShotInfoChanged();
    });
}

void ScreenViews::setWindowSize(double width, double height)
{
    m_windowWidth = width;
    m_windowHeight = height;
    // Limits the present place again, so a shrinking window pulls the panel inside. A window that
    // grows back does not return it to where it was.
    setPanelPosition(m_panelPosition);
}

QPointF ScreenViews::clampPanel(QPointF position) const
{
    return {clampToWindow(position.x(), kPanelWidth, m_windowWidth),
            clampToWindow(position.y(), kPanelHeight, m_windowHeight)};
}

void ScreenViews::setPanelPosition(QPointF position)
{
    // Limited before the comparison, so pushing the panel on against an edge sends no signals.
    const QPointF limited = clampPanel(position);
    if (limited == m_panelPosition)
        return;
    m_panelPosition = limited;
    emit fullscreenShotInfoPositionChanged();
}

void ScreenViews::dragFullscreenShotInfo(double dx, double dy)
{
    // Each move starts from the limited place, so movement past an edge is not stored up and the
    // panel follows at once when the drag turns back.
    setPanelPosition(m_panelPosition + QPointF(dx, dy));
}

void ScreenViews::endFullscreenShotInfoDrag()
{
    if (!m_settings)
        return;
    try {
        m_settings->saveFullscreenShotInfoPosition(m_panelPosition);
    } catch (const SettingsStoreError &error) {
        qCWarning(lcScoringScreen) << "Fullscreen shot panel position not saved:" << error.what();
    }
}

void ScreenViews::dragFocusButton(double dx, double dy, double padding)
{
    // A value below 0 means the button was never dragged and stands at the padding. The limited
    // result is 0 or more, so after the first drag the padding is no longer used.
    const double right = m_focusRight < 0 ? padding : m_focusRight;
    const double bottom = m_focusBottom < 0 ? padding : m_focusBottom;
    // These are distances from the right and bottom edges, so moving right or down makes them
    // smaller. From a padding of 16, a move of 50 to the left (dx = -50) gives 66.
    m_focusRight = clampToWindow(right - dx, kFocusButtonWidth, m_windowWidth);
    m_focusBottom = clampToWindow(bottom - dy, kFocusButtonHeight, m_windowHeight);
    emit focusButtonChanged();
}

QString ScreenViews::formatTimeFullscreen(qint64 seconds)
{
    // A negative time shows as 00:00:00. For 3725 s the steps below give 1 hour, 62 - 60 = 2
    // minutes and 3725 - 3720 = 5 seconds: 01:02:05.
    seconds = std::max<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 - hours * 60;
    const qint64 secs = seconds - (seconds / 60) * 60;
    const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(secs);
}

bool ScreenViews::timeBadgeCountsDown(MatchMode mode, TimerMode timerMode)
{
    return !modeTraits(mode).freePractice && timerMode == TimerMode::countDown;
}

void ScreenViews::setTimeBadgeSeconds(qint64 seconds)
{
    const QString text = formatTimeFullscreen(seconds);
    // Compares the text, so repeated calls within the same second do not redraw the badge.
    if (text == m_timeBadgeText)
        return;
    m_timeBadgeText = text;
    emit timeBadgeTextChanged();
}

QString ScreenViews::fullscreenShotHeadText(const Shot &shot, int seriesIndex)
{
    // Both indices count from 0: series index 0 with shot index 4 reads "S1 #5".
    return QStringLiteral("S%1 #%2").arg(seriesIndex + 1).arg(shot.shotIndex + 1);
}

QString ScreenViews::fullscreenShotScoreText(const Shot &shot, bool useDecimal)
{
    const QString score = useDecimal ? QString::number(shot.decimalScore, 'f', 1) : QString::number(shot.score);
    return shot.isInnerTen ? score + QLatin1Char('*') : score;
}

void ScreenViews::setFullscreenShot(const Shot &shot, int seriesIndex, bool useDecimal)
{
    setFullscreenShotTexts(fullscreenShotHeadText(shot, seriesIndex), fullscreenShotScoreText(shot, useDecimal));
}

void ScreenViews::clearFullscreenShot()
{
    setFullscreenShotTexts(QString(), QString());
}

void ScreenViews::setFullscreenShotTexts(const QString &head, const QString &score)
{
    if (head == m_shotHead && score == m_shotScore)
        return;
    m_shotHead = head;
    m_shotScore = score;
    emit fullscreenShotTextChanged();
}

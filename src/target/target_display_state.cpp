/*
 * Holds what the target view shows: the current page, the zoom, the shot column and the painters
 * for the pages. Inputs arrive as one set through setInputs, which settles zoom, pages and column
 * and then signals what changed. The user's own actions go back out as requests; page and zoom
 * also change here at once, while the series index and the column's collapsed state wait for new
 * inputs. If there is a sighting page it is page 0 and the series move up by one, and
 * m_onSightingPage remembers that the user is on it.
 */
#include "target/target_display_state.h"

#include "rules/mode_traits.h"
#include "target/log_category.h"
#include "target/target_painter_factory.h"

TargetDisplayState::TargetDisplayState(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_details(new ShotDetailsModel(this))
    , m_pages(new TargetPagesModel(this))
{
}

TargetDisplayState::~TargetDisplayState()
{
    // The waiting report captures this object, so it must not fire once the object is gone.
    if (m_zoomReport)
        m_zoomReport->cancel();
}

void TargetDisplayState::setInputs(TargetDisplayInputs inputs)
{
    // True at any change of the incoming level, not just the first. It is compared with the last
    // input rather than with m_zoom, so a zoom set by double tap survives inputs that repeat the
    // old level.
    const bool firstZoom = m_inputs.zoomLevel != inputs.zoomLevel;
    const bool columnChanged = m_inputs.shotColumnCollapsed != inputs.shotColumnCollapsed;
    // Read before the inputs are replaced, so the comparisons at the end can tell whether a signal
    // is due.
    const bool breathingBefore = breathing();
    const QString oldTitle = title();
    m_inputs = std::move(inputs);

    m_sightingShots = m_inputs.showSightingShots ? sightingShotsOf(m_inputs.seriesList) : QList<Shot>();
    if (firstZoom) {
        qCDebug(lcTarget).noquote() << "TargetDisplay: Syncing zoom level to" << m_inputs.zoomLevel;
        setZoom(m_inputs.zoomLevel);
    }
    // The rows change before the page is told: a page view moves its current page along with
    // rows added or removed in front of it, and the page told afterwards puts it where it belongs.
    const bool rowsChanged = m_pages->setPages(hasSightingPage(), int(m_inputs.seriesList.size()));
    // The pages follow the scoring screen's current series unless the sighting page is on show.
    m_onSightingPage = m_onSightingPage && hasSightingPage();
    // On the sighting page the page stays as it is. Otherwise it comes from the series index:
    // series 2 is page 3 with a sighting page in front and page 2 without.
    int page = m_currentPage;
    if (!m_onSightingPage)
        page = m_inputs.currentSeriesIndex + (hasSightingPage() ? 1 : 0);
    // The index may lie past the list: index 3 with three series and no sighting page is held to
    // page 2.
    if (page >= pageCount() && pageCount() > 0)
        page = pageCount() - 1;
    // Changed rows send the signal even when the number is the same, because the view may have
    // moved its own page meanwhile.
    if (page != m_currentPage || rowsChanged) {
        m_currentPage = page;
        emit currentPageChanged();
    }
    updateColumn();
    emit inputsChanged();
    emit pagesChanged();
    if (columnChanged)
        emit columnShownChanged();
    if (breathing() != breathingBefore)
        emit breathingChanged();
    if (title() != oldTitle)
        emit titleChanged();
}

int TargetDisplayState::pageCount() const
{
    return int(m_inputs.seriesList.size()) + (hasSightingPage() ? 1 : 0);
}

void TargetDisplayState::setCurrentPage(int page)
{
    // The first test also ends an echo: a view that hands back the page it was just told causes no
    // second series request.
    if (page == m_currentPage || page < 0 || page >= pageCount())
        return;
    const QString oldTitle = title();
    m_currentPage = page;
    m_onSightingPage = hasSightingPage() && page == 0;
    emit currentPageChanged();
    if (hasSightingPage() && page == 0)
        qCDebug(lcTarget).noquote() << "TargetDisplay: Viewing sighting page, not changing series index";
    else
        emit seriesChangeRequested(seriesOfPage(page));
    // Nothing here alters currentSeriesIndex, so the column and the title reach a newly chosen
    // series only when its index comes in through setInputs.
    updateColumn();
    if (title() != oldTitle)
        emit titleChanged();
}

QString TargetDisplayState::title() const
{
    if (isInSightingPhase())
        return QString();
    if (m_onSightingPage)
        return QStringLiteral("Sighting Shots");
    return QStringLiteral("Series %1").arg(m_inputs.currentSeriesIndex + 1);
}

bool TargetDisplayState::isInSightingPhase() const
{
    const MatchMode mode = m_inputs.matchMode;
    // ISSF match modes go by the phase and finals by a flag of their own; any other mode has no
    // sighting phase.
    if (modeTraits(mode).isIssfMatch)
        return m_inputs.currentPhase == MatchPhase::sighting;
    if (mode == MatchMode::finals)
        return m_inputs.finalsInSighting;
    return false;
}

bool TargetDisplayState::shouldShowSightingIndicator() const
{
    // Practice shows the indicator throughout, whatever the phase says.
    return m_inputs.matchMode == MatchMode::practice || isInSightingPhase();
}

bool TargetDisplayState::pageAvailable(int page) const
{
    if (hasSightingPage() && page == 0)
        return true;
    const int series = seriesOfPage(page);
    return series >= 0 && series < m_inputs.seriesList.size();
}

QList<Shot> TargetDisplayState::shotsOfPage(int page) const
{
    if (hasSightingPage() && page == 0)
        return m_sightingShots;
    const int series = seriesOfPage(page);
    if (series < 0 || series >= m_inputs.seriesList.size())
        return {};
    return m_inputs.seriesList[series].shots;
}

std::shared_ptr<const TargetPainter> TargetDisplayState::painterForPage(int page, double breathingValue) const
{
    if (!pageAvailable(page)) {
        qCDebug(lcTarget).noquote() << QStringLiteral("TargetDisplay: Series index %1 out of bounds (%2 series)")
                                           .arg(seriesOfPage(page))
                                           .arg(m_inputs.seriesList.size());
        return nullptr;
    }
    const bool sightingPage = hasSightingPage() && page == 0;
    const TargetDisplayInputs &in = m_inputs;
    const QList<Shot> shots = shotsOfPage(page);
    // These are two questions: sightingPage tells which shots are drawn, sightingTarget whether
    // the face is marked for sighting. In practice mode a series page has the second without the
    // first.
    const bool sightingTarget = sightingPage || shouldShowSightingIndicator();
    // Without an event the face is chosen by target type; the stage, the opponents and the
    // breathing value are not passed on this path.
    if (!in.eventType) {
        LegacyTargetPainterOptions o;
        o.isSightingTarget = sightingTarget;
        o.showRings = in.showRings;
        o.spreadCircleRadius = in.spreadCircleRadius;
        o.spreadThreshold = in.spreadThreshold;
        o.previousMecX = in.previousMecX;
        o.previousMecY = in.previousMecY;
        o.spreadShots = in.spreadShots;
        return TargetPainterFactory::createLegacyPainterFromMatchEnums(in.isConnected, shots, in.targetType, m_zoom, o);
    }
    TargetPainterOptions o;
    o.isConnected = in.isConnected;
    o.isSightingTarget = sightingTarget;
    o.showRings = in.showRings;
    o.spreadCircleRadius = in.spreadCircleRadius;
    o.spreadThreshold = in.spreadThreshold;
    o.previousMecX = in.previousMecX;
    o.previousMecY = in.previousMecY;
    o.spreadShots = in.spreadShots;
    o.stageType25m = in.stageType25m;
    const int series = seriesOfPage(page);
    // Opponents are drawn only on a series page outside sighting. Their list may be shorter than
    // the series list, so the index is checked against it; a negative index was already refused by
    // pageAvailable.
    if (!sightingPage && !sightingTarget && in.opponentShotsBySeries && series < in.opponentShotsBySeries->size()) {
        o.opponentShots = in.opponentShotsBySeries->at(series);
        o.opponentBreathingValue = breathingValue;
    }
    return TargetPainterFactory::createPainter(*in.eventType, shots, m_zoom, o);
}

std::optional<GroupAnalysisPainter> TargetDisplayState::overlayForPage(int page) const
{
    if (!m_inputs.showGroupAnalysis || !pageAvailable(page))
        return std::nullopt;
    // The overlay takes the scale of the face actually drawn: the sport pistol's rapid stage
    // draws the rapid-fire face whatever the session's target kind says.
    const TargetFace face = m_inputs.eventType ? targetFaceForEvent(*m_inputs.eventType, m_inputs.stageType25m)
                                               : targetFaceForTargetType(m_inputs.targetType);
    return GroupAnalysisPainter(shotsOfPage(page), face, m_zoom);
}

void TargetDisplayState::updateColumn()
{
    const bool sightingPage = m_onSightingPage;
    // Stays empty when the series index is out of range, which clears the column.
    QList<Shot> shots;
    bool seriesFocus = false;
    if (sightingPage) {
        shots = m_sightingShots;
    } else if (m_inputs.currentSeriesIndex >= 0 && m_inputs.currentSeriesIndex < m_inputs.seriesList.size()) {
        shots = m_inputs.seriesList[m_inputs.currentSeriesIndex].shots;
    }
    // The current series is searched even while the sighting page is on show, and a single shot
    // with a focus level is enough.
    if (m_inputs.currentSeriesIndex >= 0 && m_inputs.currentSeriesIndex < m_inputs.seriesList.size()) {
        for (const Shot &shot : m_inputs.seriesList[m_inputs.currentSeriesIndex].shots)
            seriesFocus = seriesFocus || shot.focusLevel.has_value();
    }
    m_details->setShots(shots);
    // A face without rings shows its shots as a group: the column gives the spread, not scores.
    m_details->setShowScores(m_inputs.showRings);
    // Levels already recorded keep the focus display on when focusConnected is false.
    m_details->setShowFocus(m_inputs.focusConnected || seriesFocus);
}

void TargetDisplayState::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    qCDebug(lcTarget).noquote() << "TargetDisplay: Zoom changed to" << zoom << ", forcing repaint";
    emit zoomChanged();
    // Painters and overlays take the zoom when they are made, so the pages have to be fetched
    // again.
    emit pagesChanged();
}

void TargetDisplayState::handleDoubleTap()
{
    // Any zoom below 5.0 goes up to 5.0, so 3.0 does too; 5.0 or more goes back to 1.0.
    const double next = m_zoom >= 5.0 ? 1.0 : 5.0;
    qCDebug(lcTarget).noquote() << QStringLiteral("TargetDisplay: Double-tap zoom changing to %1x").arg(next);
    setZoom(next);
    // The picture has already zoomed; only the report outward waits. The handle is kept so that
    // the destructor can cancel it.
    m_zoomReport = m_clock.singleShot(kZoomReportDelayMs, [this, next] { emit zoomChangeRequested(next); });
}

void TargetDisplayState::tapShotColumnHandle()
{
    if (m_inputs.canToggleShotColumn)
        emit toggleShotColumnRequested();
}

void TargetDisplayState::swipeShotColumnHandle(double velocityX)
{
    if (!m_inputs.canToggleShotColumn)
        return;
    // The direction must fit the state: a fast swipe towards negative x asks to hide a shown
    // column, one towards positive x to bring back a hidden one. A swipe at exactly the limit does
    // nothing.
    if ((columnShown() && velocityX < -kSwipeVelocity) || (!columnShown() && velocityX > kSwipeVelocity))
        emit toggleShotColumnRequested();
}

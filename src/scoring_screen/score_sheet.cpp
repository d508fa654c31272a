#include "scoring_screen/score_sheet.h"

#include "match/finals_controller.h"
#include "match/focus_source.h"
#include "match/match_flow.h"
#include "match/series_format.h"
#include "scoring_screen/events_25m.h"
#include "scoring_screen/finals_and_three_positions.h"
#include "scoring_screen/frame_layout.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/log_category.h"
#include "scoring_screen/panel_texts.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/screen_layout.h"
#include "scoring_screen/screen_views.h"
#include "target/rapid_fire_layout_state.h"
#include "target/series_grid_model.h"
#include "target/target_display_state.h"
#include "ui/theme_service.h"

#include <QPointer>

#include <cmath>

ScoreSheet::ScoreSheet(Sources sources, Clock &clock, QObject *parent)
    : QObject(parent),
      m_sources(sources),
      m_clock(clock),
      m_display(new TargetDisplayState(clock, this)),
      m_grid(new SeriesGridModel(clock, this)),
      m_rapidFire(new RapidFireLayoutState(this))
{
    if (!m_sources.focus)
        m_sources.focus = &FocusSource::none();
    MatchFlow *match = m_sources.match;
    ScreenLayout *layout = m_sources.layout;
    m_isRapidFire = match->sessionEvent() == EventType::rapidFire25m;

    // What every view shows follows the state; each change feeds the views at once.
    const auto refreshAll = [this] { refresh(); };
    connect(match, &MatchFlow::seriesChanged, this, refreshAll);
    connect(match, &MatchFlow::currentSeriesIndexChanged, this, refreshAll);
    connect(match, &MatchFlow::showSightingPageChanged, this, refreshAll);
    connect(match, &MatchFlow::currentPhaseChanged, this, [this] {
        refreshDisplay();
        refreshMatchPhase();
    });
    connect(match, &MatchFlow::showDecimalScoresChanged, this, [this] {
        refreshGrid();
        emit totalTextChanged();
    });
    connect(match, &MatchFlow::totalScoreChanged, this, &ScoreSheet::totalTextChanged);
    connect(match, &MatchFlow::totalDecimalScoreChanged, this, &ScoreSheet::totalTextChanged);
    connect(layout, &ScreenLayout::zoomChanged, this, [this] {
        refreshDisplay();
        refreshRapidFire();
    });
    connect(layout, &ScreenLayout::showAnalysisChanged, this, [this] { refreshDisplay(); });
    connect(layout, &ScreenLayout::shotColumnCollapsedChanged, this, [this] { refreshDisplay(); });
    connect(layout, &ScreenLayout::barsHiddenChanged, this, [this] { refreshDisplay(); });
    connect(layout, &ScreenLayout::isFullscreenChanged, this, [this] { refreshDisplay(); });
    // Entering fullscreen opens its pages on the current series; leaving it brings the ordinary
    // pages back there.
    connect(m_sources.views, &ScreenViews::fullscreenEntered, this, &ScoreSheet::moveToCurrentSeries);
    connect(m_sources.views, &ScreenViews::targetPagesReinitialized, this, &ScoreSheet::moveToCurrentSeries);
    connect(match, &MatchFlow::currentSeriesIndexChanged, this, &ScoreSheet::refreshImmersiveSeriesLabel);
    connect(m_display, &TargetDisplayState::currentPageChanged, this, &ScoreSheet::refreshImmersiveSeriesLabel);
    connect(m_display, &TargetDisplayState::pagesChanged, this, &ScoreSheet::refreshImmersiveSeriesLabel);
    connect(layout, &ScreenLayout::showTotalsChanged, this, [this] { refreshGrid(); });
    connect(layout, &ScreenLayout::windowShapeChanged, this,
            [this] { m_display->shotDetails()->setPhone(m_sources.layout->isPhone()); });
    if (m_sources.link) {
        connect(m_sources.link, &LinkSupervision::isConnectedChanged, this, [this] {
            refreshDisplay();
            refreshRapidFire();
        });
    }
    if (m_sources.finals) {
        connect(m_sources.finals, &FinalsAndThreePositions::finalsStatusChanged, this, [this] { refreshDisplay(); });
        connect(m_sources.finals, &FinalsAndThreePositions::is3PFinalsChanged, this, [this] { refreshDisplay(); });
    }
    if (m_sources.events25m) {
        // The 25 m stage marks the pages; the green light lights the rapid-fire targets.
        connect(m_sources.events25m, &Events25m::stage25mChanged, this, [this] { refreshDisplay(); });
        connect(m_sources.events25m, &Events25m::is25mSessionChanged, this, [this] { refreshDisplay(); });
        connect(m_sources.events25m, &Events25m::phase25mChanged, this, [this] { refreshRapidFire(); });
    }
    if (m_sources.theme) {
        connect(m_sources.theme, &ThemeService::homeScreenColorsChanged, this,
                [this] { m_grid->setPalette(m_sources.theme->homeScreenColors()); });
        m_grid->setPalette(m_sources.theme->homeScreenColors());
    }

    // The shot road's calls to the display.
    connect(layout, &ScreenLayout::shotDisplayed, this, &ScoreSheet::showShot);
    connect(layout, &ScreenLayout::autoZoomRequested, this, &ScoreSheet::applyAutoZoom);
    connect(layout, &ScreenLayout::autoZoomCancelled, this, [this] {
        if (m_autoZoomTimer)
            m_autoZoomTimer->cancel();
    });
    connect(layout, &ScreenLayout::currentSeriesPageRequested, this, &ScoreSheet::moveToCurrentSeries);
    connect(layout, &ScreenLayout::firstTargetPageRequested, this, [this] {
        m_display->setCurrentPage(FrameLayout::pageOfSeries(0, m_display->hasSightingPage()));
    });

    // The display's requests.
    connect(m_display, &TargetDisplayState::seriesChangeRequested, this, &ScoreSheet::onSeriesChanged);
    connect(m_display, &TargetDisplayState::zoomChangeRequested, layout, &ScreenLayout::setZoom);
    connect(m_display, &TargetDisplayState::toggleShotColumnRequested, layout, &ScreenLayout::toggleShotColumn);

    m_display->shotDetails()->setPhone(layout->isPhone());
    refresh();
    refreshMatchPhase();
    refreshImmersiveSeriesLabel();
}

ScoreSheet::~ScoreSheet()
{
    dispose();
}

void ScoreSheet::dispose()
{
    m_disposed = true;
    if (m_autoZoomTimer)
        m_autoZoomTimer->cancel();
}

QString ScoreSheet::totalText() const
{
    const MatchFlow &match = *m_sources.match;
    return PanelTexts::headerTotal(match.showDecimalScores(), match.totalDecimalScore(), match.totalScore());
}

void ScoreSheet::refresh()
{
    refreshDisplay();
    refreshGrid();
    refreshRapidFire();
}

void ScoreSheet::refreshDisplay()
{
    const MatchFlow &match = *m_sources.match;
    const ScreenLayout &layout = *m_sources.layout;
    const MatchMode mode = match.config().mode;
    const bool txSpread = m_sources.programmes && m_sources.programmes->isTXSpreadMode();
    const bool threePositionsFinal = m_sources.finals && m_sources.finals->is3PFinals();

    TargetDisplayInputs inputs;
    inputs.seriesList = match.series();
    inputs.currentSeriesIndex = match.currentSeriesIndex();
    inputs.zoomLevel = layout.zoom();
    inputs.targetType = match.targetType();
    inputs.eventType = match.sessionEvent();
    inputs.showGroupAnalysis = layout.showAnalysis();
    inputs.showSightingShots = match.showSightingPage();
    inputs.isConnected = m_sources.link && m_sources.link->isConnected();
    inputs.matchMode = mode;
    inputs.currentPhase = match.currentPhase();
    // The 10 m final's phase; a three-positions final passes none.
    const FinalsController *final = m_sources.finals ? m_sources.finals->finalsController() : nullptr;
    inputs.finalsInSighting = ::isFinalsMode(mode) && !threePositionsFinal && final
                              && final->currentPhase() == FinalsPhase::sighting;
    if (m_sources.events25m && m_sources.events25m->is25mSession())
        inputs.stageType25m = m_sources.events25m->stage25m();
    inputs.showRings = !txSpread;
    // The fullscreen pages show the shot column unfolded, without its handle, and their own
    // series heading.
    const bool fullscreen = layout.isFullscreen();
    inputs.shotColumnCollapsed = !fullscreen && layout.shotColumnCollapsed();
    inputs.canToggleShotColumn = !fullscreen;
    inputs.hideSeriesHeader = !fullscreen && layout.barsHidden();
    inputs.focusConnected = m_sources.focus->isConnected();
    m_display->setInputs(std::move(inputs));
}

void ScoreSheet::refreshGrid()
{
    const MatchFlow &match = *m_sources.match;
    const ProgrammeModes *programmes = m_sources.programmes;
    const bool txSpread = programmes && programmes->isTXSpreadMode();

    SeriesGridOptions options;
    options.matchMode = match.config().mode;
    options.eventType = match.sessionEvent();
    options.showDecimal = match.showDecimalScores();
    options.showSightingShots = match.showSightingPage();
    options.showSeriesTotals = m_sources.layout->showTotals() && !txSpread;
    options.isTXTrainerMode = programmes && programmes->isTXTrainerMode();
    options.isCatchMeMode = programmes && programmes->isCatchMeMode();
    options.isTXSpreadMode = txSpread;
    m_grid->setOptions(options);
    m_grid->setSeries(match.series());
    m_grid->setCurrentSeriesIndex(match.currentSeriesIndex());
}

void ScoreSheet::refreshRapidFire()
{
    if (!m_isRapidFire)
        return;
    const MatchFlow &match = *m_sources.match;
    const int index = match.currentSeriesIndex();
    const QList<Series> &series = match.series();
    m_rapidFire->setShots(index >= 0 && index < series.size() ? series[index].shots : QList<Shot>());
    m_rapidFire->setConnected(m_sources.link && m_sources.link->isConnected());
    m_rapidFire->setZoom(m_sources.layout->zoom());
    m_rapidFire->setFinals(::isFinalsMode(match.config().mode));
    m_rapidFire->setGreenLight(m_sources.events25m && m_sources.events25m->greenLight());
}

bool ScoreSheet::isFinalsMode() const
{
    return ::isFinalsMode(m_sources.match->config().mode);
}

bool ScoreSheet::isMatchMode() const
{
    const MatchMode mode = m_sources.match->config().mode;
    return mode == MatchMode::match40 || mode == MatchMode::match60 || ::isFinalsMode(mode);
}

void ScoreSheet::refreshMatchPhase()
{
    if (!m_disposed)
        m_sources.views->setInMatchPhase(isMatchMode() && m_sources.match->currentPhase() == MatchPhase::match);
}

void ScoreSheet::refreshImmersiveSeriesLabel()
{
    const MatchFlow &match = *m_sources.match;
    // The sighting page is on view (present only while sighting shots are shown and exist).
    const QString label = m_display->hasSightingPage() && m_display->currentPage() == 0
                              ? QStringLiteral("Sighting")
                              : QStringLiteral("Series %1").arg(match.currentSeriesIndex() + 1);
    if (label == m_immersiveSeriesLabel)
        return;
    m_immersiveSeriesLabel = label;
    emit immersiveSeriesLabelChanged();
}

void ScoreSheet::showShot(const Shot &shot)
{
    // The view has the filed shot already (the series changed first); the pages follow it.
    if (isMatchMode() && m_sources.match->currentPhase() == MatchPhase::match)
        m_sources.views->shotInMatchPhase();
    m_sources.views->shotShown();
    const int page = FrameLayout::pageAfterShot(shot.type == ShotType::sighting, m_sources.match->currentSeriesIndex(),
                                                m_display->hasSightingPage());
    m_display->setCurrentPage(page);
}

void ScoreSheet::moveToCurrentSeries()
{
    m_display->setCurrentPage(
        FrameLayout::pageOfSeries(m_sources.match->currentSeriesIndex(), m_display->hasSightingPage()));
}

void ScoreSheet::onSeriesChanged(int index)
{
    MatchFlow &match = *m_sources.match;
    if (index < 0 || index >= match.seriesCount()) {
        qCDebug(lcScoringScreen).noquote() << QStringLiteral("_onSeriesChanged: Ignoring invalid index %1 (valid range: 0-%2)")
                                                  .arg(index)
                                                  .arg(match.seriesCount() - 1);
        return;
    }
    if (index == match.currentSeriesIndex())
        return;
    if (m_sources.layout->isFullscreen()) {
        qCDebug(lcScoringScreen).noquote()
            << QStringLiteral("Fullscreen: Syncing currentSeriesIndex from %1 to %2").arg(match.currentSeriesIndex()).arg(index);
        match.updateCurrentSeriesIndex(index);
        return;
    }
    qCDebug(lcScoringScreen).noquote()
        << QStringLiteral("_onSeriesChanged: Updating series index from %1 to %2").arg(match.currentSeriesIndex()).arg(index);
    match.updateCurrentSeriesIndex(index);
    if (isMatchMode())
        m_sources.views->seriesChangedInMatch();
}

void ScoreSheet::applyAutoZoom()
{
    if (!m_sources.layout->autoZoom() || m_disposed)
        return;
    QPointer<ScoreSheet> self(this);
    m_autoZoomTimer = m_clock.singleShot(kAutoZoomDebounceMs, [self] {
        if (self && !self->m_disposed)
            self->evaluateAutoZoom();
    });
}

void ScoreSheet::evaluateAutoZoom()
{
    if (!m_sources.layout->autoZoom())
        return;
    const qint64 now = m_clock.nowMs();
    if (m_lastAutoZoomMs && now - *m_lastAutoZoomMs < kAutoZoomMinIntervalMs)
        return;
    m_lastAutoZoomMs = now;
    const MatchFlow &match = *m_sources.match;
    const double zoom = FrameLayout::smartZoom(match.series(), match.currentSeriesIndex(), match.sessionEvent());
    // A move of 0.1 or less is not applied (the margin keeps 1.1 - 1.0 at 0.1).
    if (std::abs(zoom - m_sources.layout->zoom()) <= FrameLayout::kAutoZoomThreshold + 1e-9)
        return;
    QPointer<ScoreSheet> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, zoom] {
            if (self && !self->m_disposed && self->m_sources.layout->autoZoom())
                self->m_sources.layout->setZoom(zoom);
        },
        Qt::QueuedConnection);
}

/*
 * Feeds the target display, the series grid and the rapid-fire layout from the shared screen
 * state, and passes the display's requests back to the shots and the frame. State signals lead to
 * refreshDisplay(), refreshGrid() and refreshRapidFire(), which read the current state afresh
 * instead of patching the last change. Auto zoom runs beside this in three steps: a timer started
 * by applyAutoZoom(), the decision in evaluateAutoZoom() and a queued call that sets the frame's
 * zoom. After dispose() these steps and the match phase report do nothing more.
 */
#include "scoring_screen/score_sheet.h"

#include "match/series_format.h"
#include "rules/mode_traits.h"
#include "scoring_screen/frame_layout.h"
#include "scoring_screen/log_category.h"
#include "scoring_screen/panel_texts.h"
#include "scoring_screen/programme_modes.h"
#include "target/rapid_fire_layout_state.h"
#include "target/series_grid_model.h"
#include "target/target_display_state.h"
#include "ui/theme_service.h"

#include <QPointer>

#include <cmath>

ScoreSheet::ScoreSheet(const ScreenContext &context, SheetFrame &frame, ThemeService *theme, Clock &clock, QObject *parent)
    : QObject(parent),
      m_c(context),
      m_frame(frame),
      m_theme(theme),
      m_clock(clock),
      m_display(new TargetDisplayState(clock, this)),
      m_grid(new SeriesGridModel(clock, this)),
      m_rapidFire(new RapidFireLayoutState(this))
{
    FiledShots *shots = &m_c.shots;
    // Read once, so a sheet built for another event leaves its rapid-fire layout unfed for its
    // whole life.
    m_isRapidFire = shots->event() == EventType::rapidFire25m;

    // What every view shows follows the state; each change feeds the views at once.
    const auto refreshAll = [this] { refresh(); };
    connect(shots, &FiledShots::seriesChanged, this, refreshAll);
    connect(shots, &FiledShots::currentSeriesIndexChanged, this, refreshAll);
    connect(shots, &FiledShots::showSightingPageChanged, this, refreshAll);
    connect(&m_c.clock, &ClockState::phaseChanged, this, [this] {
        refreshDisplay();
        refreshMatchPhase();
    });
    // The choice of decimals changes the grid's figures and the total's text; the display takes no
    // input from it.
    connect(shots, &FiledShots::showDecimalScoresChanged, this, [this] {
        refreshGrid();
        emit totalTextChanged();
    });
    connect(shots, &FiledShots::totalsChanged, this, &ScoreSheet::totalTextChanged);
    connect(&frame, &SheetFrame::zoomChanged, this, [this] {
        refreshDisplay();
        refreshRapidFire();
    });
    connect(&frame, &SheetFrame::pagesViewChanged, this, [this] { refreshDisplay(); });
    // The label depends on the current series, the page on view and whether a sighting page
    // exists, so it listens to a signal for each of the three.
    connect(shots, &FiledShots::currentSeriesIndexChanged, this, &ScoreSheet::refreshImmersiveSeriesLabel);
    connect(m_display, &TargetDisplayState::currentPageChanged, this, &ScoreSheet::refreshImmersiveSeriesLabel);
    connect(m_display, &TargetDisplayState::pagesChanged, this, &ScoreSheet::refreshImmersiveSeriesLabel);
    connect(&frame, &SheetFrame::showTotalsChanged, this, [this] { refreshGrid(); });
    connect(&frame, &SheetFrame::windowShapeChanged, this, [this] { m_display->shotDetails()->setPhone(m_frame.isPhone()); });
    connect(&m_c.link, &LinkCommands::connectedChanged, this, [this] {
        refreshDisplay();
        refreshRapidFire();
    });
    connect(&m_c.modes, &ScreenModes::finalsChanged, this, [this] { refreshDisplay(); });
    // The 25 m stage marks the pages; the green light lights the rapid-fire targets.
    connect(&m_c.modes, &ScreenModes::session25mChanged, this, [this] { refreshDisplay(); });
    connect(&m_c.modes, &ScreenModes::greenLightChanged, this, [this] { refreshRapidFire(); });
    if (m_theme) {
        connect(m_theme, &ThemeService::homeScreenColorsChanged, this,
                [this] { m_grid->setPalette(m_theme->homeScreenColors()); });
        // The signal reports only later changes, so the current colours are set once here; without
        // a theme the grid keeps its own palette.
        m_grid->setPalette(m_theme->homeScreenColors());
    }

    // The shot road's calls to the display.
    connect(&frame, &SheetFrame::shotDisplayed, this, &ScoreSheet::showShot);
    connect(&frame, &SheetFrame::autoZoomRequested, this, &ScoreSheet::applyAutoZoom);
    connect(&frame, &SheetFrame::autoZoomCancelled, this, [this] {
        // No timer exists until the first applyAutoZoom().
        if (m_autoZoomTimer)
            m_autoZoomTimer->cancel();
    });
    connect(&frame, &SheetFrame::currentSeriesPageRequested, this, &ScoreSheet::moveToCurrentSeries);
    // Entering fullscreen opens its pages on the current series, and leaving it brings the ordinary
    // pages back there; but the sighting page, while it is on show, stays on show (the sighters
    // being shot are there, the series page holds none of them).
    connect(&frame, &SheetFrame::pagesViewReplaced, this, [this] {
        if (!m_display->isOnSightingPage())
            moveToCurrentSeries();
    });
    // The sighting page, when there is one, is page 0 and shifts the series pages, so the page is
    // worked out at each call and not once here.
    const auto toFirstSeriesPage = [this] {
        m_display->setCurrentPage(FrameLayout::pageOfSeries(0, m_display->hasSightingPage()));
    };
    connect(&frame, &SheetFrame::firstTargetPageRequested, this, toFirstSeriesPage);
    // A programme's requests: the duel's first reveal moves the pages to the first series, and
    // its revealed shots are drawn on them; how it marks the shots shapes the grid and the faces.
    connect(&m_c.programme, &ProgrammeModes::firstSeriesPageRequested, this, toFirstSeriesPage);
    connect(&m_c.programme, &ProgrammeModes::opponentShotsChanged, this, [this] { refreshDisplay(); });
    connect(&m_c.programme, &ProgrammeModes::displayChanged, this, [this] {
        // The header's figures change with every shot; the faces only with the rings.
        if (m_display->inputs().showRings != m_c.programme.display().rings)
            refreshDisplay();
        refreshGrid();
    });

    // The display's requests.
    connect(m_display, &TargetDisplayState::seriesChangeRequested, this, &ScoreSheet::onSeriesChanged);
    // The frame keeps the zoom and the column's state; the display only asks for a change and gets
    // the values back through refreshDisplay().
    connect(m_display, &TargetDisplayState::zoomChangeRequested, &frame, &SheetFrame::setZoom);
    connect(m_display, &TargetDisplayState::toggleShotColumnRequested, &frame, &SheetFrame::toggleShotColumn);

    // The connections above bring changes only, so the first state is filled in by hand from here
    // on.
    m_display->shotDetails()->setPhone(frame.isPhone());
    refresh();
    refreshMatchPhase();
    refreshImmersiveSeriesLabel();
}

ScoreSheet::~ScoreSheet()
{
    dispose();
}

// May run more than once: an owner can call it early and the destructor calls it again. Besides
// cancelling the timer it sets the flag that the delayed zoom steps check before they touch the
// frame.
void ScoreSheet::dispose()
{
    m_disposed = true;
    if (m_autoZoomTimer)
        m_autoZoomTimer->cancel();
}

QString ScoreSheet::totalText() const
{
    // Both totals are handed over and the decimal setting picks the one shown, which is why a
    // change of that setting also signals a new text.
    const FiledShots &shots = m_c.shots;
    return PanelTexts::headerTotal(shots.showDecimalScores(), shots.totalDecimalScore(), shots.totalScore());
}

void ScoreSheet::refresh()
{
    refreshDisplay();
    refreshGrid();
    refreshRapidFire();
}

void ScoreSheet::refreshDisplay()
{
    const FiledShots &shots = m_c.shots;
    const MatchMode mode = m_c.config.mode;

    // Built anew on each call, so a field that is not set below falls back to its default and no
    // value lingers from an earlier state.
    TargetDisplayInputs inputs;
    inputs.seriesList = shots.series();
    inputs.currentSeriesIndex = shots.currentSeriesIndex();
    inputs.zoomLevel = m_frame.zoom();
    inputs.targetType = shots.targetType();
    inputs.eventType = shots.event();
    inputs.showGroupAnalysis = m_frame.showAnalysis();
    inputs.showSightingShots = shots.showSightingPage();
    inputs.isConnected = m_c.link.isConnected();
    inputs.matchMode = mode;
    inputs.currentPhase = m_c.clock.phase();
    // The 10 m final's phase; a three-positions final passes none.
    inputs.finalsInSighting = ::isFinalsMode(mode) && m_c.modes.finalInSighting();
    // Outside a 25 m session the stage is left unset, so the pages carry no stage left over from a
    // session that ended.
    if (m_c.modes.is25mSession())
        inputs.stageType25m = m_c.modes.stage25m();
    inputs.showRings = m_c.programme.display().rings;
    // The fullscreen pages show the shot column unfolded, without its handle, and their own
    // series heading.
    const bool fullscreen = m_frame.isFullscreen();
    // Fullscreen overrides the frame's folded column without changing it, so leaving fullscreen
    // brings the folded state back.
    inputs.shotColumnCollapsed = !fullscreen && m_frame.shotColumnCollapsed();
    inputs.canToggleShotColumn = !fullscreen;
    inputs.hideSeriesHeader = !fullscreen && m_frame.barsHidden();
    inputs.focusConnected = m_c.shots.focusConnected();
    inputs.opponentShotsBySeries = m_c.programme.opponentShotsBySeries();
    m_display->setInputs(std::move(inputs));
}

void ScoreSheet::refreshGrid()
{
    const FiledShots &shots = m_c.shots;
    const ProgrammeDisplay &display = m_c.programme.display();

    SeriesGridOptions options;
    options.matchMode = m_c.config.mode;
    options.eventType = shots.event();
    options.showDecimal = shots.showDecimalScores();
    options.showSightingShots = shots.showSightingPage();
    options.matchSeriesCount = shots.matchSeriesCount();
    // Totals need the consent of both: the user's setting in the frame and the programme's own
    // display rules.
    options.showSeriesTotals = m_frame.showTotals() && display.seriesTotals;
    options.cells = display.cells;
    m_grid->setOptions(options);
    m_grid->setSeries(shots.series());
    m_grid->setCurrentSeriesIndex(shots.currentSeriesIndex());
}

void ScoreSheet::refreshRapidFire()
{
    if (!m_isRapidFire)
        return;
    const FiledShots &shots = m_c.shots;
    const int index = shots.currentSeriesIndex();
    const QList<Series> &series = shots.series();
    // An index outside the list clears the targets: index 0 with no series yet gives an empty
    // list, not the shots drawn before.
    m_rapidFire->setShots(index >= 0 && index < series.size() ? series[index].shots : QList<Shot>());
    m_rapidFire->setConnected(m_c.link.isConnected());
    m_rapidFire->setZoom(m_frame.zoom());
    m_rapidFire->setFinals(::isFinalsMode(m_c.config.mode));
    m_rapidFire->setGreenLight(m_c.modes.greenLight());
}

bool ScoreSheet::isFinalsMode() const
{
    // The leading :: selects the free function; the member of the same name would hide it here.
    return ::isFinalsMode(m_c.config.mode);
}

bool ScoreSheet::isMatchMode() const
{
    // True for ISSF matches and for finals. In other modes the frame is never told of a match
    // phase, even while the clock is in one.
    const ModeTraits &traits = modeTraits(m_c.config.mode);
    return traits.isIssfMatch || traits.isFinal;
}

void ScoreSheet::refreshMatchPhase()
{
    if (!m_disposed)
        m_frame.setInMatchPhase(isMatchMode() && m_c.clock.phase() == MatchPhase::match);
}

// Page 0 means the sighting page only when there is one; without it page 0 belongs to a series.
// The series number counts from 1, so index 2 reads "Series 3".
void ScoreSheet::refreshImmersiveSeriesLabel()
{
    const FiledShots &shots = m_c.shots;
    // The sighting page is on view (present only while sighting shots are shown and exist).
    const QString label = m_display->hasSightingPage() && m_display->currentPage() == 0
                              ? QStringLiteral("Sighting")
                              : QStringLiteral("Series %1").arg(shots.currentSeriesIndex() + 1);
    // One move can set off several of the connected signals, so an unchanged label is not
    // announced again.
    if (label == m_immersiveSeriesLabel)
        return;
    m_immersiveSeriesLabel = label;
    emit immersiveSeriesLabelChanged();
}

// Tells the frame about the shot first, with whether it fell in the match phase, and then turns
// the pages. The page is chosen from the shot's type and the current series, so the series must
// already be up to date when this runs.
void ScoreSheet::showShot(const Shot &shot)
{
    // The view has the filed shot already (the series changed first); the pages follow it.
    m_frame.shotShown(isMatchMode() && m_c.clock.phase() == MatchPhase::match);
    const int page = FrameLayout::pageAfterShot(shot.type == ShotType::sighting, m_c.shots.currentSeriesIndex(),
                                                m_display->hasSightingPage());
    m_display->setCurrentPage(page);
}

void ScoreSheet::moveToCurrentSeries()
{
    m_display->setCurrentPage(
        FrameLayout::pageOfSeries(m_c.shots.currentSeriesIndex(), m_display->hasSightingPage()));
}

void ScoreSheet::onSeriesChanged(int index)
{
    FiledShots &shots = m_c.shots;
    // With 6 series the indexes 0 to 5 pass, while -1 and 6 are logged and dropped; with no series
    // at all nothing passes.
    if (index < 0 || index >= shots.seriesCount()) {
        qCDebug(lcScoringScreen).noquote() << QStringLiteral("_onSeriesChanged: Ignoring invalid index %1 (valid range: 0-%2)")
                                                  .arg(index)
                                                  .arg(shots.seriesCount() - 1);
        return;
    }
    // Pages turned to follow the state can make the display ask for the series that is already
    // current; that request ends here and does not select it again.
    if (index == shots.currentSeriesIndex())
        return;
    // In fullscreen the series is selected in the same way, but the frame is not told of a series
    // change in the match.
    if (m_frame.isFullscreen()) {
        qCDebug(lcScoringScreen).noquote()
            << QStringLiteral("Fullscreen: Syncing currentSeriesIndex from %1 to %2").arg(shots.currentSeriesIndex()).arg(index);
        shots.selectSeries(index);
        return;
    }
    qCDebug(lcScoringScreen).noquote()
        << QStringLiteral("_onSeriesChanged: Updating series index from %1 to %2").arg(shots.currentSeriesIndex()).arg(index);
    shots.selectSeries(index);
    if (isMatchMode())
        m_frame.seriesChangedInMatch();
}

void ScoreSheet::applyAutoZoom()
{
    // Only starts the delay. The series and the zoom are read when the timer fires, so shots filed
    // in the meantime count too.
    if (!m_frame.autoZoom() || m_disposed)
        return;
    QPointer<ScoreSheet> self(this);
    m_autoZoomTimer = m_clock.singleShot(kAutoZoomDebounceMs, [self] {
        if (self && !self->m_disposed)
            self->evaluateAutoZoom();
    });
}

void ScoreSheet::evaluateAutoZoom()
{
    // Auto zoom may have been switched off while the timer ran.
    if (!m_frame.autoZoom())
        return;
    const qint64 now = m_clock.nowMs();
    // An evaluation too soon after the last one is dropped, not postponed; the first one has no
    // earlier time and passes.
    if (m_lastAutoZoomMs && now - *m_lastAutoZoomMs < kAutoZoomMinIntervalMs)
        return;
    // Noted before the zoom is compared, so an evaluation that leaves the zoom as it is also
    // starts the minimum interval.
    m_lastAutoZoomMs = now;
    const FiledShots &shots = m_c.shots;
    const double zoom = FrameLayout::smartZoom(shots.series(), shots.currentSeriesIndex(), shots.event());
    // A move of 0.1 or less is not applied (the margin keeps 1.1 - 1.0 at 0.1).
    if (std::abs(zoom - m_frame.zoom()) <= FrameLayout::kAutoZoomThreshold + 1e-9)
        return;
    QPointer<ScoreSheet> self(this);
    // The zoom is set from the event loop, after the current call has returned. By then the sheet
    // may be gone or disposed, or auto zoom switched off, so all three are checked again inside.
    QMetaObject::invokeMethod(
        this,
        [self, zoom] {
            if (self && !self->m_disposed && self->m_frame.autoZoom())
                self->m_frame.setZoom(zoom);
        },
        Qt::QueuedConnection);
}

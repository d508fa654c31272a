/*
 * Puts narrow views between the scoring screen's parts and the objects that do the work: match
 * flow, layout, link, player settings, 25 m events and finals. The views hold no copies of the
 * values; each getter asks its source at the moment of the call. The constructors pass the
 * sources' signals on, in places joining several into one, so a listener reads the values again
 * instead of relying on what the signal brought. Setters go straight to the source, and a change
 * returns through the source's own signal. The sources therefore have to outlive these views.
 */
#include "scoring_screen/screen_context.h"

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/guarded_zone.h"
#include "data/bounded_json.h"
#include "link/connection_handler.h"
#include "match/finals_controller.h"
#include "match/focus_source.h"
#include "match/match_flow.h"
#include "scoring_screen/competition_relay.h"
#include "events_25m/events_25m.h"
#include "scoring_screen/finals_and_three_positions.h"
#include "scoring_screen/player_settings.h"
#include "scoring_screen/screen_layout.h"
#include "scoring_screen/screen_views.h"
#include "events_25m/timer_25m.h"
#include "scoring_screen/training_and_lanes.h"

#include <QJsonDocument>
#include <QJsonObject>

// --- FiledShots ----------------------------------------------------------------------------------

FiledShots::FiledShots(MatchFlow &match, ScreenLayout &layout, QObject *parent)
    : QObject(parent), m_match(match), m_layout(layout)
{
    connect(match.road(), &ShotRoad::shotFiled, this, &FiledShots::shotFiled);
    connect(match.book(), &SeriesBook::seriesChanged, this, &FiledShots::seriesChanged);
    connect(match.book(), &SeriesBook::currentSeriesIndexChanged, this, &FiledShots::currentSeriesIndexChanged);
    // Both totals share one signal, so a shot that changes the whole and the decimal total can
    // raise it twice in a row. Listeners have to bear that, as ScoringHeader::publish() does by
    // comparing.
    connect(match.book(), &SeriesBook::totalScoreChanged, this, &FiledShots::totalsChanged);
    connect(match.book(), &SeriesBook::totalDecimalScoreChanged, this, &FiledShots::totalsChanged);
    connect(match.book(), &SeriesBook::showDecimalScoresChanged, this, &FiledShots::showDecimalScoresChanged);
    connect(match.book(), &SeriesBook::showSightingPageChanged, this, &FiledShots::showSightingPageChanged);
    // The last shot is the layout's, not the series book's, so its signal comes from there, as
    // lastShot() reads it there.
    connect(&layout, &ScreenLayout::lastShotChanged, this, &FiledShots::lastShotChanged);
    // seriesInProgressId() depends on the series list, the pending index and the match phase. A
    // change in any of the three can change its answer, so all three raise the same signal.
    connect(match.book(), &SeriesBook::seriesChanged, this, &FiledShots::seriesInProgressChanged);
    connect(match.book(), &SeriesBook::pendingSeriesIndexChanged, this, &FiledShots::seriesInProgressChanged);
    connect(match.clock(), &MatchClock::currentPhaseChanged, this, &FiledShots::seriesInProgressChanged);
}

const MatchConfig &FiledShots::config() const { return m_match.config(); }
std::optional<EventType> FiledShots::event() const { return m_match.sessionEvent(); }
TargetType FiledShots::targetType() const { return m_match.targetType(); }
const QList<Series> &FiledShots::series() const { return m_match.book()->series(); }
int FiledShots::seriesCount() const { return m_match.book()->seriesCount(); }
// The count the match format sets, whereas seriesCount() asks the book for its own; the two need
// not be equal.
int FiledShots::matchSeriesCount() const { return m_match.book()->format().seriesCount(); }
int FiledShots::currentSeriesIndex() const { return m_match.book()->currentSeriesIndex(); }
int FiledShots::totalScore() const { return m_match.book()->totalScore(); }
double FiledShots::totalDecimalScore() const { return m_match.book()->totalDecimalScore(); }
const std::optional<Shot> &FiledShots::lastShot() const { return m_layout.lastShot(); }
bool FiledShots::showDecimalScores() const { return m_match.book()->showDecimalScores(); }
void FiledShots::setShowDecimalScores(bool on) { m_match.book()->setShowDecimalScores(on); }
bool FiledShots::showSightingPage() const { return m_match.book()->showSightingPage(); }
void FiledShots::selectSeries(int index) { m_match.book()->setCurrentSeriesIndex(index); }
QString FiledShots::sessionId() const { return m_match.sessionId(); }

// Names the series by the book's pending index, not by the current index that selectSeries() sets,
// so paging through the sheet does not go into the answer directly.
QString FiledShots::seriesInProgressId() const
{
    const SeriesBook &book = *m_match.book();
    const int index = book.pendingSeriesIndex();
    // Outside the match phase there is no series in progress, and at() must not be given an index
    // beyond the list. With six series, 0 to 5 give an id, while -1 and 6 give an empty string.
    if (m_match.clock()->currentPhase() != MatchPhase::match || index < 0 || index >= book.seriesCount())
        return {};
    return book.series().at(index).id;
}

// Takes the shot by value, so the coroutine does not depend on the caller's object once it is
// suspended. The shot goes down the same road as the others, marked as a developer tool's, and the
// task ends when the road has finished handling it.
QCoro::Task<> FiledShots::fileDevToolShot(Shot shot)
{
    auto handling = m_match.road()->handleShot(std::move(shot), {.isDevToolShot = true});
    co_await std::move(handling);
}

void FiledShots::addShotGate(ShotGate *gate) { m_match.road()->addShotGate(gate); }
void FiledShots::setFocusSource(FocusSource &source) { m_match.road()->setFocusSource(&source); }
bool FiledShots::focusConnected() const { return m_match.road()->focusSource().isConnected(); }

// --- ClockState ----------------------------------------------------------------------------------

ClockState::ClockState(MatchFlow &match, QObject *parent) : QObject(parent), m_match(match)
{
    connect(match.clock(), &MatchClock::currentPhaseChanged, this, &ClockState::phaseChanged);
    // Remaining and elapsed time share one signal; a listener that shows only one of them is also
    // called for the other.
    connect(match.clock(), &MatchClock::remainingTimeChanged, this, &ClockState::timeChanged);
    connect(match.clock(), &MatchClock::elapsedTimeChanged, this, &ClockState::timeChanged);
    // The shots left are counted by the series book, not by the clock, though this view offers
    // both.
    connect(match.book(), &SeriesBook::shotsRemainingChanged, this, &ClockState::shotsRemainingChanged);
    connect(match.clock(), &MatchClock::isPausedChanged, this, &ClockState::isPausedChanged);
}

MatchPhase ClockState::phase() const { return m_match.clock()->currentPhase(); }
int ClockState::remainingTime() const { return m_match.clock()->remainingTime(); }
int ClockState::elapsedTime() const { return m_match.clock()->elapsedTime(); }
int ClockState::shotsRemaining() const { return m_match.book()->shotsRemaining(); }
bool ClockState::isPaused() const { return m_match.clock()->isPaused(); }
void ClockState::setRemainingTime(int seconds) { m_match.clock()->setRemainingTime(seconds); }
void ClockState::pause() { m_match.clock()->setPaused(true); }

// --- LinkCommands --------------------------------------------------------------------------------

void LinkControl::installRecovery(LinkRecovery *recovery)
{
    m_link.setRecovery(recovery);
}

LinkCommands::LinkCommands(LinkSupervision &link, QObject *parent) : QObject(parent), m_link(link)
{
    connect(&link, &LinkSupervision::isConnectedChanged, this, &LinkCommands::connectedChanged);
}

bool LinkCommands::isConnected() const { return m_link.isConnected(); }

// True means that the map was handed to the link, not that the target took it; the JSON overload
// below returns the link's own answer instead.
bool LinkCommands::sendSettings(const QVariantMap &settings)
{
    if (!isConnected())
        return false;
    // Qt's map is turned into JSON text and parsed again into the form the link takes. Both Qt
    // types sort their keys, so the text for b and a lists a first, whatever order the caller
    // filled them in; ordered_json keeps the caller's order. The text needs a name of its own
    // because the parser is given only a view of its bytes.
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(settings)).toJson(QJsonDocument::Compact);
    m_link.sendSettings(BoundedJson::parse(std::string_view(text.constData(), size_t(text.size()))));
    return true;
}

bool LinkCommands::sendSettings(const nlohmann::ordered_json &settings)
{
    // Three cases: with no handler nothing is sent; with a handler but no connection the call is
    // made for its log line and the answer is still false; when connected, the handler's result is
    // returned.
    ConnectionHandler *link = m_link.connectionHandler();
    if (!isConnected() || !link) {
        // The link's own words for a refused map, in the screen's log.
        if (link)
            link->sendSettings(settings);
        return false;
    }
    return link->sendSettings(settings);
}

bool LinkCommands::sendRawCommand(const QString &command)
{
    return isConnected() && m_link.connectionHandler()->sendRawCommand(command);
}

ConnectionHandler *LinkCommands::connectionHandler() const { return m_link.connectionHandler(); }

// --- Notices -------------------------------------------------------------------------------------

Notices::Notices(MessageLog &log, QObject *parent) : QObject(parent), m_log(log)
{
    connect(&log, &MessageLog::lineAdded, this, &Notices::lineAdded);
}

void Notices::addMessage(const QString &line) { m_log.addMessage(line); }
const QStringList &Notices::messages() const { return m_log.messages(); }

// --- PanelRequests -------------------------------------------------------------------------------

PanelRequests::PanelRequests(PlayerSettings &settings, QObject *parent) : QObject(parent), m_settings(settings) {}

// The save runs as a task of its own and the call returns nothing, so the panel does not learn
// from it when the save has ended. The other profile saves in these views are started in the same
// way.
void PanelRequests::saveLedBrightness(int brightness) { GuardedZone::spawn(m_settings.saveLedBrightness(brightness)); }
void PanelRequests::savePaperSettings(const nlohmann::ordered_json &sent)
{
    GuardedZone::spawn(m_settings.savePaperToPlayerProfile(sent));
}

// --- CurrentPlayer -------------------------------------------------------------------------------

CurrentPlayer::CurrentPlayer(PlayerSettings &settings, TrainingAndLanes &training, QObject *parent)
    : QObject(parent), m_settings(settings), m_training(training)
{
    connect(&settings, &PlayerSettings::currentPlayerChanged, this, &CurrentPlayer::playerChanged);
    // The switch is written through the player settings but read from the training state. The
    // signal has to come from the training side, or listeners would read followThroughOn() before
    // it had changed.
    connect(&training, &TrainingAndLanes::sessionTrainingStateChanged, this, &CurrentPlayer::followThroughChanged);
}

const std::optional<Player> &CurrentPlayer::player() const { return m_settings.currentPlayer(); }
bool CurrentPlayer::followThroughOn() const { return m_training.followThrough(); }
void CurrentPlayer::setFollowThrough(bool on) { m_settings.toggleFollowThrough(on); }

void CurrentPlayer::saveFocusAlerts(bool enabled, double threshold, FocusAlertMode mode, int cooldownMs)
{
    GuardedZone::spawn(m_settings.saveFocusAlertsToProfile(enabled, threshold, mode, cooldownMs));
}

// --- ScreenModes ---------------------------------------------------------------------------------

ScreenModes::ScreenModes(Events25m &events25m, CompetitionRelay &competition, FinalsAndThreePositions &finals,
                         QObject *parent)
    : QObject(parent), m_events25m(events25m), m_competition(competition), m_finals(finals)
{
    // The 25 m session and its stage are reported together; the green light has a signal of its
    // own, driven by the timer's phase. The timer and the finals display are fetched once for
    // these connections, so they must exist by now, and another object put in their place later
    // would not be heard.
    connect(&events25m, &Events25m::is25mSessionChanged, this, &ScreenModes::session25mChanged);
    connect(events25m.timer(), &Timer25m::stage25mChanged, this, &ScreenModes::session25mChanged);
    connect(events25m.timer(), &Timer25m::phase25mChanged, this, &ScreenModes::greenLightChanged);
    connect(&competition, &CompetitionRelay::stateChanged, this, &ScreenModes::competitionChanged);
    // finalInSighting() depends both on the final's progress and on whether it is a three-position
    // final, so either change raises finalsChanged.
    connect(finals.finalsDisplay(), &FinalsDisplay::finalsStatusChanged, this, &ScreenModes::finalsChanged);
    connect(&finals, &FinalsAndThreePositions::is3PFinalsChanged, this, &ScreenModes::finalsChanged);
}

bool ScreenModes::is25mSession() const { return m_events25m.is25mSession(); }
StageType25m ScreenModes::stage25m() const { return m_events25m.timer()->stage25m(); }
bool ScreenModes::greenLight() const { return m_events25m.timer()->greenLight(); }
bool ScreenModes::competitionActive() const { return m_competition.state().isActive(); }

// False for a three-position final, whatever its phase, and false while there is no finals
// controller. The controller is asked for on each call, so one that is made later is found.
bool ScreenModes::finalInSighting() const
{
    const FinalsController *final = m_finals.finalsController();
    return !m_finals.is3PFinals() && final && final->currentPhase() == FinalsPhase::sighting;
}

bool ScreenModes::is3PFinals() const { return m_finals.is3PFinals(); }

// --- SheetFrame ----------------------------------------------------------------------------------

SheetFrame::SheetFrame(ScreenLayout &layout, ScreenViews &views, QObject *parent)
    : QObject(parent), m_layout(layout), m_views(views)
{
    connect(&layout, &ScreenLayout::zoomChanged, this, &SheetFrame::zoomChanged);
    // The four flags that shape the pages' view share one signal, and a listener reads them all
    // again.
    connect(&layout, &ScreenLayout::showAnalysisChanged, this, &SheetFrame::pagesViewChanged);
    connect(&layout, &ScreenLayout::shotColumnCollapsedChanged, this, &SheetFrame::pagesViewChanged);
    connect(&layout, &ScreenLayout::barsHiddenChanged, this, &SheetFrame::pagesViewChanged);
    connect(&layout, &ScreenLayout::isFullscreenChanged, this, &SheetFrame::pagesViewChanged);
    // Kept apart from pagesViewChanged: these two come from the screen's views, not from the
    // layout's flags, and tell the sheet that the pages' view itself was replaced.
    connect(&views, &ScreenViews::fullscreenEntered, this, &SheetFrame::pagesViewReplaced);
    connect(&views, &ScreenViews::targetPagesReinitialized, this, &SheetFrame::pagesViewReplaced);
    connect(&layout, &ScreenLayout::showTotalsChanged, this, &SheetFrame::showTotalsChanged);
    connect(layout.shape(), &WindowShape::changed, this, &SheetFrame::windowShapeChanged);
    connect(&layout, &ScreenLayout::shotDisplayed, this, &SheetFrame::shotDisplayed);
    connect(&layout, &ScreenLayout::autoZoomRequested, this, &SheetFrame::autoZoomRequested);
    connect(&layout, &ScreenLayout::autoZoomCancelled, this, &SheetFrame::autoZoomCancelled);
    connect(&layout, &ScreenLayout::currentSeriesPageRequested, this, &SheetFrame::currentSeriesPageRequested);
    connect(&layout, &ScreenLayout::firstTargetPageRequested, this, &SheetFrame::firstTargetPageRequested);
}

double SheetFrame::zoom() const { return m_layout.zoom(); }
bool SheetFrame::autoZoom() const { return m_layout.autoZoom(); }
bool SheetFrame::showTotals() const { return m_layout.showTotals(); }
bool SheetFrame::showAnalysis() const { return m_layout.showAnalysis(); }
bool SheetFrame::isFullscreen() const { return m_layout.isFullscreen(); }
bool SheetFrame::barsHidden() const { return m_layout.barsHidden(); }
bool SheetFrame::shotColumnCollapsed() const { return m_layout.shotColumnCollapsed(); }
bool SheetFrame::isPhone() const { return m_layout.shape()->isPhone(); }
// Zoom and shot column are changed in the layout, while the match phase and series changes below
// go to the screen's views.
void SheetFrame::setZoom(double zoom) { m_layout.setZoom(zoom); }
void SheetFrame::toggleShotColumn() { m_layout.toggleShotColumn(); }
void SheetFrame::setInMatchPhase(bool inMatchPhase) { m_views.setInMatchPhase(inMatchPhase); }
void SheetFrame::seriesChangedInMatch() { m_views.seriesChangedInMatch(); }

// In the match phase the views are told twice, first of a match shot and then of a shot as such;
// outside it they get only the second call. The phase comes from the caller and is not looked up
// here.
void SheetFrame::shotShown(bool inMatchPhase)
{
    if (inMatchPhase)
        m_views.shotInMatchPhase();
    m_views.shotShown();
}

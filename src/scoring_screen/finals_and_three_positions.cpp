/*
 * Links the finals and three-positions controllers to the match flow, its series book and clock,
 * and to the panels of the scoring screen. createFinalsController() has to run first, since it
 * settles m_is3PFinals, which the two initialize steps read to choose a controller. Controller
 * signals then come in through the handle methods, which turn pages, advance series or file shots,
 * while the button actions go the other way and call the active controller. What the views show is
 * not patched piece by piece: publish() has computeView() rebuild it from the controllers' present
 * state and hands the two halves to the display objects. On disposal the subscriptions are cut
 * before the controllers are stopped.
 */
#include "scoring_screen/finals_and_three_positions.h"

#include "core/app_logger.h"
#include "core/guarded_zone.h"
#include "core/queued_call.h"
#include "match/finals_3p_controller.h"
#include "match/finals_controller.h"
#include "match/match_display.h"
#include "match/match_flow.h"
#include "match/rifle_3p_controller.h"
#include "match/series_format.h"
#include "scoring_screen/log_category.h"
#include "scoring_screen/panel_texts.h"
#include "scoring_screen/position_elements.h"

#include <QPointer>

namespace {

const QString kTag = QStringLiteral("HomeScreen");

void logError(const QString &text)
{
    AppLogger::log(text, {.tag = kTag, .level = LogLevel::error});
}

// The session is shot in the three-positions event (a resumed one whatever the player's event is now).
bool shot3P(const MatchConfig &config)
{
    return SeriesFormat::of(config).event == EventType::rifle3P50m;
}

// The position and phase the compact chip shows for a step of the three-positions final.
RiflePosition finalPosition(const Finals3PController &final)
{
    if (final.currentPhase() == Finals3PPhase::kneelingSighting)
        return RiflePosition::kneeling;
    // Standing covers the standing series, the elimination and the completed final, so the chip
    // stays on standing once the final is over. Only the kneeling and prone block needs the finer
    // look at kpPosition() below.
    if (final.currentPhase() != Finals3PPhase::kneelingProneMatch)
        return RiflePosition::standing;
    switch (final.kpPosition()) {
    case KPBlockPosition::kneelingMatch:
        return RiflePosition::kneeling;
    case KPBlockPosition::proneSighting:
    case KPBlockPosition::proneMatch:
        return RiflePosition::prone;
    // Standing sighting still belongs to the kneeling and prone block by phase, yet the chip
    // already names standing here.
    case KPBlockPosition::standingSighting:
        return RiflePosition::standing;
    }
    // Reached only if kpPosition() holds a value outside the cases above; the switch has no
    // default, so the function still needs a return here.
    return RiflePosition::kneeling;
}

// The final's shots in the position the chip shows, against that position's match shots: 10
// kneeling, 10 prone, and 15 standing (two series of 5 and 5 elimination shots).
std::pair<int, int> finalPositionShots(const Finals3PController &final, RiflePosition position)
{
    switch (position) {
    case RiflePosition::kneeling:
        return {final.kneelingShots(), Finals3PController::kShotsPerPosition};
    case RiflePosition::prone:
        return {final.proneShots(), Finals3PController::kShotsPerPosition};
    case RiflePosition::standing:
        break;
    }
    // Stays 0 during the standing sighting, when the phase is still kneelingProneMatch, so the
    // chip's count starts from 0 of 15.
    int standing = 0;
    // Standing shots are counted across the series, not within one: with 5 shots a series, index 1
    // and 3 shots fired give 5 * 1 + 3 = 8. In the elimination both series are behind, so 2
    // elimination shots give 10 + 2 = 12, and the completed final keeps its last count.
    if (final.currentPhase() == Finals3PPhase::standingSeries)
        standing = Finals3PController::kShotsPerStandingSeries * final.standingSeriesIndex() + final.standingShots();
    else if (final.currentPhase() == Finals3PPhase::standingElimination || final.currentPhase() == Finals3PPhase::completed)
        standing = 2 * Finals3PController::kShotsPerStandingSeries + final.eliminationShots();
    return {standing, 2 * Finals3PController::kShotsPerStandingSeries + Finals3PController::kEliminationShots};
}

} // namespace

// Both display objects are children of this one and go with it. They hold no state of the final
// themselves at this point; publish() fills them once a controller exists.
FinalsAndThreePositions::FinalsAndThreePositions(MatchFlow &match, MatchDisplay &display,
                                                 Announcer *announcer, QObject *parent)
    : QObject(parent), m_match(match), m_display(display), m_announcer(announcer),
      m_finalsDisplay(new FinalsDisplay(*this, this)), m_positions(new PositionsDisplay(*this, this))
{
}

// The controllers are children: they stop their timers as they go. The match flow may already be
// gone, so it is not told.
FinalsAndThreePositions::~FinalsAndThreePositions() = default;

// --- Set-up -------------------------------------------------------------------------------------

void FinalsAndThreePositions::createFinalsController(const MatchConfig &config)
{
    const bool finals = isFinalsMode(config.mode);
    const bool is3PFinals = finals && shot3P(config);
    // The flag is stored before the signal goes out, so a listener that reads it back gets the new
    // value, and an unchanged mode emits nothing.
    if (m_is3PFinals != is3PFinals) {
        m_is3PFinals = is3PFinals;
        emit is3PFinalsChanged();
    }
    // A 25 m final runs its own course on the target (its series, their lights and time): the
    // 25 m events take it, as they take every 25 m session, and no 10 m controller is made.
    if (!finals || SeriesFormat::of(config).is25mSession)
        return;
    m_sightingManager = new SightingManager(this);
    m_finalsController = new FinalsController(m_announcer, m_sightingManager, this);
    // In a three-positions final this controller stays idle: never started, only disposed.
    if (!m_is3PFinals)
        m_match.setFinalsRules(m_finalsController);
}

// Does nothing when createFinalsController() made no controller, which is the case outside finals
// and in 25 m finals. A three-positions final only gets its sighting page here; its listeners and
// its start belong to initialize3PEventIfNeeded().
void FinalsAndThreePositions::initializeFinals()
{
    if (!m_finalsController)
        return;
    m_match.book()->setShowSightingPage(true);
    if (!m_is3PFinals)
        initializeFinalsState();
}

void FinalsAndThreePositions::initializeFinalsState()
{
    // Without a session ID the method stops before connecting a listener or entering a phase, so
    // the final stays unstarted and the log holds the reason.
    if (m_match.sessionId().isEmpty()) {
        logError(QStringLiteral("Cannot initialize finals state - session ID is empty"));
        return;
    }
    if (!mounted() || !m_finalsController)
        return;
    try {
        FinalsController *controller = m_finalsController;
        // The connections are kept so that disposeFinalsController() can cut exactly these before
        // it disposes the controller.
        m_finalsSubscriptions
            << connect(controller, &FinalsController::phaseEntered, this, &FinalsAndThreePositions::handleFinalsPhase)
            << connect(controller, &FinalsController::stateChanged, this, &FinalsAndThreePositions::handleFinalsState)
            << connect(controller, &FinalsController::seriesAdvanced, this,
                       &FinalsAndThreePositions::handleSeriesAdvance)
            << connect(controller, &FinalsController::zeroShot, this, &FinalsAndThreePositions::handleZeroShot)
            << connect(controller, &FinalsController::timeRemainingChanged, this, [this](int seconds) {
                   if (mounted())
                       m_match.clock()->setRemainingTime(seconds);
               });
        // The only entry into the sighting phase, once the listeners are attached. A resumed
        // final is put back where it stopped by the resume, once its saved state is read.
        if (!controller->hasEnteredPhase() && !m_match.isResumedSession())
            controller->updatePhase(FinalsPhase::sighting);
        // Holds for a final that has just entered sighting as well as for one already in it when
        // the listeners were attached, for which no phaseEntered signal would arrive. The page
        // change is queued, so mounted() is asked again when it runs: the screen may have been
        // disposed in between.
        if (controller->hasEnteredPhase() && controller->currentPhase() == FinalsPhase::sighting) {
            m_match.book()->setShowSightingPage(true);
            queueMicrotask(this, [this] {
                if (mounted())
                    m_display.showFirstTargetPage();
            });
        }
        publish();
    } catch (const std::exception &e) {
        logError(QStringLiteral("Error initializing finals state: ") + QString::fromUtf8(e.what()));
    }
}

// Sets up the qualification or the final of the three-positions event. The two exclude each other
// for one config, because the event flag requires a mode that is not finals and m_is3PFinals
// requires one that is. Practice in this event gets neither controller and only reaches the
// closing publish().
void FinalsAndThreePositions::initialize3PEventIfNeeded(const MatchConfig &config)
{
    const bool is3PEvent = shot3P(config) && config.mode != MatchMode::practice && !isFinalsMode(config.mode);
    if (m_is3PEvent != is3PEvent) {
        m_is3PEvent = is3PEvent;
        emit is3PEventChanged();
    }
    if (m_is3PEvent) {
        AppLogger::log(QStringLiteral("50m Rifle 3-Position event detected"), {.tag = kTag});
        m_rifle3P = new Rifle3PController(this);
        // Connected before initializeMatch() or resumeMatch() runs, so signals sent during those
        // calls are heard. m_rifle3P is already assigned by then, which lets publish() read the
        // new controller's state.
        m_rifle3PSubscriptions
            << connect(m_rifle3P, &Rifle3PController::positionChanged, this, [this] {
                   if (mounted())
                       publish();
               })
            << connect(m_rifle3P, &Rifle3PController::sightingPromptRequested, this, [this](RiflePosition position) {
                   if (mounted())
                       showPrompt(position);
               })
            << connect(m_rifle3P, &Rifle3PController::stateChanged, this, &FinalsAndThreePositions::publish);
        // The match's own total (a resumed preset counts the shots filed and those left).
        const int shotsPerPosition = Rifle3PController::shotsPerPositionFor(config.totalShots);
        if (m_match.isResumedSession())
            resume3PQualification(shotsPerPosition);
        else
            m_rifle3P->initializeMatch(shotsPerPosition);
        // The match flow gets the rules only after the controller has been initialized or resumed,
        // so it cannot consult one that has no shots per position yet.
        m_match.setQualificationRules(m_rifle3P);
    }
    if (m_is3PFinals) {
        AppLogger::log(QStringLiteral("50m Rifle 3-Position FINALS detected"), {.tag = kTag});
        m_finals3P = new Finals3PController(m_announcer, this);
        // Phase, series and zero-shot events share the shape of the 10 m final's, and the last two
        // go to the very same handlers. The clock is fed from timeRemainingChanged alone, since
        // handleFinals3PPhase() does not set it.
        m_finals3PSubscriptions
            << connect(m_finals3P, &Finals3PController::phaseEntered, this,
                       &FinalsAndThreePositions::handleFinals3PPhase)
            << connect(m_finals3P, &Finals3PController::seriesAdvanced, this,
                       &FinalsAndThreePositions::handleSeriesAdvance)
            << connect(m_finals3P, &Finals3PController::zeroShot, this, &FinalsAndThreePositions::handleZeroShot)
            << connect(m_finals3P, &Finals3PController::positionPrompt, this, [this](RiflePosition position) {
                   if (mounted())
                       showPrompt(position);
               })
            << connect(m_finals3P, &Finals3PController::timeRemainingChanged, this, [this](int seconds) {
                   if (mounted())
                       m_match.clock()->setRemainingTime(seconds);
               })
            << connect(m_finals3P, &Finals3PController::changed, this, &FinalsAndThreePositions::publish);
        // The rules are in place before startFinals(), so whatever the first phase sets off
        // already finds this controller in the match flow. This also replaces the empty slot left
        // by createFinalsController(), which does not register the idle 10 m controller.
        m_match.setFinalsRules(m_finals3P);
        m_finals3P->startFinals();
    }
    publish();
}

// Rebuilds the controller's position and phase from what the book and the clock hold, as the
// controller itself is new. Needs m_rifle3P to exist and the clock's phase to be restored already.
void FinalsAndThreePositions::resume3PQualification(int shotsPerPosition)
{
    // The restored series are in place (the resume fills them before its first wait): the match
    // shots in the order fired, and the sighting shots of the series the next shot goes to.
    const SeriesBook &book = *m_match.book();
    // Flattens the series into one list in book order: series of 10.1, 9.8 and then 10.4 become
    // three scores in that order. Sighting shots are left out, so the length of the list is the
    // number of match shots fired.
    QList<double> scores;
    for (const Series &series : book.series()) {
        for (const Shot &shot : series.shots)
            scores << shot.decimalScore;
    }
    // The index is checked at both ends because it may point at no series; sighting then counts as
    // not begun.
    const int current = book.currentSeriesIndex();
    const bool sightingBegun =
        current >= 0 && current < book.series().size() && !book.series().at(current).sightingShots.isEmpty();
    const MatchPhase phase = m_match.clock()->currentPhase();
    // Preparation counts as opening sighting too, so a session stopped before its first sighting
    // shot resumes in the opening sighting and not in a position's own.
    const bool openingSighting = phase == MatchPhase::preparation || phase == MatchPhase::sighting;
    m_rifle3P->resumeMatch(shotsPerPosition, scores, openingSighting, sightingBegun);
    // A position's sighting taken up after its prompt was answered: the prompt stays closed and
    // Start Match (or the prompt's position for a skip) belongs to that position.
    if (m_rifle3P->state().currentPhase == Position3PPhase::sighting && !m_rifle3P->state().isInitialSighting)
        m_sightingPromptPosition = m_rifle3P->state().currentPosition;
}

// --- The controllers' events --------------------------------------------------------------------

void FinalsAndThreePositions::handleFinalsPhase(FinalsPhase phase)
{
    if (!mounted() || !m_finalsController)
        return;
    // The clock takes the new phase's time before the page changes or the views are refreshed, so
    // they do not appear with the time of the phase just left.
    m_match.clock()->setRemainingTime(m_finalsController->timeRemaining());
    switch (phase) {
    case FinalsPhase::firstStage:
    case FinalsPhase::secondStage:
        m_match.book()->setShowSightingPage(false);
        break;
    case FinalsPhase::sighting:
        m_match.book()->setShowSightingPage(true);
        m_display.showFirstTargetPage();
        break;
    case FinalsPhase::completed:
        AppLogger::log(QStringLiteral("Finals match completed"), {.tag = kTag});
        // The completion is started and not waited for; publish() below shows the completed phase
        // without knowing its outcome.
        GuardedZone::spawn(m_match.handleMatchComplete());
        break;
    }
    publish();
}

void FinalsAndThreePositions::handleFinalsState(const FinalsState &state)
{
    if (!mounted())
        return;
    // A series is complete once in each break that follows it (a simulation may show its
    // standings then); the break between the two shots of an elimination series has a shot in
    // its series and is none.
    if (state.isBreak && !m_breakSeriesCompleted && m_finalsController->shotsInCurrentSeries() == 0) {
        m_breakSeriesCompleted = true;
        m_match.programme().seriesCompleted(m_match.book()->currentSeriesIndex());
    } else if (!state.isBreak) {
        m_breakSeriesCompleted = false;
    }
    publish();
}

// Only the opening sighting and the kneeling and prone block turn the book's page. The standing
// phases leave it as it is, so the match page opened for that block stays.
void FinalsAndThreePositions::handleFinals3PPhase(Finals3PPhase phase)
{
    if (!mounted())
        return;
    switch (phase) {
    case Finals3PPhase::kneelingSighting:
        m_match.book()->setShowSightingPage(true);
        break;
    case Finals3PPhase::kneelingProneMatch:
        m_match.book()->setShowSightingPage(false);
        break;
    case Finals3PPhase::completed:
        GuardedZone::spawn(m_match.handleMatchComplete());
        break;
    case Finals3PPhase::standingSeries:
    case Finals3PPhase::standingElimination:
        break;
    }
    publish();
}

// Serves both finals controllers; the index comes from the controller, and the match flow follows
// it instead of working out its own.
void FinalsAndThreePositions::handleSeriesAdvance(int index)
{
    if (mounted())
        m_match.advanceToSeries(index);
}

void FinalsAndThreePositions::handleZeroShot(const QVariantMap &event)
{
    if (!mounted())
        return;
    // An unfired shot of the series the event names; the controller already moved on and is
    // not told of it again.
    Shot shot;
    shot.x = 0.0;
    shot.y = 0.0;
    // A key absent from the event reads as 0 here and in the numbers below, because an invalid
    // QVariant converts to 0. A missing series index would therefore file the shot in the first
    // series.
    shot.score = event.value(QStringLiteral("score")).toInt();
    shot.decimalScore = event.value(QStringLiteral("decimalScore")).toDouble();
    shot.isInnerTen = false;
    shot.miss = false;
    // Expects ISO text with milliseconds; text that does not parse gives an invalid QDateTime, not
    // the current time.
    shot.timestamp = QDateTime::fromString(event.value(QStringLiteral("timestamp")).toString(), Qt::ISODateWithMs);
    shot.shotIndex = event.value(QStringLiteral("shotIndex")).toInt();
    const int series = event.value(QStringLiteral("seriesIndex")).toInt();
    // The series travels with the shot because the current series may already be the next one when
    // this event is handled.
    GuardedZone::spawn(m_match.road()->handleShot(shot, {.finalsZeroShotSeries = series}));
}

// --- The position elements' actions -------------------------------------------------------------

void FinalsAndThreePositions::setShow3PSightingPrompt(bool show)
{
    if (m_show3PSightingPrompt == show)
        return;
    m_show3PSightingPrompt = show;
    emit show3PSightingPromptChanged();
}

// The position is set before the flag, as computeView() shows a prompt only when there is a
// position. publish() runs even if the flag was already true, so a prompt that is open changes
// over to the new position.
void FinalsAndThreePositions::showPrompt(RiflePosition position)
{
    m_sightingPromptPosition = position;
    setShow3PSightingPrompt(true);
    publish();
}

// Closing the prompt and forgetting its position are separate. Starting a position's sighting
// keeps the position, because handle3PSkipSighting() refuses to act without one; starting the
// match or skipping ends its use and clears it.
void FinalsAndThreePositions::hidePrompt(bool clearPosition)
{
    setShow3PSightingPrompt(false);
    if (clearPosition)
        m_sightingPromptPosition.reset();
    publish();
}

void FinalsAndThreePositions::handle3PStartSighting()
{
    if (m_rifle3P)
        m_rifle3P->dismissSightingPrompt();
    hidePrompt(false);
}

void FinalsAndThreePositions::handle3PStartMatch()
{
    if (m_rifle3P)
        m_rifle3P->startMatchPhase();
    hidePrompt(true);
}

// Needs both the controller and a prompt position, so a second skip after hidePrompt(true) has
// cleared the position has no effect.
void FinalsAndThreePositions::handle3PSkipSighting()
{
    if (!m_rifle3P || !m_sightingPromptPosition)
        return;
    m_rifle3P->skipSighting();
    hidePrompt(true);
}

// The view sends one action for both kinds of session, and it is routed here to the final's
// controller or to the qualification's. The prompt closes but its position is kept in either case.
void FinalsAndThreePositions::startSighting()
{
    if (!mounted())
        return;
    if (m_is3PFinals && m_finals3P) {
        m_finals3P->dismissPositionPrompt();
        hidePrompt(false);
    } else {
        handle3PStartSighting();
    }
}

void FinalsAndThreePositions::skipSightingConfirmed()
{
    if (!mounted())
        return;
    if (m_is3PFinals && m_finals3P) {
        m_finals3P->skipPositionSighting();
        hidePrompt(true);
    } else {
        handle3PSkipSighting();
    }
}

// In the final this ends the prone sighting, the one step for which computeView() offers the
// button. The prompt needs no closing on that path, since the button is shown only when the prompt
// is not.
void FinalsAndThreePositions::startMatch()
{
    if (!mounted())
        return;
    if (m_is3PFinals && m_finals3P) {
        m_finals3P->startProneMatch();
        publish();
    } else {
        handle3PStartMatch();
    }
}

void FinalsAndThreePositions::skipFinalsSighting()
{
    if (!mounted())
        return;
    if (m_is3PFinals && m_finals3P) {
        m_finals3P->skipSighting();
        // The 10 m branch below checks the phase first, because skipCurrentPhase() acts on
        // whatever phase is running: a late press after sighting must not skip a stage of the
        // match.
        qCInfo(lcScoringScreen) << "3P Finals: Manually skipped kneeling sighting phase";
    } else if (m_finalsController && m_finalsController->currentPhase() == FinalsPhase::sighting) {
        m_finalsController->skipCurrentPhase();
        qCInfo(lcScoringScreen) << "Finals: Manually skipped sighting phase via finals controller";
    }
}

// --- What the views show ------------------------------------------------------------------------

FinalsAndThreePositions::View FinalsAndThreePositions::computeView() const
{
    View view;
    PositionsDisplay::Values &positions = view.positions;
    FinalsDisplay::Values &finals = view.finals;
    if (m_sightingPromptPosition) {
        const RiflePosition position = *m_sightingPromptPosition;
        positions.promptVisible = m_show3PSightingPrompt;
        positions.promptPositionName = displayName(position);
        positions.promptColor = colorName(position);
        // Relies on RiflePosition being declared in shooting order: one less than standing is
        // prone, one less than prone is kneeling. Kneeling has no position before it, so the name
        // stays empty.
        if (position != RiflePosition::kneeling)
            positions.previousPositionName = displayName(RiflePosition(int(position) - 1));
        // The count shown as completed is the full quota of a position, not a tally of shots: the
        // final's constant, the qualification's own number, or 0 when no controller is there.
        positions.promptShotsCompleted = m_finals3P ? Finals3PController::kShotsPerPosition
                                         : m_rifle3P ? m_rifle3P->state().shotsPerPosition
                                                     : 0;
    }

    if (m_rifle3P) {
        const Rifle3PState &state = m_rifle3P->state();
        // Offered during a position's own sighting once its prompt is closed, and not in the
        // opening sighting or while match shots are being fired.
        positions.startMatchVisible = !positions.promptVisible && !state.isInitialSighting
                                      && state.currentPhase == Position3PPhase::sighting;
        positions.startMatchColor = colorName(state.currentPosition);
        positions.progressVisible = true;
        // One map per position segment for the view to read by key. The total is the same for each
        // segment, as the positions of the qualification have equal quotas.
        for (const PositionSegment &segment :
             positionSegments(state.currentPosition, state.shotsInPosition, state.totalMatchShots,
                              state.isInitialSighting, state.shotsPerPosition)) {
            positions.progressSegments << QVariantMap{{QStringLiteral("shortName"), shortName(segment.position)},
                                                      {QStringLiteral("color"), colorName(segment.position)},
                                                      {QStringLiteral("count"), segment.count},
                                                      {QStringLiteral("total"), state.shotsPerPosition},
                                                      {QStringLiteral("done"), segment.done},
                                                      {QStringLiteral("active"), segment.active}};
        }
        positions.progressText = positionProgressText(state.totalMatchShots, state.shotsPerPosition);
        positions.chipVisible = true;
        positions.chipLabel = compactPositionLabel(state.currentPosition, state.currentPhase, state.isInitialSighting);
        positions.chipColor = compactPositionColor(state.currentPosition, state.isInitialSighting);
        positions.chipShowsCount = compactPositionShowsCount(state.currentPhase, state.isInitialSighting);
        // With 7 shots fired in a position of 20 this reads "7/20"; chipShowsCount decides whether
        // it is seen.
        positions.chipCountText = QStringLiteral("%1/%2").arg(state.shotsInPosition).arg(state.shotsPerPosition);
    }

    // Tested before m_finalsController because a three-positions final has both controllers, and
    // the 10 m one is idle there. Swapping the branches would show the idle controller's phase.
    if (m_finals3P) {
        const Finals3PController &final = *m_finals3P;
        positions.startMatchVisible = !positions.promptVisible
                                      && final.currentPhase() == Finals3PPhase::kneelingProneMatch
                                      && final.kpPosition() == KPBlockPosition::proneSighting;
        positions.startMatchColor = colorName(RiflePosition::prone);
        const RiflePosition position = finalPosition(final);
        // The final's phases are translated into the qualification's sighting and match pair, so
        // both kinds of session share the chip helpers below.
        const Position3PPhase phase = final.inSighting() ? Position3PPhase::sighting : Position3PPhase::match;
        const bool opening = final.currentPhase() == Finals3PPhase::kneelingSighting;
        // The total depends on the position, so after 8 standing shots the chip reads "8/15",
        // while kneeling and prone count up to 10.
        const auto [shots, total] = finalPositionShots(final, position);
        positions.chipVisible = true;
        positions.chipLabel = compactPositionLabel(position, phase, opening);
        positions.chipColor = compactPositionColor(position, opening);
        positions.chipShowsCount = compactPositionShowsCount(phase, opening);
        positions.chipCountText = QStringLiteral("%1/%2").arg(shots).arg(total);
        finals.finalsInfo = final.getPhaseInfo();
        finals.isLoadCommand = final.isLoadCommand();
        finals.finalsPanelVisible = true;
        finals.finalsPanelShowsChip = true;
        finals.finalsLine = finals.finalsInfo;
        finals.finalsSkipVisible = final.currentPhase() == Finals3PPhase::kneelingSighting;
        finals.finalsSkipText = QStringLiteral("Skip Sighting");
    } else if (m_finalsController) {
        const FinalsController &final = *m_finalsController;
        finals.finalsInfo = final.getSeriesInfo();
        finals.isLoadCommand = final.isLoadCommand();
        finals.isFireCommand = final.isFireCommand();
        finals.finalsPanelVisible = true;
        finals.finalsLine = PanelTexts::finalsLine(final.currentPhase(), final.seriesIndex(), finals.finalsInfo);
        // A three-positions final's commands are in its phase line; its idle 10 m controller
        // never shows a banner or a skip.
        const bool running = !m_is3PFinals && final.currentPhase() != FinalsPhase::sighting
                             && final.currentPhase() != FinalsPhase::completed;
        // LOAD wins if both commands are set, and with neither set the text is empty, which leaves
        // no command to show.
        finals.commandBannerText = !running              ? QString()
                                   : finals.isLoadCommand ? QStringLiteral("LOAD")
                                   : finals.isFireCommand ? QStringLiteral("START")
                                                          : QString();
        // The phase alone is not enough: hasEnteredPhase() keeps the skip hidden until the
        // controller has really been put into sighting.
        finals.finalsSkipVisible =
            !m_is3PFinals && final.hasEnteredPhase() && final.currentPhase() == FinalsPhase::sighting;
        finals.finalsSkipText = QStringLiteral("Skip Phase");
    }
    return view;
}

// Can be called at any point of the set-up, since computeView() copes with absent controllers.
// Once the screen is no longer mounted it leaves the displays untouched.
void FinalsAndThreePositions::publish()
{
    if (!mounted())
        return;
    const View view = computeView();
    m_positions->show(view.positions);
    m_finalsDisplay->show(view.finals);
}

// --- Disposal -----------------------------------------------------------------------------------

void FinalsAndThreePositions::disposeFinalsController()
{
    // Raised ahead of the early return, so the screen counts as disposed even when it had no
    // finals controller.
    m_disposed = true;
    if (!m_finalsController)
        return;
    try {
        // Cut before dispose(), so signals sent while the controller stops do not reach the
        // handlers.
        for (const QMetaObject::Connection &subscription : std::as_const(m_finalsSubscriptions))
            disconnect(subscription);
        m_finalsSubscriptions.clear();
        // A three-positions final that is still running keeps its rules; otherwise m_finals3P is
        // null and the match flow is left without finals rules. Either way it lets go of the 10 m
        // controller before that is disposed.
        m_match.setFinalsRules(m_finals3P);
        m_finalsController->dispose();
    } catch (const std::exception &e) {
        logError(QStringLiteral("Error disposing finals controller: ") + QString::fromUtf8(e.what()));
    }
}

void FinalsAndThreePositions::dispose3PController()
{
    m_disposed = true;
    for (const QMetaObject::Connection &subscription : std::as_const(m_rifle3PSubscriptions))
        disconnect(subscription);
    m_rifle3PSubscriptions.clear();
    if (m_rifle3P) {
        // The match flow drops its pointer first, then the controller is stopped, then deleted.
        // deleteLater() waits for the event loop, so the object outlives a call that may have come
        // from one of its own signals, while the pointer is nulled at once and the rest of the
        // class treats it as gone.
        m_match.setQualificationRules(nullptr);
        m_rifle3P->dispose();
        m_rifle3P->deleteLater();
        m_rifle3P = nullptr;
    }
    for (const QMetaObject::Connection &subscription : std::as_const(m_finals3PSubscriptions))
        disconnect(subscription);
    m_finals3PSubscriptions.clear();
    if (m_finals3P) {
        // The same order as for the qualification controller above. If disposeFinalsController()
        // ran earlier it has registered this controller as the finals rules again, and this call
        // is what finally clears them.
        m_match.setFinalsRules(nullptr);
        m_finals3P->dispose();
        m_finals3P->deleteLater();
        m_finals3P = nullptr;
    }
}

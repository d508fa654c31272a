/*
 * Runs a final through sighting, a first stage of two series, an elimination stage and completion,
 * driven by a one-second countdown and the shots reported to it. updatePhase() enters a phase
 * through enterPhase() and starts what follows; from then on LOAD, a delayed START, a firing time
 * and a break alternate until the stage is over. A countdown's end goes from tick() to
 * handleTimerComplete(), a shot comes in through shotCompleted(), and both move the same series
 * and shot counters. restoreState() works out the place in the final from the stored match shots
 * and re-enters there with a fresh LOAD. Series indexes run on through the stages: 0 and 1 in the
 * first, 2 upwards in the elimination.
 */
#include "match/finals_controller.h"

#include "match/announcer.h"
#include "core/clock.h"
#include "core/queued_call.h"
#include "core/guarded_zone.h"
#include "data/session_metadata.h"
#include "match/log_category.h"

#include <QPointer>

#include <algorithm>

FinalsController::FinalsController(Announcer *announcer, SightingManager *sighting, QObject *parent)
    : QObject(parent), m_announcer(announcer), m_sighting(sighting)
{
}

FinalsController::~FinalsController()
{
    // Harmless after an earlier dispose(), which then returns at once.
    dispose();
}

QString FinalsController::activeTimerType() const
{
    switch (m_activeTimerType) {
    case TimerKind::none:
        return QStringLiteral("none");
    case TimerKind::phase:
        return QStringLiteral("phase");
    case TimerKind::series:
        return QStringLiteral("series");
    case TimerKind::shot:
        return QStringLiteral("shot");
    case TimerKind::seriesBreak:
        return QStringLiteral("seriesBreak");
    case TimerKind::stageBreak:
        return QStringLiteral("stageBreak");
    case TimerKind::eliminationBreak:
        return QStringLiteral("eliminationBreak");
    case TimerKind::shotBreak:
        return QStringLiteral("shotBreak");
    }
    return {};
}

// --- Publishing ---------------------------------------------------------------------------------

void FinalsController::setState(const FinalsState::Changes &changes)
{
    // The state is replaced as a whole and announced on each call, even when the values are the
    // same. Changes that belong together should go in one call, or listeners see a half-changed
    // state in between.
    m_state = m_state.copyWith(changes);
    emit stateChanged(m_state);
}

void FinalsController::setTimeRemaining(int seconds)
{
    if (m_timeRemaining == seconds)
        return;
    m_timeRemaining = seconds;
    emit timeRemainingChanged(seconds);
}

void FinalsController::speak(const QString &text)
{
    // Uses announce(), not announceStage(), so these range commands don't depend on the player's
    // stage-announcement switch. Nobody waits for the task, hence the guarded zone.
    if (m_announcer)
        GuardedZone::spawn(m_announcer->announce(text));
}

// --- The countdown ------------------------------------------------------------------------------

void FinalsController::startTimer(TimerKind kind)
{
    // Only one countdown exists at a time. Its seconds are set separately by the caller;
    // resumeAt() relies on that to change them while the countdown runs.
    cancelActiveTimer();
    if (m_disposed)
        return;
    m_activeTimerType = kind;
    m_activeTimer = Clock::instance().periodic(kTickMs, [this] { tick(); });
}

void FinalsController::cancelActiveTimer()
{
    // Stops the countdown only. A waiting START lives in m_pendingStart and survives this.
    m_activeTimer.reset();
    m_activeTimerType = TimerKind::none;
}

void FinalsController::tick()
{
    if (m_disposed)
        return;
    setTimeRemaining(m_timeRemaining - 1);
    // Kept because cancelActiveTimer() resets the kind before the completion is handled.
    const TimerKind kind = m_activeTimerType;
    // Break countdowns give no warning; only firing and sighting time do.
    if (kind == TimerKind::phase || kind == TimerKind::series || kind == TimerKind::shot) {
        if (const std::optional<QString> warning = getTimeWarning(m_timeRemaining))
            speak(*warning);
    }
    if (m_timeRemaining <= 0) {
        // Cancelled before the handler runs, since the handler usually starts the next countdown.
        // The following set to 0 matters when a countdown was started at 0 or below, whose first
        // tick would leave a negative value.
        cancelActiveTimer();
        setTimeRemaining(0);
        handleTimerComplete(kind);
    }
}

void FinalsController::handleTimerComplete(TimerKind kind)
{
    switch (kind) {
    case TimerKind::phase:
    case TimerKind::series:
    case TimerKind::shot:
        handlePhaseTimeUp();
        break;
    case TimerKind::seriesBreak:
    case TimerKind::stageBreak:
    case TimerKind::eliminationBreak:
        endBreakAndLoad();
        break;
    // Kept apart from the other breaks because this one has to advance the series first, and may
    // find that the final is over.
    case TimerKind::shotBreak:
        handleShotBreakComplete();
        break;
    case TimerKind::none:
        break;
    }
}

// --- Phases -------------------------------------------------------------------------------------

void FinalsController::updatePhase(FinalsPhase phase)
{
    // False means disposed; nothing may be started then.
    if (!enterPhase(phase))
        return;
    switch (phase) {
    case FinalsPhase::sighting:
        startTimer(TimerKind::phase);
        break;
    case FinalsPhase::firstStage:
        // The first LOAD of the final (its counters are 0 from entering the stage): target shots
        // stay open and no series change is sent.
        speak(QStringLiteral("For the first competition series, Series 1, LOAD"));
        scheduleStart(FinalsPhase::firstStage);
        break;
    case FinalsPhase::secondStage:
        // The elimination begins at series index 2 with a break, whose end gives the LOAD.
        // enterPhase() has just set the firing limit as remaining time, so the break's seconds
        // must be set after it.
        m_currentShotIndex = 0;
        m_seriesIndex = 2;
        m_shotsInCurrentSeries = 0;
        setState({.isBreak = true});
        speak(QStringLiteral("Break before elimination rounds"));
        setTimeRemaining(kStageBreakSeconds);
        startTimer(TimerKind::stageBreak);
        break;
    case FinalsPhase::completed:
        // A START still waiting from the last LOAD has nothing left to start.
        m_pendingStart.reset();
        break;
    }
}

// The part of a phase change shared by a normal entry and a restored one: it changes state,
// signals and speaks, but starts no countdown. updatePhase() adds the phase's usual beginning,
// resumeAt() its own. Returns false, with nothing changed, after dispose().
bool FinalsController::enterPhase(FinalsPhase phase)
{
    if (m_disposed)
        return false;
    m_hasEnteredPhase = true;
    // Restored firing time belongs to the phase it was saved in. Because it is dropped here,
    // resumeAt() can store it only after entering the phase.
    m_restoredFiringSeconds.reset();
    cancelActiveTimer();
    // Has to be tested before setState() below, while the state still holds the phase being left.
    // Entering the sighting again does not switch it off.
    if (m_state.currentPhase == FinalsPhase::sighting && phase != FinalsPhase::sighting && m_sighting)
        m_sighting->autoDisableSighting();
    // Zeroed before the state is published, so that a listener to stateChanged reads the new
    // stage's counters. This also discards the shots counted during sighting.
    if (phase == FinalsPhase::firstStage) {
        m_seriesIndex = 0;
        m_shotsInCurrentSeries = 0;
        m_currentShotIndex = 0;
    }
    const int limit = finalsPhaseTimeLimit(phase);
    setState({.currentPhase = phase, .timeLimit = limit, .isBreak = false, .isLoadCommand = false,
              .isFireCommand = false});
    // The phase is copied for the later delivery; a following step may have changed the state by
    // then.
    queueWhileAlive(this, [this, phase] { emit phaseEntered(phase); });
    switch (phase) {
    case FinalsPhase::sighting:
        speak(QStringLiteral("5 minute sighting time... START"));
        break;
    case FinalsPhase::firstStage:
        speak(QStringLiteral("First stage competition"));
        break;
    case FinalsPhase::secondStage:
        speak(QStringLiteral("Second stage competition begins"));
        break;
    case FinalsPhase::completed:
        speak(QStringLiteral("Finals completed"));
        break;
    }
    setTimeRemaining(limit);
    return true;
}

// --- LOAD and START -----------------------------------------------------------------------------

void FinalsController::issueLoadCommand()
{
    cancelActiveTimer();
    setState({.isLoadCommand = true, .isFireCommand = false});
    const QString n = QString::number(m_seriesIndex + 1);
    // The first shot of an elimination series is called by its number, later ones by a plain LOAD:
    // index 2 with no shots gives "Series 3, LOAD", and after its first shot "LOAD".
    if (m_state.currentPhase == FinalsPhase::firstStage)
        speak(QStringLiteral("For Series %1, LOAD").arg(n));
    else if (m_state.currentPhase == FinalsPhase::secondStage && m_shotsInCurrentSeries == 0)
        speak(QStringLiteral("Series %1, LOAD").arg(n));
    else
        speak(QStringLiteral("LOAD"));
    // Sent at each LOAD and not just when the series changes, so between the shots of one
    // elimination series listeners get the same index again.
    const int series = m_seriesIndex;
    queueWhileAlive(this, [this, series] { emit seriesAdvanced(series); });
    scheduleStart(m_state.currentPhase);
}

void FinalsController::scheduleStart(FinalsPhase phaseAtLoad)
{
    // One START waits at a time: a newer LOAD replaces it, and a phase entered in between (by
    // expiry or skip) cancels it.
    QPointer<FinalsController> self(this);
    m_pendingStart = Clock::instance().singleShot(kStartDelayMs, [self, phaseAtLoad] {
        if (!self || self->m_disposed)
            return;
        self->m_pendingStart.reset();
        // A phase change doesn't stop this timer itself; the comparison makes it do nothing. A
        // skip from series 1 to series 2 keeps the phase, but its new LOAD replaces the timer.
        if (self->m_state.currentPhase == phaseAtLoad)
            self->issueStartCommand();
    });
}

void FinalsController::issueStartCommand()
{
    // Time-up lasts from the expiry through any break and the LOAD, and ends only here.
    m_isTimeUp = false;
    setState({.isLoadCommand = false, .isFireCommand = true});
    speak(QStringLiteral("Start"));
    const bool firstStage = m_state.currentPhase == FinalsPhase::firstStage;
    const int limit = finalsPhaseTimeLimit(firstStage ? FinalsPhase::firstStage : FinalsPhase::secondStage);
    // A restored session gets the time it had left: 90 saved seconds against a limit of 250 give
    // 90, and without saved seconds the full 250. The minimum keeps a saved value from exceeding
    // the limit.
    setTimeRemaining(std::min(limit, m_restoredFiringSeconds.value_or(limit)));
    // Used once; the next series or shot gets its full time again.
    m_restoredFiringSeconds.reset();
    startTimer(firstStage ? TimerKind::series : TimerKind::shot);
}

// --- Breaks -------------------------------------------------------------------------------------

void FinalsController::startSeriesBreak()
{
    setState({.isBreak = true});
    // Names the coming series, so callers must have advanced m_seriesIndex already: index 1 is
    // spoken as Series 2.
    speak(QStringLiteral("60-second break before Series %1").arg(m_seriesIndex + 1));
    setTimeRemaining(kSeriesBreakSeconds);
    startTimer(TimerKind::seriesBreak);
}

// Only between two shots of one elimination series. It says nothing itself, as shotCompleted() has
// just spoken STOP.
void FinalsController::startEliminationShotBreak()
{
    setState({.isBreak = true});
    setTimeRemaining(kEliminationBreakSeconds);
    startTimer(TimerKind::eliminationBreak);
}

void FinalsController::startShotBreak()
{
    setState({.isBreak = true});
    speak(QStringLiteral("Break between elimination series"));
    setTimeRemaining(kShotBreakSeconds);
    startTimer(TimerKind::shotBreak);
}

void FinalsController::endBreakAndLoad()
{
    // The break flag is cleared first so that no published state shows a break and a LOAD
    // together.
    setState({.isBreak = false});
    issueLoadCommand();
}

void FinalsController::handleShotBreakComplete()
{
    // The elimination index moves on at the end of the break, not at its start. When the last
    // series ran out of time it passes through this break too; the index then goes beyond
    // kLastSeriesIndex and the final completes.
    ++m_seriesIndex;
    if (m_seriesIndex > kLastSeriesIndex) {
        updatePhase(FinalsPhase::completed);
        return;
    }
    endBreakAndLoad();
}

// --- Shots and time-up --------------------------------------------------------------------------

void FinalsController::shotCompleted()
{
    if (m_disposed)
        return;
    // Counted before the phase is looked at, so sighting shots raise the counters too; entering
    // the first stage sets them back to 0.
    ++m_currentShotIndex;
    ++m_shotsInCurrentSeries;
    // The first shot after START switches the fire command off; later shots of the series find it
    // off and publish nothing.
    if (m_state.isFireCommand)
        setState({.isFireCommand = false});

    switch (m_state.currentPhase) {
    case FinalsPhase::firstStage:
        if (m_shotsInCurrentSeries < kShotsPerFirstStageSeries)
            return; // the series' 250 s run on
        // The fifth shot of series 1 advances the index and clears the counters before the break
        // begins, as the break's text is made from them. Starting the break's timer also stops the
        // firing countdown that was still running.
        if (m_seriesIndex == 0) {
            speak(QStringLiteral("End of Series 1"));
            m_seriesIndex = 1;
            m_shotsInCurrentSeries = 0;
            m_currentShotIndex = 0;
            startSeriesBreak();
        } else {
            speak(QStringLiteral("End of Series 2. First stage completed."));
            m_shotsInCurrentSeries = 0;
            updatePhase(FinalsPhase::secondStage);
        }
        break;
    case FinalsPhase::secondStage:
        // In the elimination each shot has its own time, so any shot ends the countdown, unlike in
        // the first stage.
        cancelActiveTimer();
        if (m_shotsInCurrentSeries < kShotsPerEliminationSeries) {
            speak(QStringLiteral("STOP"));
            startEliminationShotBreak();
            return;
        }
        speak(QStringLiteral("STOP"));
        m_shotsInCurrentSeries = 0;
        if (m_seriesIndex < kLastSeriesIndex) {
            startShotBreak();
        } else {
            // Leaves the index one past the last series, the same value handleShotBreakComplete()
            // reaches when the last series timed out.
            m_seriesIndex = kLastSeriesIndex + 1;
            updatePhase(FinalsPhase::completed);
        }
        break;
    case FinalsPhase::sighting:
    case FinalsPhase::completed:
        break;
    }
}

void FinalsController::handlePhaseTimeUp()
{
    // Set before the phase is examined; the next START clears it.
    m_isTimeUp = true;
    speak(QStringLiteral("Stop"));
    switch (m_state.currentPhase) {
    case FinalsPhase::sighting:
        updatePhase(FinalsPhase::firstStage);
        break;
    case FinalsPhase::firstStage: {
        // With three of five shots fired, two are booked as zero. This must happen before the
        // index and counters change below, because the events take their series and shot number
        // from them.
        const int unfired = kShotsPerFirstStageSeries - m_shotsInCurrentSeries;
        if (unfired > 0)
            recordUnfiredShots(unfired);
        if (m_seriesIndex > 0) {
            updatePhase(FinalsPhase::secondStage);
        } else {
            // Series 1 timed out: straight to LOAD of series 2, without the series break.
            m_seriesIndex = 1;
            m_shotsInCurrentSeries = 0;
            m_currentShotIndex = 0;
            issueLoadCommand();
        }
        break;
    }
    case FinalsPhase::secondStage: {
        // Running out of time closes the whole elimination series: the shots still missing are all
        // booked as zero, and no further LOAD is given for them. The index stays put, since
        // handleShotBreakComplete() advances it.
        const int unfired = kShotsPerEliminationSeries - m_shotsInCurrentSeries;
        if (unfired > 0)
            recordUnfiredShots(unfired);
        m_shotsInCurrentSeries = 0;
        startShotBreak();
        break;
    }
    case FinalsPhase::completed:
        break;
    }
}

void FinalsController::recordUnfiredShots(int count)
{
    speak(count == 1 ? QStringLiteral("1 shot not fired, zero") : QStringLiteral("%1 shots not fired, zero").arg(count));
    // Taken once, so zero shots booked together share one time.
    const QDateTime now = Clock::instance().now();
    for (int i = 0; i < count; ++i) {
        // Shot numbers continue after the fired ones: with three fired the index stands at 3 and
        // two zero shots get 3 and 4. Each event is built now and delivered later, so the callers
        // may reset the counters straight afterwards.
        const QVariantMap event = makeZeroShotEvent(m_seriesIndex, m_currentShotIndex + i, now);
        queueWhileAlive(this, [this, event] { emit zeroShot(event); });
    }
}

// --- The shooter's skip -------------------------------------------------------------------------

void FinalsController::skipCurrentPhase()
{
    if (m_disposed)
        return;
    cancelActiveTimer();
    speak(QStringLiteral("Stop"));
    switch (m_state.currentPhase) {
    case FinalsPhase::sighting:
        m_seriesIndex = 0;
        updatePhase(FinalsPhase::firstStage);
        break;
    case FinalsPhase::firstStage:
        // Skipping series 1 leads straight to the LOAD of series 2, without the 60-second break.
        if (m_seriesIndex == 0) {
            m_seriesIndex = 1;
            m_shotsInCurrentSeries = 0;
            m_currentShotIndex = 0;
            issueLoadCommand();
        } else {
            updatePhase(FinalsPhase::secondStage);
        }
        break;
    case FinalsPhase::secondStage:
        // Ends the entire elimination, not just the current shot or series.
        updatePhase(FinalsPhase::completed);
        break;
    case FinalsPhase::completed:
        break;
    }
}

// --- Texts, saving, disposal --------------------------------------------------------------------

QString FinalsController::getSeriesInfo() const
{
    const QString n = QString::number(m_seriesIndex + 1);
    switch (m_state.currentPhase) {
    case FinalsPhase::sighting:
        return QStringLiteral("Sighting Phase - 5 Minutes");
    case FinalsPhase::firstStage:
        return m_state.isBreak ? QStringLiteral("Break before Series %1").arg(n)
                               : QStringLiteral("First Stage - Series %1 (5 shots)").arg(n);
    case FinalsPhase::secondStage:
        if (m_state.isBreak)
            return QStringLiteral("Break before Series %1").arg(n);
        // Indexes are shown from one: series index 2 with no shot fired reads "Series 3 Shot 1",
        // and once a shot has been fired "Shot 2".
        return QStringLiteral("Elimination - Series %1 Shot %2").arg(n).arg(m_shotsInCurrentSeries == 0 ? 1 : 2);
    case FinalsPhase::completed:
        return QStringLiteral("Finals Completed");
    }
    return {};
}

std::optional<QString> FinalsController::getTimeWarning(int remainingSeconds) const
{
    // Tested for equality, so it is given once as the sighting passes 30 seconds. The firing times
    // of the two stages have no warning.
    if (!m_state.isBreak && m_state.currentPhase == FinalsPhase::sighting && remainingSeconds == 30)
        return QStringLiteral("30 seconds remaining in sighting time");
    return std::nullopt;
}

// The seconds the next START would give, by the same minimum as issueStartCommand(); the two must
// agree, or a session saved during LOAD would come back with a different time.
int FinalsController::nextFiringSeconds() const
{
    if (m_state.currentPhase == FinalsPhase::completed)
        return 0;
    const int limit = finalsPhaseTimeLimit(m_state.currentPhase == FinalsPhase::firstStage ? FinalsPhase::firstStage
                                                                                            : FinalsPhase::secondStage);
    return std::min(limit, m_restoredFiringSeconds.value_or(limit));
}

// Chooses the seconds worth saving. While a firing or sighting time runs, it is the clock itself.
// In a break or between LOAD and START it is the coming firing time: with 40 seconds left of a
// series break, the full series time is kept and not 40.
int FinalsController::remainingTimeToKeep(int clockSeconds) const
{
    const bool firingTimed = m_activeTimerType == TimerKind::phase || m_activeTimerType == TimerKind::series
                             || m_activeTimerType == TimerKind::shot
                             || m_state.currentPhase == FinalsPhase::sighting;
    return firingTimed ? clockSeconds : nextFiringSeconds();
}

std::optional<QVariantMap> FinalsController::stateToSave(int remainingSeconds) const
{
    using namespace finalsstate;
    // Neither series nor shot counters are stored: restoreState() derives them from the match
    // shots. The time limit entry holds the seconds left, not the phase's limit.
    return QVariantMap{{QString::fromLatin1(kCurrentPhase), textForm(m_state.currentPhase)},
                       {QString::fromLatin1(kTimeLimit), remainingSeconds},
                       {QString::fromLatin1(kIsComplete), isComplete()}};
}

namespace {

// Where a stage of the final stands by the match shots its series hold: after the last series of
// the stage that holds any (a series the shooter skipped or left short stays behind), in it while
// it is not full, else at the start of the next one. A stage whose last series is full has ended.
std::optional<std::pair<int, int>> openSeries(FinalsPhase stage, const QList<int> &matchShotsPerSeries)
{
    const bool first = stage == FinalsPhase::firstStage;
    const int from = first ? 0 : 2;
    const int last = first ? 1 : FinalsController::kLastSeriesIndex;
    const int size = first ? FinalsController::kShotsPerFirstStageSeries : FinalsController::kShotsPerEliminationSeries;
    // A series missing from the list, or a negative count, reads as empty, so a short list is
    // allowed.
    const auto shotsIn = [&](int series) {
        return series < matchShotsPerSeries.size() ? std::max(0, matchShotsPerSeries[series]) : 0;
    };
    // Searches from the end so that a skipped series doesn't pull the shooter back. In the first
    // stage, 5 and 0 shots give series 1 with 0 shots, 5 and 3 give series 1 with 3, 0 and 2 give
    // series 1 with 2, and 5 and 5 give no open series.
    int latest = last;
    while (latest >= from && shotsIn(latest) == 0)
        --latest;
    if (latest < from)
        return std::pair(from, 0);
    if (shotsIn(latest) < size)
        return std::pair(latest, shotsIn(latest));
    if (latest < last)
        return std::pair(latest + 1, 0);
    return std::nullopt;
}

} // namespace

std::optional<int> FinalsController::restoreState(const QVariantMap &state, std::optional<int> savedSeconds,
                                                  const QList<int> &matchShotsPerSeries)
{
    const QString text = state.value(QString::fromLatin1(finalsstate::kCurrentPhase)).toString();
    // A missing or unknown phase text starts again at the sighting.
    const FinalsPhase phase = finalsPhaseFromText(text).value_or(FinalsPhase::sighting);
    // A session stored by an earlier version holds the break's countdown in its row and the next
    // START's time in this state; stored now, both hold the same: the state's seconds win where
    // they are.
    bool stateSecondsRead = false;
    const int stateSeconds = state.value(QString::fromLatin1(finalsstate::kTimeLimit)).toInt(&stateSecondsRead);
    // Zero, negative or unreadable seconds count as not saved. Without this a restored countdown
    // could expire at its first tick.
    if (stateSecondsRead && stateSeconds > 0)
        savedSeconds = stateSeconds;
    if (savedSeconds && *savedSeconds <= 0)
        savedSeconds.reset();

    Position position{.phase = phase};
    if (phase == FinalsPhase::firstStage || phase == FinalsPhase::secondStage) {
        std::optional<std::pair<int, int>> open = openSeries(phase, matchShotsPerSeries);
        // A first stage whose last series is full is over even if the session was saved before the
        // phase changed, so the search goes on in the elimination. With no shots there it opens at
        // series index 2.
        if (!open && phase == FinalsPhase::firstStage) {
            position.phase = FinalsPhase::secondStage;
            open = openSeries(FinalsPhase::secondStage, matchShotsPerSeries);
        }
        if (open) {
            position.seriesIndex = open->first;
            position.shotsInSeries = open->second;
            if (position.phase == FinalsPhase::secondStage) {
                // Earlier elimination series count as full whatever was fired in them: at index 4
                // with one shot, the stage count is two full series plus one.
                for (int series = 2; series < position.seriesIndex; ++series)
                    position.shotsInStage += kShotsPerEliminationSeries;
            }
            position.shotsInStage += position.shotsInSeries;
        } else {
            // No open series is left in the elimination, so the restored final is already
            // complete.
            position.phase = FinalsPhase::completed;
        }
    }
    resumeAt(position, savedSeconds);
    if (m_disposed)
        return std::nullopt;
    // The seconds now shown, which may differ from the saved ones when those were missing or above
    // the limit.
    return m_timeRemaining;
}

void FinalsController::resumeAt(const Position &position, std::optional<int> savedSeconds)
{
    switch (position.phase) {
    case FinalsPhase::sighting:
        // Starts the countdown with the full sighting time; the saved seconds then simply replace
        // it, as tick() counts down whatever value it finds. A value above the limit is ignored.
        updatePhase(FinalsPhase::sighting);
        // The sighting's countdown runs on from the saved seconds.
        if (savedSeconds && *savedSeconds <= finalsPhaseTimeLimit(FinalsPhase::sighting))
            setTimeRemaining(*savedSeconds);
        return;
    case FinalsPhase::completed:
        updatePhase(FinalsPhase::completed);
        return;
    case FinalsPhase::firstStage:
    case FinalsPhase::secondStage:
        break;
    }
    const int limit = finalsPhaseTimeLimit(position.phase);
    // Saved seconds above the phase's limit can't be time left in it and are dropped, which gives
    // the shooter the full time.
    const std::optional<int> firing = savedSeconds && *savedSeconds <= limit ? savedSeconds : std::nullopt;
    if (position.phase == FinalsPhase::firstStage && position.seriesIndex == 0 && position.shotsInSeries == 0) {
        // The stage's own beginning: its first LOAD, START 10 s later.
        updatePhase(FinalsPhase::firstStage);
    } else {
        // enterPhase() and not updatePhase(), which would speak the first LOAD again or begin the
        // elimination with its stage break and cleared counters.
        if (!enterPhase(position.phase))
            return;
        // Set after entering, since entering the first stage zeroes the counters, and before the
        // LOAD, whose text and series signal are made from them.
        m_seriesIndex = position.seriesIndex;
        m_shotsInCurrentSeries = position.shotsInSeries;
        // The shot index starts again in each first-stage series but runs on through the
        // elimination.
        m_currentShotIndex = position.phase == FinalsPhase::firstStage ? position.shotsInSeries : position.shotsInStage;
        issueLoadCommand();
    }
    // The shooter keeps the time that was left to fire, shown from now and taken by the START.
    m_restoredFiringSeconds = firing;
    // Comes last because entering the phase set the full limit. No countdown runs yet, so the
    // value stands still until START.
    setTimeRemaining(firing.value_or(limit));
}

void FinalsController::dispose()
{
    if (m_disposed)
        return;
    // Both timers are stopped, the countdown and a waiting START. After this startTimer() and
    // enterPhase() refuse to work, so the final can't go on.
    cancelActiveTimer();
    m_pendingStart.reset();
    m_disposed = true;
    qCDebug(lcMatch) << "Finals controller disposed";
}

/*
 * Runs the three-positions final as a chain of one-second countdowns and short delays.
 * startFinals() opens it; when a countdown reaches zero, tick() hands its kind to
 * handleTimerComplete(), which starts the next step, while shotCompleted() drives the same chain
 * from the shots. Both routes meet in finishStandingSeries() and finishEliminationShot(), so a
 * fired and a timed-out series go on alike. After a break the order is LOAD, a delay, START and
 * then the firing countdown. The series index runs through the whole final: 0 kneeling, 1 prone, 2
 * and 3 standing, 4 elimination.
 */
#include "match/finals_3p_controller.h"

#include "match/announcer.h"
#include "core/clock.h"
#include "core/queued_call.h"
#include "core/guarded_zone.h"
#include "match/log_category.h"

#include <QPointer>

Finals3PController::Finals3PController(Announcer *announcer, QObject *parent)
    : QObject(parent), m_announcer(announcer)
{
}

Finals3PController::~Finals3PController()
{
    // An owner may have called dispose() before; the second call returns at once.
    dispose();
}

QString Finals3PController::activeTimerType() const
{
    switch (m_timerKind) {
    case TimerKind::none:
        return QStringLiteral("none");
    case TimerKind::kneelingSighting:
        return QStringLiteral("kneelingSighting");
    case TimerKind::kpMatch:
        return QStringLiteral("kpMatch");
    case TimerKind::standingSeries:
        return QStringLiteral("standingSeries");
    case TimerKind::elimination:
        return QStringLiteral("elimination");
    case TimerKind::seriesBreak:
        return QStringLiteral("seriesBreak");
    case TimerKind::eliminationBreak:
        return QStringLiteral("eliminationBreak");
    // The only kind whose text depends on a second field, so m_stageBreakNext has to be set before
    // the stage break's timer starts.
    case TimerKind::stageBreak:
        return QStringLiteral("stageBreak_") + textForm(m_stageBreakNext);
    }
    return {};
}

bool Finals3PController::inSighting() const
{
    return m_currentPhase == Finals3PPhase::kneelingSighting
           || (m_currentPhase == Finals3PPhase::kneelingProneMatch
               && (m_kpPosition == KPBlockPosition::proneSighting || m_kpPosition == KPBlockPosition::standingSighting));
}

// --- Publishing ---------------------------------------------------------------------------------

void Finals3PController::setTimeRemaining(int seconds)
{
    // An equal value sends no signal, so listeners hear one signal for each second that really
    // changed.
    if (m_timeRemaining == seconds)
        return;
    m_timeRemaining = seconds;
    emit timeRemainingChanged(seconds);
}

void Finals3PController::speak(const QString &text)
{
    // Without an announcer the final runs silently. Nobody waits for the speech task, so it goes
    // to the guarded zone and the countdown is not held up.
    if (m_announcer)
        GuardedZone::spawn(m_announcer->announceStage(text));
}

void Finals3PController::sendPhase()
{
    // The phase is copied now because the signal goes out later, when m_currentPhase may already
    // have moved on.
    const Finals3PPhase phase = m_currentPhase;
    queueWhileAlive(this, [this, phase] { emit phaseEntered(phase); });
}

void Finals3PController::sendSeries(int index)
{
    queueWhileAlive(this, [this, index] { emit seriesAdvanced(index); });
}

void Finals3PController::sendZeroShot()
{
    // The event is built at once and only its delivery is queued: it must carry the series index
    // and time of this moment. recordUnfiredKPShots() changes the index between two runs of zero
    // shots, which would otherwise all end up in the later series.
    const QVariantMap event = makeZeroShotEvent(m_seriesIndex, 0, Clock::instance().now());
    queueWhileAlive(this, [this, event] { emit zeroShot(event); });
}

// --- Timers -------------------------------------------------------------------------------------

void Finals3PController::startTimer(TimerKind kind)
{
    // The old countdown goes first, even on a disposed controller. The seconds are not touched
    // here: callers set them with setTimeRemaining() beforehand, and the first tick one second
    // later takes one off, so 300 becomes 299.
    cancelTimer();
    if (m_disposed)
        return;
    m_timerKind = kind;
    m_phaseTimer = Clock::instance().periodic(kTickMs, [this] { tick(); });
}

void Finals3PController::cancelTimer()
{
    // Handle and kind are cleared together, so activeTimerType() reads "none" whenever no
    // countdown runs. A waiting delay is separate and stays; who wants it gone resets m_delayTimer
    // too.
    m_phaseTimer.reset();
    m_timerKind = TimerKind::none;
}

void Finals3PController::startDelay(int ms, void (Finals3PController::*step)())
{
    // One delayed step at a time: a new one replaces the one waiting.
    QPointer<Finals3PController> self(this);
    m_delayTimer = Clock::instance().singleShot(ms, [self, step] {
        if (!self || self->m_disposed)
            return;
        // Cleared before the step runs, so isDelayPending() is already false when the step emits
        // `changed`.
        self->m_delayTimer.reset();
        (self.data()->*step)();
    });
}

void Finals3PController::tick()
{
    if (m_disposed)
        return;
    setTimeRemaining(m_timeRemaining - 1);
    // Remembered now, since cancelTimer() below sets m_timerKind to none before the completion is
    // handled.
    const TimerKind kind = m_timerKind;
    switch (kind) {
    case TimerKind::kneelingSighting:
    case TimerKind::standingSeries:
        // The seconds fall one at a time, so an equality test speaks the warning once per
        // countdown.
        if (m_timeRemaining == 30)
            speak(QStringLiteral("30 seconds"));
        break;
    case TimerKind::kpMatch:
        if (m_timeRemaining == 300)
            speak(QStringLiteral("Five minutes"));
        else if (m_timeRemaining == 30)
            speak(QStringLiteral("Thirty seconds"));
        break;
    default:
        break;
    }
    if (m_timeRemaining < 1) {
        // The finished countdown must be cancelled before its completion is handled: the handler
        // may start the next one, and cancelling afterwards would stop that one instead.
        cancelTimer();
        handleTimerComplete(kind);
        // Covers the fields the handler changed, so helpers such as startSeriesBreak() need not
        // emit it themselves.
        emit changed();
    }
}

void Finals3PController::handleTimerComplete(TimerKind kind)
{
    switch (kind) {
    // The phase stays kneelingSighting during the pause, which is why skipSighting() still works
    // then and shots still count nothing.
    case TimerKind::kneelingSighting:
        speak(QStringLiteral("STOP"));
        m_isTimeUp = true;
        startDelay(kPauseAfterSightingMs, &Finals3PController::startKPMatchBlock);
        break;
    // The only way out of the block: even with all 20 match shots fired it runs its full 22
    // minutes, since handleKPBlockShot() never ends it.
    case TimerKind::kpMatch:
        speak(QStringLiteral("STOP"));
        m_isTimeUp = true;
        recordUnfiredKPShots();
        startStageTransition(Finals3PPhase::standingSeries);
        break;
    case TimerKind::standingSeries:
        recordUnfiredStandingSeriesShots();
        break;
    case TimerKind::elimination:
        recordUnfiredEliminationShot();
        break;
    // Both breaks end alike because issueLoadCommand() and issueStartCommand() choose their text
    // and time by the current phase.
    case TimerKind::seriesBreak:
    case TimerKind::eliminationBreak:
        m_isBreak = false;
        issueLoadCommand();
        break;
    // The phase changes only here, at the end of the break; until then currentPhase() still gives
    // the stage that was left.
    case TimerKind::stageBreak:
        m_isBreak = false;
        if (m_stageBreakNext == Finals3PPhase::standingSeries)
            startStandingSeries();
        else if (m_stageBreakNext == Finals3PPhase::standingElimination)
            startStandingElimination();
        break;
    case TimerKind::none:
        break;
    }
}

// --- The kneeling sighting and the kneeling-and-prone block -------------------------------------

void Finals3PController::startFinals()
{
    if (m_disposed)
        return;
    m_currentPhase = Finals3PPhase::kneelingSighting;
    m_kpPosition = KPBlockPosition::kneelingMatch;
    m_seriesIndex = 0;
    m_isBreak = false;
    m_isLoadCommand = false;
    m_isTimeUp = false;
    speak(QStringLiteral("Five minutes preparation and sighting time... START"));
    // Set before the timer starts, so that its first tick counts down from the full 300 seconds
    // and not from an older value.
    setTimeRemaining(kKneelingSightingSeconds);
    startTimer(TimerKind::kneelingSighting);
    sendPhase();
    emit changed();
}

void Finals3PController::skipSighting()
{
    if (m_disposed || m_currentPhase != Finals3PPhase::kneelingSighting)
        return;
    cancelTimer();
    // A skip during the pause after the sighting's time ran out starts the block now, and only now.
    m_delayTimer.reset();
    startKPMatchBlock();
}

// Reached from the delay after the sighting or from skipSighting(). Clearing m_isTimeUp here ends
// the time-up state which the expired sighting left behind.
void Finals3PController::startKPMatchBlock()
{
    m_currentPhase = Finals3PPhase::kneelingProneMatch;
    m_kpPosition = KPBlockPosition::kneelingMatch;
    m_seriesIndex = 0;
    m_isBreak = false;
    m_isLoadCommand = false;
    m_isTimeUp = false;
    speak(QStringLiteral("Twenty-two minutes to fire ten shots in Kneeling and Prone and prepare for Standing... "
                         "MATCH FIRING START"));
    setTimeRemaining(kBlockSeconds);
    startTimer(TimerKind::kpMatch);
    sendPhase();
    emit changed();
}

// Counts a shot by position. The tenth kneeling shot moves the count from 9 to 10, opens the prone
// sighting and advances the series to 1; prone shots then count only after startProneMatch() or
// skipPositionSighting(). The tenth prone shot opens the standing sighting in the same way. The
// series signal is queued before the prompt, so listeners know the new series when the prompt
// arrives.
void Finals3PController::handleKPBlockShot()
{
    switch (m_kpPosition) {
    case KPBlockPosition::kneelingMatch:
        if (++m_kneelingShots >= kShotsPerPosition) {
            m_kpPosition = KPBlockPosition::proneSighting;
            m_seriesIndex = 1;
            sendSeries(1);
            queueWhileAlive(this, [this] { emit positionPrompt(RiflePosition::prone); });
        }
        break;
    case KPBlockPosition::proneMatch:
        if (++m_proneShots >= kShotsPerPosition) {
            m_kpPosition = KPBlockPosition::standingSighting;
            m_seriesIndex = 2;
            sendSeries(2);
            queueWhileAlive(this, [this] { emit positionPrompt(RiflePosition::standing); });
        }
        break;
    case KPBlockPosition::proneSighting:
    case KPBlockPosition::standingSighting:
        break; // sighting shots count nothing
    }
}

// Fills both positions up to ten with zero shots. With 8 kneeling and no prone shots fired, two
// events carry series 0 and ten carry series 1; with 10 and 7 the first loop does nothing and
// three events follow for series 1.
void Finals3PController::recordUnfiredKPShots()
{
    while (m_kneelingShots < kShotsPerPosition) {
        ++m_kneelingShots;
        sendZeroShot();
    }
    // Must stand between the loops, as sendZeroShot() reads the index. It also sets the index back
    // from 2 when the shooter had already reached the standing sighting.
    m_seriesIndex = 1;
    sendSeries(1);
    while (m_proneShots < kShotsPerPosition) {
        ++m_proneShots;
        sendZeroShot();
    }
}

void Finals3PController::startProneMatch()
{
    // A press in another position is ignored, so it can't reopen a position that is already
    // counted out.
    if (m_disposed || m_kpPosition != KPBlockPosition::proneSighting)
        return;
    m_kpPosition = KPBlockPosition::proneMatch;
    emit changed();
}

void Finals3PController::skipPositionSighting()
{
    if (m_disposed)
        return;
    // Standing match shots begin with the standing series: skipping its sighting changes nothing.
    if (m_kpPosition == KPBlockPosition::proneSighting)
        m_kpPosition = KPBlockPosition::proneMatch;
    emit changed();
}

void Finals3PController::dismissPositionPrompt()
{
    if (!m_disposed)
        emit changed();
}

// --- Stage breaks, LOAD and START ---------------------------------------------------------------

void Finals3PController::startStageTransition(Finals3PPhase next)
{
    // The break flag is set while the phase is still the old one. m_isTimeUp is left alone: after
    // an expiry it stays true through the break and LOAD until START clears it.
    m_isBreak = true;
    m_isLoadCommand = false;
    cancelTimer();
    setTimeRemaining(kStageBreakSeconds);
    m_stageBreakNext = next;
    startTimer(TimerKind::stageBreak);
    emit changed();
}

void Finals3PController::issueLoadCommand()
{
    // No countdown runs between LOAD and START; the remaining time rests at 0 for these ten
    // seconds, and only the delay leads on.
    m_isLoadCommand = true;
    m_isBreak = false;
    speak(m_currentPhase == Finals3PPhase::standingSeries
              ? QStringLiteral("Series %1, LOAD").arg(m_standingSeriesIndex + 1)
              : QStringLiteral("LOAD"));
    emit changed();
    startDelay(kStartDelayMs, &Finals3PController::issueStartCommand);
}

void Finals3PController::issueStartCommand()
{
    m_isLoadCommand = false;
    m_isTimeUp = false;
    speak(QStringLiteral("START"));
    // Only the two standing phases reach a START, so everything that is not the series is an
    // elimination shot: 250 or 50 seconds.
    if (m_currentPhase == Finals3PPhase::standingSeries) {
        setTimeRemaining(kStandingSeriesSeconds);
        startTimer(TimerKind::standingSeries);
    } else {
        setTimeRemaining(kEliminationShotSeconds);
        startTimer(TimerKind::elimination);
    }
    emit changed();
}

// --- Standing series ----------------------------------------------------------------------------

void Finals3PController::startStandingSeries()
{
    m_currentPhase = Finals3PPhase::standingSeries;
    m_standingSeriesIndex = 0;
    m_standingShots = 0;
    // Set again although the tenth prone shot may have set it: booking unfired shots at the end of
    // the block puts the index back to 1.
    m_seriesIndex = 2;
    m_isBreak = false;
    sendSeries(2);
    sendPhase();
    speak(QStringLiteral("Standing position. Series 1."));
    issueLoadCommand();
}

void Finals3PController::handleStandingSeriesShot()
{
    // The first four shots only count. The fifth stops the countdown early, so the time-up path
    // can't book zero shots for a full series.
    if (++m_standingShots < kShotsPerStandingSeries)
        return; // the series' countdown runs on
    cancelTimer();
    speak(m_standingSeriesIndex == 0 ? QStringLiteral("End of Series 1")
                                     : QStringLiteral("End of Series 2. Standing series completed."));
    finishStandingSeries();
}

void Finals3PController::finishStandingSeries()
{
    // After the first series the indexes move on before the break starts, so the break text and
    // the next LOAD already name Series 2. After the second the longer stage break leads to the
    // elimination.
    if (m_standingSeriesIndex == 0) {
        m_standingSeriesIndex = 1;
        m_standingShots = 0;
        m_seriesIndex = 3;
        sendSeries(3);
        startSeriesBreak();
    } else {
        startStageTransition(Finals3PPhase::standingElimination);
    }
}

void Finals3PController::recordUnfiredStandingSeriesShots()
{
    speak(QStringLiteral("STOP"));
    m_isTimeUp = true;
    // With three shots fired, two zero shots follow. They must be sent before
    // finishStandingSeries(), which moves the series index from 2 to 3.
    while (m_standingShots < kShotsPerStandingSeries) {
        ++m_standingShots;
        sendZeroShot();
    }
    finishStandingSeries();
}

void Finals3PController::startSeriesBreak()
{
    m_isBreak = true;
    setTimeRemaining(kSeriesBreakSeconds);
    startTimer(TimerKind::seriesBreak);
}

// --- Elimination --------------------------------------------------------------------------------

void Finals3PController::startStandingElimination()
{
    m_currentPhase = Finals3PPhase::standingElimination;
    m_eliminationShots = 0;
    // All five elimination shots share this series index; m_eliminationShots alone tells them
    // apart.
    m_seriesIndex = 4;
    m_isBreak = false;
    sendSeries(4);
    sendPhase();
    speak(QStringLiteral("Elimination begins."));
    issueLoadCommand();
}

void Finals3PController::handleEliminationShot()
{
    cancelTimer();
    ++m_eliminationShots;
    // The last shot gets no STOP, because finishEliminationShot() announces the end of the final
    // instead.
    if (m_eliminationShots < kEliminationShots)
        speak(QStringLiteral("STOP"));
    finishEliminationShot();
}

void Finals3PController::finishEliminationShot()
{
    // Shots one to four lead to a 30-second break and a new LOAD; the fifth completes the final.
    // Both callers have stopped the countdown by then, so only the delay is left to clear.
    if (m_eliminationShots < kEliminationShots) {
        startEliminationBreak();
        return;
    }
    speak(QStringLiteral("Finals completed!"));
    m_currentPhase = Finals3PPhase::completed;
    m_delayTimer.reset();
    sendPhase();
}

void Finals3PController::recordUnfiredEliminationShot()
{
    speak(QStringLiteral("STOP"));
    m_isTimeUp = true;
    // An unfired shot uses up its turn like a fired one: if the time runs out at the fifth, the
    // count goes from 4 to 5 and the final completes.
    ++m_eliminationShots;
    sendZeroShot();
    finishEliminationShot();
}

void Finals3PController::startEliminationBreak()
{
    m_isBreak = true;
    setTimeRemaining(kEliminationBreakSeconds);
    startTimer(TimerKind::eliminationBreak);
}

// --- Shots, texts, disposal ---------------------------------------------------------------------

void Finals3PController::shotCompleted()
{
    if (m_disposed)
        return;
    // Dispatches by phase alone and doesn't look at the break or LOAD flags: a call made during
    // them counts as a match shot, so callers decide beforehand whether a shot may count.
    switch (m_currentPhase) {
    case Finals3PPhase::kneelingProneMatch:
        handleKPBlockShot();
        break;
    case Finals3PPhase::standingSeries:
        handleStandingSeriesShot();
        break;
    case Finals3PPhase::standingElimination:
        handleEliminationShot();
        break;
    // Nothing changed, so these two return without `changed`.
    case Finals3PPhase::kneelingSighting:
    case Finals3PPhase::completed:
        return;
    }
    emit changed();
}

// Break and LOAD are tested before the shot count, as both occur within the same phase. Numbers
// are shown from one: standing series index 1 with three shots fired reads "Standing Series 2",
// then "3/5". The elimination shows the shots already done, so it starts at 0/5.
QString Finals3PController::getPhaseInfo() const
{
    const QString dash = QStringLiteral(" \u2014 ");
    const QString n = QString::number(m_standingSeriesIndex + 1);
    switch (m_currentPhase) {
    case Finals3PPhase::kneelingSighting:
        return QStringLiteral("Kneeling Sighting") + dash + QStringLiteral("5 min");
    case Finals3PPhase::kneelingProneMatch:
        switch (m_kpPosition) {
        case KPBlockPosition::kneelingMatch:
            return QStringLiteral("Kneeling Match") + dash + QStringLiteral("%1/10").arg(m_kneelingShots);
        case KPBlockPosition::proneMatch:
            return QStringLiteral("Prone Match") + dash + QStringLiteral("%1/10").arg(m_proneShots);
        case KPBlockPosition::proneSighting:
            return displayName(RiflePosition::prone) + dash + QStringLiteral("Sighting");
        case KPBlockPosition::standingSighting:
            return displayName(RiflePosition::standing) + dash + QStringLiteral("Sighting");
        }
        break;
    case Finals3PPhase::standingSeries:
        if (m_isBreak)
            return QStringLiteral("Break before Series ") + n;
        if (m_isLoadCommand)
            return QStringLiteral("Series ") + n + dash + QStringLiteral("LOAD");
        return QStringLiteral("Standing Series ") + n + dash + QStringLiteral("%1/5").arg(m_standingShots);
    case Finals3PPhase::standingElimination:
        if (m_isBreak)
            return QStringLiteral("Elimination break");
        if (m_isLoadCommand)
            return QStringLiteral("Elimination") + dash + QStringLiteral("LOAD");
        return QStringLiteral("Elimination") + dash + QStringLiteral("Shot %1/5").arg(m_eliminationShots);
    case Finals3PPhase::completed:
        return QStringLiteral("Finals Completed");
    }
    return {};
}

// Final: with m_disposed set, startTimer() starts nothing and the public steps return early, so a
// disposed controller can't be started again.
void Finals3PController::dispose()
{
    if (m_disposed)
        return;
    cancelTimer();
    m_delayTimer.reset();
    m_disposed = true;
    qCDebug(lcMatch) << "Three-positions finals controller disposed";
}

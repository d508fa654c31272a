// The 25 m events of the scoring screen: opening a 25 m session, the intake of the target's state
// and hit messages, the start dialog and stop, and the reactions to the target's phases.

#include "events_25m/events_25m.h"

#include "announce/announcement_service.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "data/session.h"
#include "events_25m/link_25m.h"
#include "events_25m/log_category.h"
#include "events_25m/stage_transition_25m.h"
#include "events_25m/start_dialog_25m.h"
#include "events_25m/timer_25m.h"
#include "link/firmware_protocol_25m.h"
#include "match/match_clock.h"
#include "match/match_flow.h"
#include "match/shot_road.h"
#include "platform/haptic_feedback.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString kTag = QStringLiteral("HomeScreen");

} // namespace

Events25m::Events25m(Link25m &link, MatchFlow &match, Clock &clock, AnnouncementService *announcer,
                     HapticFeedback &haptics, QObject *parent)
    : QObject(parent),
      m_link(link),
      m_match(match),
      m_clock(clock),
      m_announcer(announcer),
      m_cue(haptics),
      m_timer(new Timer25m(*match.book(), this)),
      m_course(*match.book(), *m_timer, match.config().mode),
      m_startDialog(new StartDialog25m(this)),
      m_stageTransition(new StageTransition25m(this))
{
    connect(m_startDialog, &StartDialog25m::started, this, [this] {
        applyStartDialog();
        if (m_startDialog->sighting())
            doStart25mSighting();
        else
            doStart25mSeries();
    });
    connect(m_stageTransition, &StageTransition25m::sightingChosen, this, &Events25m::start25mSighting);
    connect(m_stageTransition, &StageTransition25m::startChosen, this, &Events25m::start25mSeries);
    // Every hit of the series counts, in the 25 m form or the plain one, filed or dropped.
    connect(match.road(), &ShotRoad::shotArrived, this, [this] {
        if (m_is25mSession && !m_disposed)
            m_timer->setShots25m(m_timer->shots25m() + 1);
    });
}

Events25m::~Events25m() = default;

// --- Opening ------------------------------------------------------------------------------------

void Events25m::initialize25mEventIfNeeded()
{
    const std::optional<EventType> current = m_course.event();
    if (!current || !is25mEvent(*current))
        return;
    setIs25mSession(true);
    AppLogger::log(QStringLiteral("25m event detected: ") + valueName(*current), {.tag = kTag});
    const MatchMode mode = m_course.mode();
    const MatchMode25mStandard format = format25mForMode(mode);
    m_course.setMatchMode25m(format);
    m_course.setTiming({});
    m_timer->setPhase25m(CompetitionPhase25m::idle);
    m_timer->setCountdown25m(0);
    m_timer->setSeries25m(1);
    m_timer->setShots25m(0);
    m_timer->setSighting25m(false);
    m_timer->setStage25m(initialStage25m(*current, mode));
    qCDebug(lcEvents25m).noquote() << QStringLiteral("25m Mode: %1, Event: %2, Initial Stage: %3")
                                              .arg(::formatLabel(format), textForm(*current),
                                                   StageType25mExtension::displayName(m_timer->stage25m()));
    m_timer->publishControls();
}

void Events25m::resume25mSession(const Session &session)
{
    if (!m_is25mSession)
        return;
    // Series positions follow series numbers (a series that ended with hits missing still moved
    // the next hits on), so the last series holding match shots is where the match stopped: a
    // full one was finished, the next is under way; a short one is still under way.
    int last = -1;
    for (int i = int(session.series.size()) - 1; i >= 0 && last < 0; --i) {
        if (!session.series[i].shots.isEmpty())
            last = i;
    }
    if (last < 0)
        return;
    const int filed = int(session.series[last].shots.size());
    const bool finished = filed >= kShotsPerSeries25m;
    const int series = std::min(last + (finished ? 2 : 1), m_course.getTotalSeriesFor25mMatch());
    m_timer->setSeries25m(series);
    m_timer->setShots25m(finished ? 0 : filed);
    m_timer->setStage25m(m_course.getStageFor25mSeries(series));
    AppLogger::log(QStringLiteral("25m session resumed at series %1, %2")
                       .arg(series)
                       .arg(StageType25mExtension::displayName(m_timer->stage25m())),
                   {.tag = kTag});
    m_timer->publishControls();
}

void Events25m::dispose()
{
    m_disposed = true;
    m_eventCommandDelay.reset();
}

// --- Message intake -----------------------------------------------------------------------------

void Events25m::handle25mMessage(const FirmwareProtocol25m::Message25m &message)
{
    if (!m_is25mSession || m_disposed)
        return;
    using Kind = FirmwareProtocol25m::Message25m::Kind;
    switch (message.kind) {
    case Kind::state:
        handle25mStateMessage(message.state);
        break;
    case Kind::hit:
        handle25mShot(message.shot);
        break;
    case Kind::malformed:
        AppLogger::log(QStringLiteral("25m message parse error: ") + message.error,
                       {.tag = kTag, .level = LogLevel::error});
        break;
    case Kind::other:
        break;
    }
}

void Events25m::handle25mStateMessage(const FirmwareProtocol25m::State25m &state)
{
    // The link decoded the whole message first: one with a value of the wrong kind arrives as
    // malformed and changes nothing, so it can neither move the phase nor end a series.
    Timer25m &timer = *m_timer;
    const CompetitionPhase25m previous = timer.phase25m();
    if (state.phase)
        timer.setPhase25m(*state.phase);
    if (state.countdown)
        timer.setCountdown25m(*state.countdown);
    // A sighting series is no series of the match: the number the target gives it (none, or 0)
    // does not replace the match series that is due next.
    if (state.series && !state.sighting.value_or(timer.isSighting25m()))
        timer.setSeries25m(*state.series);
    if (state.shots)
        timer.setShots25m(*state.shots);
    if (state.sighting)
        timer.setSighting25m(*state.sighting);
    if (state.stage)
        timer.setStage25m(*state.stage);
    if (timer.phase25m() != previous)
        on25mPhaseChange(timer.phase25m());
}

void Events25m::handle25mShot(Shot shot)
{
    const bool sighting = m_timer->isSighting25m();
    shot.timestamp = m_clock.now();
    shot.type = sighting ? ShotType::sighting : ShotType::match;
    m_match.road()->handleShot(shot, {.sightingSeries25m = sighting});
}

HitFace Events25m::hitFace() const
{
    return {.event = m_course.event(), .stage25m = m_timer->stage25m()};
}

void Events25m::send25mEventCommandIfNeeded()
{
    if (!m_is25mSession || !m_course.matchMode25m() || m_course.timing().freeSeries || m_disposed)
        return;
    const std::optional<EventType> current = m_course.event();
    const MatchMode25mStandard format = *m_course.matchMode25m();
    QPointer<Events25m> self(this);
    m_eventCommandDelay = m_clock.singleShot(kEventCommandDelayMs, [self, current, format] {
        if (!self || self->m_disposed || !self->m_link.isConnected())
            return;
        const QString command = FirmwareProtocol25m::generateEventCommand(format, current);
        self->send25mCommand(command);
        AppLogger::log(QStringLiteral("Sent 25m EVENT command: ") + command, {.tag = kTag});
        // The EVENT command sets the target back to the format's first stage: a match that is
        // past it (resumed, or reconnected after a stage end) tells the target its stage again.
        const StageType25m stage = self->m_timer->stage25m();
        if (current && format != MatchMode25mStandard::practice
            && stage != initialStage25m(*current, self->m_course.mode()))
            self->sendStage(stage);
    });
}

void Events25m::send25mCommand(const QString &command)
{
    m_link.sendCommand(command);
}

// --- Start dialog and stop ------------------------------------------------------------------------

void Events25m::startPressed()
{
    if (!m_timer->startButtonVisible())
        return;
    if (m_timer->startIsSighting())
        start25mSighting();
    else
        start25mSeries();
}

void Events25m::start25mSighting()
{
    show25mStartDialog(true);
}

void Events25m::start25mSeries()
{
    show25mStartDialog(false);
}

void Events25m::show25mStartDialog(bool sighting)
{
    const EventType current = m_course.event().value_or(EventType::standardPistol25m);
    const SeriesTiming25m &timing = m_course.timing();
    StartDialog25m::Opening opening;
    opening.sighting = sighting;
    opening.choiceForm = startDialogOffersChoice25m(m_course.matchMode25m(), m_course.mode());
    opening.event = current;
    opening.stage = m_timer->stage25m();
    opening.freeSeries = timing.freeSeries;
    opening.customSeries = timing.customSeries;
    opening.customSeconds = timing.customSeconds;
    opening.customShots = timing.customShots;
    opening.series = m_timer->series25m();
    opening.totalSeries = m_course.getTotalSeriesFor25mMatch();
    m_startDialog->open(opening);
}

void Events25m::applyStartDialog()
{
    if (!m_startDialog->choiceForm())
        return;
    const QString chosen = m_startDialog->dialogTiming();
    SeriesTiming25m timing = m_course.timing();
    timing.freeSeries = chosen == QLatin1String("free");
    timing.customSeries = chosen == QLatin1String("custom");
    if (timing.customSeries) {
        timing.customSeconds = m_startDialog->dialogSeconds();
        timing.customShots = m_startDialog->dialogShots();
    } else if (!timing.freeSeries) {
        m_timer->setStage25m(m_startDialog->selectedStage());
    }
    m_course.setTiming(timing);
    // A custom series has its own shot count; every other timing counts five.
    m_match.book()->setCustomSeriesShots(timing.customSeries ? std::optional<int>(timing.customShots) : std::nullopt);
    emit m_timer->shots25mChanged();
}

void Events25m::doStart25mSeries()
{
    const SeriesTiming25m &timing = m_course.timing();
    if (!timing.freeSeries) {
        const StageType25m stage = m_timer->stage25m();
        const int green = timing.customSeries ? timing.customSeconds : StageType25mExtension::greenTimeSeconds(stage);
        const bool cycle = !timing.customSeries && m_course.isSportsPistolFormat25m() && stage == StageType25m::rapid3s;
        send25mCommand(FirmwareProtocol25m::generateStartSeriesCommand(
            green, cycle ? QStringLiteral("CYCLE") : QStringLiteral("SERIES"), m_timer->series25m()));
    }
    m_timer->setSighting25m(false);
    m_timer->setShots25m(0);
}

void Events25m::doStart25mSighting()
{
    if (!m_course.timing().freeSeries) {
        const std::optional<MatchMode25mStandard> format = m_course.matchMode25m();
        if (format && *format != MatchMode25mStandard::practice)
            send25mCommand(FirmwareProtocol25m::generateLoadCommand());
        send25mCommand(FirmwareProtocol25m::generateStartSightingCommand(
            StageType25mExtension::greenTimeSeconds(m_timer->stage25m())));
    }
    m_timer->setSighting25m(true);
}

void Events25m::stop25m()
{
    send25mCommand(FirmwareProtocol25m::generateStopCommand());
    m_timer->setPhase25m(CompetitionPhase25m::stopped);
}

// --- Phases -------------------------------------------------------------------------------------

void Events25m::on25mPhaseChange(CompetitionPhase25m phase)
{
    AnnouncementService *announcer = m_announcer;
    switch (phase) {
    case CompetitionPhase25m::red:
        if (announcer)
            announcer->announce25mAttention();
        break;
    case CompetitionPhase25m::green:
        m_cue.playStartBeep();
        break;
    case CompetitionPhase25m::seriesComplete:
        m_cue.playStopBeep();
        if (announcer)
            announcer->announce25mStop();
        on25mSeriesComplete();
        break;
    default:
        break;
    }
}

void Events25m::on25mSeriesComplete()
{
    AnnouncementService *announcer = m_announcer;
    Timer25m &timer = *m_timer;
    if (announcer)
        announcer->announce25mSeriesTotal(m_course.calculate25mSeriesScore());

    // A sighting series is no series of the match: it neither moves the series number on nor
    // ends a stage or the match, so the first match series after it is still series 1.
    if (timer.isSighting25m()) {
        timer.setPhase25m(CompetitionPhase25m::seriesComplete);
        timer.setShots25m(0);
        return;
    }

    const int series = timer.series25m();
    if (series >= m_course.getTotalSeriesFor25mMatch()) {
        AppLogger::log(QStringLiteral("25m match complete"), {.tag = kTag});
        timer.setPhase25m(CompetitionPhase25m::matchComplete);
        if (announcer)
            announcer->announce25mMatchComplete(m_match.book()->totalDecimalScore());
        // A final has already ended on the hit that filled its last series.
        if (m_match.clock()->currentPhase() != MatchPhase::complete)
            m_match.handleMatchComplete();
        return;
    }

    // The next series' hits go into the next series even when this one ended with hits missing.
    m_match.book()->startSeriesAtNextShot(series);
    if (!m_course.isLastSeriesInStage(series)) {
        timer.setPhase25m(CompetitionPhase25m::seriesComplete);
        timer.setSeries25m(series + 1);
        timer.setShots25m(0);
        return;
    }

    const StageType25m finished = timer.stage25m();
    const int next = series + 1;
    const StageType25m nextStage = m_course.getStageFor25mSeries(next);
    sendStage(nextStage);
    const double stageTotal = m_course.calculate25mStageScore();
    if (announcer)
        announcer->announce25mStageComplete(StageType25mExtension::displayName(finished), stageTotal);
    timer.setPhase25m(CompetitionPhase25m::stageComplete);
    timer.setSeries25m(next);
    timer.setStage25m(nextStage);
    timer.setSighting25m(false);
    m_stageTransition->show(finished, nextStage, stageTotal);
}

void Events25m::sendStage(StageType25m stage)
{
    send25mCommand(FirmwareProtocol25m::generateStageChangeCommand(stage));
    if (m_course.isSportsPistolFormat25m()) {
        send25mCommand(FirmwareProtocol25m::generateCourseChangeCommand(
            stage == StageType25m::rapid3s ? QStringLiteral("RAPID") : QStringLiteral("PRECISION")));
    }
}

// --- State --------------------------------------------------------------------------------------

void Events25m::setIs25mSession(bool on)
{
    if (m_is25mSession == on)
        return;
    m_is25mSession = on;
    emit is25mSessionChanged();
}

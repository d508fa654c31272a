// The 25 m events of the scoring screen: opening a 25 m session, the intake of the target's state
// and hit messages, the start dialog and stop, and the reactions to the target's phases.

#include "scoring_screen/events_25m.h"

#include "announce/announcement_service.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "data/session.h"
#include "link/firmware_protocol_25m.h"
#include "match/match_flow.h"
#include "platform/haptic_feedback.h"
#include "rules/target_scorer.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/log_category.h"
#include "scoring_screen/panel_texts.h"
#include "scoring_screen/stage_transition_25m.h"
#include "scoring_screen/start_dialog_25m.h"

#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kTag = QStringLiteral("HomeScreen");

// The colour is 0xRRGGBB without alpha; QColor::fromRgb(), which reads it, ignores the alpha byte
// and gives an opaque colour.
struct PhaseChip
{
    const char *label;
    unsigned colour;
};

// The phase chip by phase, in the order of CompetitionPhase25m.
// The countdown chip's colour by phase, in the order of CompetitionPhase25m: dark grey while
// waiting, red and green with the lights, blue at a series' or stage's end, purple at the match's
// end, orange after STOP.
constexpr unsigned kCountdownColours[] = {0x374151, 0x374151, 0x374151, 0xDC2626, 0x16A34A,
                                          0x2563EB, 0x2563EB, 0x7C3AED, 0xEA580C};

// This table and kCountdownColours are both indexed with int(phase), so a phase added to the enum
// needs an entry at the same position in each.
constexpr PhaseChip kPhaseChips[] = {
    {"READY", 0x6B7280}, {"LOAD", 0x6B7280}, {"READY", 0x6B7280}, {"RED", 0xDC2626},  {"GREEN", 0x16A34A},
    {"DONE", 0x2563EB},  {"STAGE", 0x2563EB}, {"END", 0x2563EB},  {"STOP", 0x6B7280},
};

// Wraps the copy into m_services, so that missing collaborators throw while the object is still
// being built. It returns the reference it was given.
const Events25m::Services &required(const Events25m::Services &services)
{
    if (!services.link || !services.match || !services.clock)
        throw std::invalid_argument("the 25 m events need the link, the match flow and a clock");
    return services;
}

} // namespace

// m_services is declared first and so initialised first: required() has thrown for incomplete
// services before the cue or the dialogs are made. The dialogs are children of this object, and Qt
// deletes them with it.
Events25m::Events25m(Services services, QObject *parent)
    : QObject(parent),
      m_services(required(services)),
      m_cue(services.haptics ? *services.haptics : HapticFeedback::none()),
      m_startDialog(new StartDialog25m(this)),
      m_stageTransition(new StageTransition25m(this))
{
    // applyStartDialog() has to come first, because the two start methods read the stage, the free
    // and custom flags and the seconds that it sets.
    connect(m_startDialog, &StartDialog25m::started, this, [this] {
        applyStartDialog();
        if (m_startDialog->sighting())
            doStart25mSighting();
        else
            doStart25mSeries();
    });
    // A choice in the stage transition opens the same start dialog as the START button; nothing is
    // sent to the target until that dialog reports its start.
    connect(m_stageTransition, &StageTransition25m::sightingChosen, this, &Events25m::start25mSighting);
    connect(m_stageTransition, &StageTransition25m::startChosen, this, &Events25m::start25mSeries);
    // The start button's text follows the match shots filed.
    connect(m_services.match->book(), &SeriesBook::seriesChanged, this, &Events25m::publishControls);
}

// Defined here because the header only forward-declares TimerHandle, and the unique_ptr needs the
// complete type to delete it.
Events25m::~Events25m() = default;

std::optional<EventType> Events25m::event() const
{
    return m_services.match->sessionEvent();
}

bool Events25m::isSportsPistolFormat25m() const
{
    const std::optional<EventType> current = event();
    return current && isSportsPistolFormat(*current);
}

// --- Opening ------------------------------------------------------------------------------------

void Events25m::initialize25mEventIfNeeded()
{
    const std::optional<EventType> current = event();
    if (!current || !is25mEvent(*current))
        return;
    setIs25mSession(true);
    AppLogger::log(QStringLiteral("25m event detected: ") + valueName(*current), {.tag = kTag});
    const MatchMode mode = m_services.match->config().mode;
    m_matchMode25m = format25mForMode(mode);
    emit matchMode25mChanged();
    setPhase25m(CompetitionPhase25m::idle);
    setCountdown25m(0);
    // Series numbers start at 1, while the book's list starts at 0: series 1 is the book's index
    // 0.
    setSeries25m(1);
    setShots25m(0);
    setSighting25m(false);
    setFreeSeries25m(false);
    setCustomSeries25m(false);
    setCustomSeriesSeconds(60);
    setCustomSeriesShots(5);
    // The first stage depends on the event and the session's mode. The delayed EVENT command makes
    // the same call later to see whether the match has moved past it.
    setStage25m(initialStage25m(*current, mode));
    qCDebug(lcScoringScreen).noquote() << QStringLiteral("25m Mode: %1, Event: %2, Initial Stage: %3")
                                              .arg(::formatLabel(*m_matchMode25m), textForm(*current),
                                                   StageType25mExtension::displayName(m_stage25m));
    // The stored controls start with START hidden, so this announces the visible button even when
    // the setters above found their values unchanged.
    publishControls();
}

// Call this after initialize25mEventIfNeeded(): before it the session flag is unset and nothing
// happens, and the opening would reset the series, shots and stage chosen here.
void Events25m::resume25mSession(const Session &session)
{
    if (!m_is25mSession)
        return;
    // Series positions follow series numbers (a series that ended with hits missing still moved
    // the next hits on), so the last series holding match shots is where the match stopped: a
    // full one was finished, the next is under way; a short one is still under way.
    int last = -1;
    // Searching from the back skips empty series at the end and is not misled by gaps before. With
    // 5, 4, 5, 2 and 0 shots stored, the result is index 3.
    for (int i = int(session.series.size()) - 1; i >= 0 && last < 0; --i) {
        if (!session.series[i].shots.isEmpty())
            last = i;
    }
    // Without a stored match shot the values of the opening stand.
    if (last < 0)
        return;
    const int filed = int(session.series[last].shots.size());
    const bool finished = filed >= kShotsPerSeries25m;
    // `last` is an index and `series` a number from 1. If index 3 is short, with 2 shots, series 4
    // goes on with 2; if it is full, series 5 begins with 0. The cap keeps a finished match on its
    // last series instead of one past it.
    const int series = std::min(last + (finished ? 2 : 1), getTotalSeriesFor25mMatch());
    setSeries25m(series);
    setShots25m(finished ? 0 : filed);
    setStage25m(getStageFor25mSeries(series));
    AppLogger::log(QStringLiteral("25m session resumed at series %1, %2")
                       .arg(series)
                       .arg(StageType25mExtension::displayName(m_stage25m)),
                   {.tag = kTag});
    publishControls();
}

void Events25m::dispose()
{
    // The flag stops message intake and new EVENT waits, and is tested again inside the delayed
    // call; resetting the handle lets go of the wait under way.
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
        handle25mShotMessage(message.hit);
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
    const CompetitionPhase25m previous = m_phase25m;
    if (state.phase)
        setPhase25m(*state.phase);
    if (state.countdown)
        setCountdown25m(*state.countdown);
    // A sighting series is no series of the match: the number the target gives it (none, or 0)
    // does not replace the match series that is due next.
    if (state.series && !state.sighting.value_or(m_isSighting25m))
        setSeries25m(*state.series);
    if (state.shots)
        setShots25m(*state.shots);
    if (state.sighting)
        setSighting25m(*state.sighting);
    if (state.stage)
        setStage25m(*state.stage);
    // The reaction waits until all fields are applied, because the end of a series reads the
    // series number, the sighting flag and the stage, which the same message may carry. A message
    // that repeats the current phase triggers no reaction.
    if (m_phase25m != previous)
        on25mPhaseChange(m_phase25m);
}

void Events25m::handle25mShotMessage(const FirmwareProtocol25m::Hit25m &hit)
{
    const std::optional<EventType> current = event();
    // The comparison is false when there is no event, so no separate check is needed.
    const FirmwareProtocol25m::Hit25m::Timing timing = hit.timing(current == EventType::rapidFire25m);

    // Scored on the face that is drawn for the event at this stage: the rapid-fire face for the
    // rapid-fire event and the sport pistol's rapid stage, the precision face otherwise.
    const bool rapidFace = current && faceForEvent(*current, m_stage25m) == ScoringFace::rapidFirePistol25m;
    // Without an event rapidFace is false and the hit is scored on the precision geometry.
    const ScoredDistance scored = score25mHit(
        scoringGeometry(rapidFace ? ScoringFace::rapidFirePistol25m : ScoringFace::standardPistol), hit.x, hit.y);

    Shot shot;
    shot.x = hit.x;
    shot.y = hit.y;
    shot.decimalScore = scored.decimalScore;
    shot.score = scored.score;
    shot.isInnerTen = scored.isInnerTen;
    // This is when the hit was handled here; the timing derived from the message is kept apart, in
    // `time` and `t`.
    shot.timestamp = m_services.clock->now();
    // The type follows the sighting flag at the moment the hit arrives, so the flag has to be set
    // before the first hit of a series.
    shot.type = m_isSighting25m ? ShotType::sighting : ShotType::match;
    shot.time = timing.shotTime;
    shot.t = timing.targetNumber;

    // The hit raises the count at once, say from 2 to 3; a later state message that carries a shot
    // count replaces it.
    setShots25m(m_shots25m + 1);
    m_services.match->road()->handleShot(shot, {.sightingSeries25m = m_isSighting25m});
}

void Events25m::send25mEventCommandIfNeeded()
{
    if (!m_is25mSession || !m_matchMode25m || m_freeSeries25m || m_disposed)
        return;
    // Event and format are fixed now and captured by value, while the stage, the mode and the
    // connection are read when the wait is over.
    const std::optional<EventType> current = event();
    const MatchMode25mStandard format = *m_matchMode25m;
    // Becomes null if this object is destroyed during the wait; the callback tests it before
    // touching any member.
    QPointer<Events25m> self(this);
    // One handle is kept, so a reconnection during the wait replaces the earlier one.
    m_eventCommandDelay = m_services.clock->singleShot(kEventCommandDelayMs, [self, current, format] {
        if (!self || self->m_disposed || !self->m_services.link->isConnected())
            return;
        const QString command = FirmwareProtocol25m::generateEventCommand(format, current);
        self->send25mCommand(command);
        AppLogger::log(QStringLiteral("Sent 25m EVENT command: ") + command, {.tag = kTag});
        // The EVENT command sets the target back to the format's first stage: a match that is
        // past it (resumed, or reconnected after a stage end) tells the target its stage again.
        if (current && format != MatchMode25mStandard::practice
            && self->m_stage25m != initialStage25m(*current, self->m_services.match->config().mode))
            self->sendStage(self->m_stage25m);
    });
}

// The commands of this class leave through here as finished text, built by the FirmwareProtocol25m
// functions.
void Events25m::send25mCommand(const QString &command)
{
    m_services.link->connectionHandler()->sendRawCommand(command);
}

// --- Start dialog and stop ------------------------------------------------------------------------

void Events25m::startPressed()
{
    // A press can arrive after a message has moved the phase, for example to red, and hidden the
    // button; it is then ignored.
    if (!startButtonVisible())
        return;
    if (startIsSighting())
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

// Hands the dialog the present stage, timing choices and series position, so it opens on what was
// used last. Nothing is sent or changed here; that follows from the dialog's `started` signal.
void Events25m::show25mStartDialog(bool sighting)
{
    // The same fallback as in the stage and total lookups, so the dialog and the series count
    // agree when the session has no event.
    const EventType current = event().value_or(EventType::standardPistol25m);
    StartDialog25m::Opening opening;
    opening.sighting = sighting;
    opening.choiceForm = startDialogOffersChoice25m(current, m_matchMode25m, m_services.match->config().mode);
    opening.event = current;
    opening.stage = m_stage25m;
    opening.freeSeries = m_freeSeries25m;
    opening.customSeries = m_customSeries25m;
    opening.customSeconds = m_customSeriesSeconds;
    opening.customShots = m_customSeriesShots;
    opening.series = m_series25m;
    opening.totalSeries = getTotalSeriesFor25mMatch();
    m_startDialog->open(opening);
}

void Events25m::applyStartDialog()
{
    // Without the choice form there is nothing to take over: the stage stays as the match set it,
    // and the book's shot count is left alone.
    if (!m_startDialog->choiceForm())
        return;
    const QString timing = m_startDialog->dialogTiming();
    // Each branch sets both flags, so free and custom exclude each other and neither survives from
    // an earlier start.
    if (timing == QLatin1String("free")) {
        setFreeSeries25m(true);
        setCustomSeries25m(false);
    } else if (timing == QLatin1String("custom")) {
        setFreeSeries25m(false);
        setCustomSeries25m(true);
        setCustomSeriesSeconds(m_startDialog->dialogSeconds());
        setCustomSeriesShots(m_startDialog->dialogShots());
    } else {
        // Any other timing is a fixed stage. This is the branch that changes the stage; free and
        // custom series leave it as it was.
        setFreeSeries25m(false);
        setCustomSeries25m(false);
        setStage25m(m_startDialog->selectedStage());
    }
    // A custom series has its own shot count; every other timing counts five.
    m_services.match->book()->setCustomSeriesShots(m_customSeries25m ? std::optional<int>(m_customSeriesShots)
                                                                     : std::nullopt);
}

void Events25m::doStart25mSeries()
{
    // A free series sends the target no start command; just the sighting flag and the shot count
    // below change.
    if (!m_freeSeries25m) {
        // A custom series uses its own seconds, the others the green time of the stage. A custom
        // 60 seconds therefore sends 60 with SERIES even in the rapid stage, where the sport
        // pistol's format would otherwise send CYCLE.
        const int green =
            m_customSeries25m ? m_customSeriesSeconds : StageType25mExtension::greenTimeSeconds(m_stage25m);
        const bool cycle = !m_customSeries25m && isSportsPistolFormat25m() && m_stage25m == StageType25m::rapid3s;
        send25mCommand(FirmwareProtocol25m::generateStartSeriesCommand(
            green, cycle ? QStringLiteral("CYCLE") : QStringLiteral("SERIES"), m_series25m));
    }
    // Set without waiting for the target's answer, so the next hit is filed as a match shot and
    // counted from 1.
    setSighting25m(false);
    setShots25m(0);
}

void Events25m::doStart25mSighting()
{
    if (!m_freeSeries25m) {
        // LOAD goes out before the sighting start, and just for a match format; practice and a
        // session without a format go straight to the start.
        if (m_matchMode25m && *m_matchMode25m != MatchMode25mStandard::practice)
            send25mCommand(FirmwareProtocol25m::generateLoadCommand());
        send25mCommand(
            FirmwareProtocol25m::generateStartSightingCommand(StageType25mExtension::greenTimeSeconds(m_stage25m)));
    }
    // From here hits get the sighting type, and the end of this series leaves the match's series
    // number alone.
    setSighting25m(true);
}

// The phase changes at once, without waiting for the target, and without on25mPhaseChange(), so no
// cue or text plays. In the stopped phase neither START nor STOP is visible; the next phase the
// target reports decides what comes back.
void Events25m::stop25m()
{
    send25mCommand(FirmwareProtocol25m::generateStopCommand());
    setPhase25m(CompetitionPhase25m::stopped);
}

// --- Phases -------------------------------------------------------------------------------------

void Events25m::on25mPhaseChange(CompetitionPhase25m phase)
{
    AnnouncementService *announcer = m_services.announcer;
    // handle25mStateMessage() calls this when the target has moved the phase. Phases that this
    // class sets itself, such as stopped or matchComplete, do not pass here and give no cue.
    switch (phase) {
    case CompetitionPhase25m::red:
        if (announcer)
            announcer->announce25mAttention();
        break;
    case CompetitionPhase25m::green:
        m_cue.playStartBeep();
        break;
    case CompetitionPhase25m::seriesComplete:
        // The stop cue goes out before on25mSeriesComplete() adds the series total and perhaps a
        // stage or match text.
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
    // The end of a series has four outcomes: a sighting series just ends, the last series ends the
    // match, a series inside a stage moves on by one, and the last of a stage also changes the
    // stage. With 12 series in total and a stage of series 1 to 4, series 3 leads to 4, series 4
    // opens the stage transition and series 12 ends the match.
    AnnouncementService *announcer = m_services.announcer;
    if (announcer)
        announcer->announce25mSeriesTotal(calculate25mSeriesScore());

    // A sighting series is no series of the match: it neither moves the series number on nor
    // ends a stage or the match, so the first match series after it is still series 1.
    if (m_isSighting25m) {
        setPhase25m(CompetitionPhase25m::seriesComplete);
        setShots25m(0);
        return;
    }

    MatchFlow &match = *m_services.match;
    // The target can set the series number, so a number beyond the total ends the match too.
    if (m_series25m >= getTotalSeriesFor25mMatch()) {
        AppLogger::log(QStringLiteral("25m match complete"), {.tag = kTag});
        // Neither START nor STOP is visible in this phase, so the panel offers no further series.
        setPhase25m(CompetitionPhase25m::matchComplete);
        if (announcer)
            announcer->announce25mMatchComplete(match.book()->totalDecimalScore());
        match.handleMatchComplete();
        return;
    }

    // The next series' hits go into the next series even when this one ended with hits missing.
    match.book()->startSeriesAtNextShot(m_series25m);
    // The test uses the range of the current stage, so m_stage25m must still be the stage just
    // shot.
    if (!isLastSeriesInStage(m_series25m)) {
        setPhase25m(CompetitionPhase25m::seriesComplete);
        // Moved on here so that START already names the series that is due: after series 2 it
        // reads S3.
        setSeries25m(m_series25m + 1);
        setShots25m(0);
        return;
    }

    // Kept for the announcement and the transition, because m_stage25m is overwritten below.
    const StageType25m finished = m_stage25m;
    const int next = m_series25m + 1;
    const StageType25m nextStage = getStageFor25mSeries(next);
    // Sent as soon as the stage ends, so the target has the new stage before the start command of
    // its first series.
    sendStage(nextStage);
    // Must run before setStage25m(), because the sum covers the range of m_stage25m; afterwards it
    // would be the total of the new stage.
    const double stageTotal = calculate25mStageScore();
    if (announcer)
        announcer->announce25mStageComplete(StageType25mExtension::displayName(finished), stageTotal);
    setPhase25m(CompetitionPhase25m::stageComplete);
    setSeries25m(next);
    setStage25m(nextStage);
    setSighting25m(false);
    // Shown last, when the series number and stage are already the next ones, so a start chosen
    // there opens the dialog with them.
    m_stageTransition->show(finished, nextStage, stageTotal);
}

// The STAGE_CHANGE command, and for the sport pistol's format the course of the stage.
void Events25m::sendStage(StageType25m stage)
{
    send25mCommand(FirmwareProtocol25m::generateStageChangeCommand(stage));
    // Both the end of a stage and the resend after an EVENT command come through here, so the
    // target gets stage and course together in either case. Any stage other than rapid3s counts as
    // PRECISION.
    if (isSportsPistolFormat25m()) {
        send25mCommand(FirmwareProtocol25m::generateCourseChangeCommand(
            stage == StageType25m::rapid3s ? QStringLiteral("RAPID") : QStringLiteral("PRECISION")));
    }
}

// --- Stages and totals --------------------------------------------------------------------------

SeriesRange25m Events25m::getSeriesRangeForStage(StageType25m stage) const
{
    // This, getStageFor25mSeries() and getTotalSeriesFor25mMatch() add the session's event and
    // format to the 25 m rules; in all three a session without an event counts as standard pistol.
    return seriesRangeForStage(event().value_or(EventType::standardPistol25m), m_matchMode25m, stage, m_series25m);
}

StageType25m Events25m::getStageFor25mSeries(int series) const
{
    return stageFor25mSeries(event().value_or(EventType::standardPistol25m), m_matchMode25m, series, m_stage25m);
}

bool Events25m::isLastSeriesInStage(int series) const
{
    // `last` belongs to the stage: in a range of 1 to 4, series 4 is the last one, while 3 and 5
    // are not.
    return series == getSeriesRangeForStage(m_stage25m).last;
}

int Events25m::getTotalSeriesFor25mMatch() const
{
    return totalSeriesFor25mMatch(event().value_or(EventType::standardPistol25m), m_matchMode25m,
                                  m_services.match->config().mode);
}

double Events25m::matchShotTotal(int seriesIndex) const
{
    const QList<Series> &series = m_services.match->book()->series();
    // The index starts at 0. One outside the list, as for an empty book, adds nothing to a total.
    if (seriesIndex < 0 || seriesIndex >= series.size())
        return 0.0;
    // Decimal scores are added, not whole rings: 10.4 and 9.1 give 19.5.
    double total = 0.0;
    for (const Shot &shot : series[seriesIndex].shots)
        total += shot.decimalScore;
    return total;
}

double Events25m::calculate25mSeriesScore() const
{
    // Uses the book's own position rather than m_series25m, which a state message can move.
    return matchShotTotal(m_services.match->book()->currentSeriesIndex());
}

double Events25m::calculate25mStageScore() const
{
    const SeriesRange25m range = getSeriesRangeForStage(m_stage25m);
    // The range holds series numbers and includes both ends. For a range of 5 to 8 with 6 series
    // in the book, the loop adds indexes 4 and 5; a range that begins past the book gives 0.
    const int last = std::min(range.last, int(m_services.match->book()->series().size()));
    double total = 0.0;
    for (int i = range.first; i <= last; ++i)
        total += matchShotTotal(i - 1);
    return total;
}

bool Events25m::hasStartedMatch25m() const
{
    // Looks at the shots and not at the length of the list, because an empty series does not mean
    // that the match has begun.
    for (const Series &series : m_services.match->book()->series()) {
        if (!series.shots.isEmpty())
            return true;
    }
    return false;
}

// --- State --------------------------------------------------------------------------------------

QString Events25m::formatLabel() const
{
    // The leading :: selects the free function; the bare name would find this member, which takes
    // no argument.
    return m_matchMode25m ? ::formatLabel(*m_matchMode25m) : QString();
}

QString Events25m::phaseLabel() const
{
    return QString::fromLatin1(kPhaseChips[int(m_phase25m)].label);
}

QColor Events25m::phaseColor() const
{
    return QColor::fromRgb(kPhaseChips[int(m_phase25m)].colour);
}

QString Events25m::stageName() const
{
    return StageType25mExtension::displayName(m_stage25m);
}

QString Events25m::stageShortLabel() const
{
    return StageType25mExtension::shortLabel(m_stage25m);
}

QColor Events25m::stageColor() const
{
    return QColor::fromRgb(StageType25mExtension::colour(m_stage25m));
}

QString Events25m::countdownText() const
{
    return PanelTexts::countdown25m(m_countdown25m);
}

QColor Events25m::countdownColor() const
{
    // The countdown has its own colours: matchComplete is blue on the phase chip but purple here.
    return QColor::fromRgb(kCountdownColours[int(m_phase25m)]);
}

QString Events25m::seriesChipText() const
{
    // Built from three values, which is why the setters of the sighting flag, the series and the
    // stage each emit seriesChipChanged.
    return PanelTexts::seriesChip25m(m_isSighting25m, m_series25m, m_stage25m);
}

QString Events25m::shotsChipText() const
{
    return PanelTexts::shotsChip25m(m_shots25m);
}

bool Events25m::startButtonVisible() const
{
    return m_phase25m == CompetitionPhase25m::idle || m_phase25m == CompetitionPhase25m::seriesComplete
           || m_phase25m == CompetitionPhase25m::stageComplete;
}

bool Events25m::startIsSighting() const
{
    // The sighting flag stays set when a sighting series ends, so the next START offers S1 unless
    // the target clears the flag. One match shot in the book also ends the offer.
    return m_series25m == 1 && !m_isSighting25m && !hasStartedMatch25m();
}

QString Events25m::startButtonText() const
{
    if (startIsSighting())
        return QStringLiteral("SIGHT");
    return QStringLiteral("S%1").arg(m_series25m);
}

bool Events25m::stopButtonVisible() const
{
    return m_phase25m == CompetitionPhase25m::red || m_phase25m == CompetitionPhase25m::green;
}

void Events25m::publishControls()
{
    const Controls now{startButtonVisible(), startButtonText(), stopButtonVisible()};
    // Callers may come here after any change that could matter: the three values are compared as a
    // whole, and an unchanged set emits nothing.
    if (now == m_controls)
        return;
    // Stored before the signal, so a slot that leads back here compares with the new values and
    // does not emit again.
    m_controls = now;
    emit controlsChanged();
}

void Events25m::setIs25mSession(bool on)
{
    // The setters share this pattern: an equal value returns silently, and a new one is stored
    // before its signal, so slots read the new value.
    if (m_is25mSession == on)
        return;
    m_is25mSession = on;
    emit is25mSessionChanged();
}

void Events25m::setPhase25m(CompetitionPhase25m phase)
{
    if (m_phase25m == phase)
        return;
    m_phase25m = phase;
    emit phase25mChanged();
    // The phase decides whether START and STOP are visible.
    publishControls();
}

void Events25m::setCountdown25m(int seconds)
{
    if (m_countdown25m == seconds)
        return;
    m_countdown25m = seconds;
    emit countdown25mChanged();
}

void Events25m::setSeries25m(int series)
{
    if (m_series25m == series)
        return;
    m_series25m = series;
    emit series25mChanged();
    emit seriesChipChanged();
    // The START text contains the series number, and SIGHT is offered at series 1 alone.
    publishControls();
}

void Events25m::setShots25m(int shots)
{
    if (m_shots25m == shots)
        return;
    m_shots25m = shots;
    // The buttons do not read this count; they depend on the shots filed in the book, whose
    // seriesChanged signal the constructor connects to publishControls().
    emit shots25mChanged();
}

void Events25m::setSighting25m(bool on)
{
    if (m_isSighting25m == on)
        return;
    m_isSighting25m = on;
    emit isSighting25mChanged();
    emit seriesChipChanged();
    // The flag can switch the START text between SIGHT and S1.
    publishControls();
}

void Events25m::setStage25m(StageType25m stage)
{
    if (m_stage25m == stage)
        return;
    m_stage25m = stage;
    emit stage25mChanged();
    // The series chip shows the stage. The buttons do not read it, so they need no update here.
    emit seriesChipChanged();
}

void Events25m::setFreeSeries25m(bool on)
{
    if (m_freeSeries25m == on)
        return;
    m_freeSeries25m = on;
    emit freeSeries25mChanged();
}

void Events25m::setCustomSeries25m(bool on)
{
    if (m_customSeries25m == on)
        return;
    m_customSeries25m = on;
    emit customSeries25mChanged();
}

void Events25m::setCustomSeriesSeconds(int seconds)
{
    if (m_customSeriesSeconds == seconds)
        return;
    m_customSeriesSeconds = seconds;
    emit customSeriesSecondsChanged();
}

void Events25m::setCustomSeriesShots(int shots)
{
    if (m_customSeriesShots == shots)
        return;
    // This reaches the view alone; applyStartDialog() is what passes the count on to the book.
    m_customSeriesShots = shots;
    emit customSeriesShotsChanged();
}

// The shot road: the drop rules, filing a shot into its series, a final's late shot, and the
// programme's moments before and after.

#include "match/shot_road.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "match/announcer.h"
#include "match/finals_shot_rules.h"
#include "match/focus_source.h"
#include "match/log_category.h"
#include "match/match_clock.h"
#include "match/match_display.h"
#include "match/match_end.h"
#include "match/series_book.h"
#include "match/series_format.h"
#include "match/target_link.h"
#include "rules/match_format.h"
#include "rules/mode_traits.h"

#include <QPointer>

#include <utility>

namespace {

const QString kTag = QStringLiteral("HomeScreen");

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

ShotRoad::ShotRoad(MatchConfig config, SeriesBook &book, MatchClock &clock, MatchEnd &end, TargetLink &link,
                   MatchDisplay &display, Announcer *announcer, QObject *parent)
    : QObject(parent),
      m_config(std::move(config)),
      m_book(book),
      m_clock(clock),
      m_end(end),
      m_link(link),
      m_display(display),
      m_announcer(announcer),
      m_focus(&FocusSource::none())
{
}

ShotRoad::~ShotRoad() = default;

void ShotRoad::setFocusSource(FocusSource *source)
{
    m_focus = source ? source : &FocusSource::none();
}

QCoro::Task<> ShotRoad::handleShot(Shot shot, ShotSource source)
{
    if (m_disposed)
        co_return;
    emit shotArrived();
    QPointer<ShotRoad> self(this);
    QString sessionId = m_sessionId;
    try {
        if (!admit(shot, source))
            co_return;
        const Shot filed = file(shot, source);
        co_await runHooks(filed, source);
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        qCWarning(lcMatch) << "[_handleShot] ERROR:" << error;
        AppLogger::log(QStringLiteral("Error handling shot: ") + error, {.tag = kTag, .level = LogLevel::error});
        if (self)
            emit message(QStringLiteral("Error recording shot"));
        AppLogger::trackSession(sessionId, QStringLiteral("SHOT_PROCESSING_ERROR"), {{QStringLiteral("error"), error}});
    }
}

void ShotRoad::handleShots(const QList<Shot> &shots, ShotSource source)
{
    if (shots.size() == 1) {
        GuardedZone::spawn(handleShot(shots.front(), source));
        return;
    }
    QPointer<ShotRoad> self(this);
    const bool outermost = !std::exchange(m_holdingPublication, true);
    for (const Shot &shot : shots) {
        // Each runs until its hooks first wait; they go on by themselves, as a single shot's do.
        GuardedZone::spawn(handleShot(shot, source));
        if (!self)
            return;
    }
    if (!outermost)
        return;
    m_holdingPublication = false;
    publishHeld();
}

void ShotRoad::dispose()
{
    m_disposed = true;
    m_autoZoomTimer.reset();
}

bool ShotRoad::inFinal() const
{
    return isFinalsMode(m_config.mode) && m_finals;
}

bool ShotRoad::finalInSighting() const
{
    return inFinal() && m_finals->inSighting();
}

bool ShotRoad::isSightingShot() const
{
    return m_clock.currentPhase() == MatchPhase::sighting || finalInSighting()
           || (m_qualification && m_qualification->inSighting());
}

bool ShotRoad::admit(const Shot &shot, const ShotSource &source)
{
    // 1-2: the programme (Rediz Id's playback and prompt), then a tool at work (the simulator
    // firing), may hold the shot back; they drop it without a line in the log.
    if (!m_programme->admitsShot(source)) {
        qCDebug(lcMatch) << "[_handleShot] BLOCKED: shot held back by the programme";
        return false;
    }
    for (const ShotGate *gate : std::as_const(m_shotGates)) {
        if (!gate->admitsShot(source)) {
            qCDebug(lcMatch) << "[_handleShot] BLOCKED: shot held back while a tool fires";
            return false;
        }
    }
    // 3: a completed match stays complete.
    if (m_clock.currentPhase() == MatchPhase::complete) {
        emit message(QStringLiteral("Shot ignored - match is already complete"));
        return false;
    }
    qCDebug(lcMatch).noquote() << QStringLiteral("[_handleShot] Processing shot: score=%1, virtual=%2, phase=%3, remaining=%4")
                                      .arg(shot.decimalScore)
                                      .arg(source.isVirtualShot)
                                      .arg(textForm(m_clock.currentPhase()))
                                      .arg(m_book.shotsRemaining());
    // 4: the STOP pause between sighting and match. A 25 m hit belongs to a series the target is
    // running and passes: the target's lights, not the match clock, time a 25 m series.
    if (m_clock.isStopBreak() && !source.sightingSeries25m) {
        emit message(QStringLiteral("Shot ignored - STOP command in effect"));
        return false;
    }
    // 5: a target model that cannot score the session's event.
    const std::optional<TargetModel> model = m_link.targetModel();
    const std::optional<EventType> event = m_book.format().event;
    if (model && event && !TargetModelExtension::supportsEvent(*model, *event)) {
        emit message(QStringLiteral("Shot ignored - device incompatible with ") + valueName(*event));
        qCDebug(lcMatch).noquote() << QStringLiteral("[HomeScreen] Shot blocked: %1 does not support %2")
                                          .arg(TargetModelExtension::displayName(*model), valueName(*event));
        return false;
    }
    // 6-7: a final's break and LOAD command. A final's own zero shots arrive after the next LOAD
    // command or during the break that follows the series; they belong to that series and pass.
    if (inFinal() && !m_finals->inSighting() && !source.finalsZeroShotSeries) {
        if (m_finals->isBreak()) {
            emit message(QStringLiteral("Shot ignored - break period active"));
            return false;
        }
        if (m_finals->isLoadCommand()) {
            emit message(QStringLiteral("Shot ignored - load command active"));
            return false;
        }
    }
    // 8: the shot limit of a match that ends on its shots, which also completes the match:
    // practice's total, and a qualification whose shots are all filed yet is still open (a
    // session stored before its last series ended it).
    if (m_book.format().refusesShotsBeyondTotal() && m_book.matchShotsFired() >= m_config.totalShots) {
        emit message(QStringLiteral("Shot ignored - maximum shot count reached (%1)").arg(m_config.totalShots));
        qCDebug(lcMatch).noquote() << QStringLiteral("%1 mode: Maximum shots (%2) already reached. Shot ignored.")
                                          .arg(modeTraits(m_config.mode).label)
                                          .arg(m_config.totalShots);
        if (m_clock.currentPhase() != MatchPhase::complete)
            emit shotLimitReached();
        return false;
    }
    return true;
}

Shot ShotRoad::file(const Shot &incoming, const ShotSource &source)
{
    if (m_book.currentSeriesIndex() < m_book.pendingSeriesIndex()) {
        qCDebug(lcMatch) << "Moving to next series:" << m_book.pendingSeriesIndex();
        m_book.moveToPendingSeries();
    }

    const bool zeroShot = source.finalsZeroShotSeries.has_value();
    const bool sighting = !zeroShot && source.sightingSeries25m.value_or(isSightingShot());
    int seriesIndex = m_book.currentSeriesIndex();
    if (zeroShot)
        seriesIndex = *source.finalsZeroShotSeries;
    else if (sighting && finalInSighting())
        seriesIndex = 0;
    // Throws for a series the session does not have: the shot is not filed.
    const Series &target = m_book.seriesAt(seriesIndex);
    const int nextShotIndex = int(sighting ? target.sightingShots.size() : target.shots.size());

    const FocusSource &focus = *m_focus;
    Shot filed;
    filed.x = incoming.x;
    filed.y = incoming.y;
    filed.score = incoming.score;
    filed.decimalScore = incoming.decimalScore;
    filed.isInnerTen = incoming.isInnerTen;
    filed.timestamp = incoming.timestamp;
    filed.time = incoming.time;
    filed.t = incoming.t;
    filed.type = sighting ? ShotType::sighting : ShotType::match;
    filed.shotIndex = nextShotIndex;
    // A target's miss and a final's unfired shot are misses: never drawn or measured as hits.
    filed.miss = incoming.miss || zeroShot;
    if (focus.isConnected()) {
        filed.focusLevel = focus.focusLevel();
        filed.eyeBlinkDetected = focus.wasBlinkWithin();
    }

    qCDebug(lcMatch).noquote() << QStringLiteral("Shot processed: x=%1, y=%2, score=%3, phase=%4, series=%5")
                                      .arg(filed.x)
                                      .arg(filed.y)
                                      .arg(filed.decimalScore)
                                      .arg(sighting ? QStringLiteral("sighting") : QStringLiteral("match"))
                                      .arg(seriesIndex);
    AppLogger::trackSession(m_sessionId, sighting ? QStringLiteral("SIGHTING_SHOT") : QStringLiteral("MATCH_SHOT"),
                            {{QStringLiteral("x"), filed.x},
                             {QStringLiteral("y"), filed.y},
                             {QStringLiteral("score"), filed.score},
                             {QStringLiteral("decimalScore"), filed.decimalScore},
                             {QStringLiteral("isInnerTen"), filed.isInnerTen},
                             {QStringLiteral("seriesIndex"), seriesIndex},
                             {QStringLiteral("shotIndex"), filed.shotIndex}});
    if (m_announcer) {
        m_announcer->announceShot(filed, m_targetType == TargetType::airRifle ? LegacyTargetType::airRifle
                                                                               : LegacyTargetType::airPistol);
    }

    Shot stored = filed;
    if (sighting) {
        m_book.addSightingShot(seriesIndex, stored);
        emit message(QStringLiteral("Sighting: ") + oneDecimal(stored.decimalScore));
    } else {
        const bool final = inFinal();
        if (final && !zeroShot && m_finals->isTimeUp()) {
            // A late shot scores zero; the session event and the spoken score above keep its value.
            stored.score = 0;
            stored.decimalScore = 0.0;
            stored.isInnerTen = false;
            stored.focusLevel.reset();
            stored.eyeBlinkDetected = false;
            emit message(QStringLiteral("Late shot - scored as zero"));
            if (m_announcer)
                m_announcer->announce(QStringLiteral("Late shot, zero"));
            qCDebug(lcMatch) << "Late shot scored as zero:" << stored.x << stored.y << "-> 0.0";
        }
        m_book.addMatchShot(seriesIndex, stored);
        emit message(QStringLiteral("Match: ") + oneDecimal(stored.decimalScore));
        if (final) {
            // The final moves its series itself; its own zero shots are not fired shots.
            if (!zeroShot)
                m_finals->shotCompleted();
        } else if (isSeriesComplete(int(m_book.series()[seriesIndex].shots.size()), m_book.shotsPerSeries())) {
            emit seriesFull();
        }
    }
    // One of several shots that arrived together: the series, the display, the zoom and the save
    // wait for the last of them.
    const bool held = m_holdingPublication;
    if (held)
        m_lastHeldShot = stored;
    else
        m_book.publishSeries();
    emit shotFiled(stored, seriesIndex);

    if (!held)
        m_display.updateShotDisplay(stored);
    if (m_clock.isPaused() && !m_programme->holdsMatchClock() && m_link.isConnected()
        && m_clock.currentPhase() != MatchPhase::complete && m_clock.currentPhase() != MatchPhase::preparation) {
        m_clock.setPaused(false);
        emit message(QStringLiteral("Timer automatically resumed - shot detected"));
    }
    if (!held)
        zoomAndSave();
    return stored;
}

void ShotRoad::publishHeld()
{
    std::optional<Shot> last = std::exchange(m_lastHeldShot, std::nullopt);
    if (!last || m_disposed)
        return;
    m_book.publishSeries();
    m_display.updateShotDisplay(*last);
    zoomAndSave();
}

void ShotRoad::zoomAndSave()
{
    QPointer<ShotRoad> self(this);
    m_autoZoomTimer = Clock::instance().singleShot(kAutoZoomDelayMs, [self] {
        if (self && !self->m_disposed)
            self->m_display.applyAutoZoom();
    });
    emit saveNeeded();
}

QCoro::Task<> ShotRoad::runHooks(Shot filed, ShotSource source)
{
    QPointer<ShotRoad> self(this);
    const bool matchShot = filed.type == ShotType::match;
    if (matchShot) {
        QCoro::Task<> hook = m_programme->matchShotFiled(filed, source.isVirtualShot);
        co_await std::move(hook);
    }
    if (!self || m_disposed)
        co_return;
    // The match ended on this shot: the programme completes now that the shot has been counted.
    if (m_end.takePendingCompletion()) {
        co_await m_end.completeProgramme(ProgrammeCompletion::afterLastShot);
        if (!self)
            co_return;
    }
    if (m_qualification && matchShot)
        m_qualification->onShotReceived(filed.decimalScore);
}

// Series and match completion: what a full series leads to in each mode, the end of a match, the
// match-complete view and the certificate.

#include "match/match_flow.h"

#include "match/announcer.h"
#include "core/app_logger.h"
#include "match/log_category.h"
#include "match/match_store.h"
#include "rules/mode_traits.h"
#include "core/guarded_zone.h"

#include <QPointer>

namespace {

const QString kTag = QStringLiteral("HomeScreen");

} // namespace

QString certificateModeLabel(MatchMode mode)
{
    return modeLabel(mode);
}

QString finalScoreText(bool decimal, double decimalTotal, double integerTotal, int totalShots)
{
    if (decimal)
        return QStringLiteral("%1/%2").arg(QString::number(decimalTotal, 'f', 1), QString::number(totalShots * 10.9, 'f', 1));
    return QStringLiteral("%1/%2").arg(qRound64(integerTotal)).arg(qint64(totalShots) * 10);
}

void MatchFlow::handleSeriesComplete()
{
    const MatchMode mode = m_config.mode;
    if (isFinalsMode(mode))
        return; // the final's controller moves the series (and tells the programme)
    m_programme->seriesCompleted(m_currentSeriesIndex);

    const ModeTraits &traits = modeTraits(mode);
    if (traits.isIssfMatch && m_format.is25mSession) {
        // The 25 m flow ends the match after its last series.
        if (m_currentSeriesIndex < m_format.totalSeriesFor25mMatch() - 1) {
            if (m_currentSeriesIndex + 1 >= m_series.size())
                appendSeries();
            setPendingSeriesIndex(m_currentSeriesIndex + 1);
        }
        return;
    }
    if (traits.isIssfMatch) {
        const int lastIndex = traits.seriesCount - 1;
        if (m_currentSeriesIndex < lastIndex)
            setPendingSeriesIndex(m_currentSeriesIndex + 1);
        else
            handleMatchComplete();
        return;
    }
    if (!traits.growsSeries)
        return;

    const int fired = matchShotsFired();
    if (fired >= m_config.totalShots) {
        AppLogger::log(QStringLiteral("%1: Reached max shots (%2)").arg(traits.maxShotsLabel).arg(m_config.totalShots),
                       {.tag = kTag});
        handleMatchComplete();
        return;
    }
    if (m_currentSeriesIndex >= m_series.size() - 1) {
        appendSeries();
        setShotsRemaining(m_config.totalShots - fired);
    }
    setPendingSeriesIndex(m_currentSeriesIndex + 1);
}

void MatchFlow::startSeriesAtNextShot(int index)
{
    if (index <= m_pendingSeriesIndex || index <= m_currentSeriesIndex)
        return;
    while (m_series.size() <= index)
        appendSeries();
    setPendingSeriesIndex(index);
}

QCoro::Task<> MatchFlow::handleMatchComplete()
{
    if (m_disposed)
        co_return;
    if (modeTraits(m_config.mode).freePractice && matchShotsFired() < m_config.totalShots)
        co_return;

    setCurrentPhase(MatchPhase::complete);
    stopTimer();
    m_saver.markChanged();
    saveSessionState();
    qCDebug(lcMatch).noquote() << QStringLiteral("[HomeScreen] _handleMatchComplete() called — currentPhase=%1, mode=%2")
                                      .arg(textForm(m_currentPhase), textForm(m_config.mode));
    AppLogger::log(QStringLiteral("Match complete"), {.tag = kTag});
    emit message(QStringLiteral("Match complete - no more shots will be counted"));
    emit matchCompleted();

    MatchStore &store = *m_services.store;
    const QString sessionId = m_sessionId;
    const double score = m_totalDecimalScore;
    QPointer<MatchFlow> self(this);

    if (!m_config.player) {
        try {
            co_await store.completeSession(sessionId, QString::fromLatin1("practice"), score);
        } catch (const std::exception &e) {
            AppLogger::log(QStringLiteral("Error completing practice session: ") + QString::fromUtf8(e.what()),
                           {.tag = kTag, .level = LogLevel::error});
        }
        if (self)
            showMatchComplete();
        co_return;
    }

    // A player's session is completed in the database without waiting for it.
    [](MatchStore &store, QString sessionId, QString playerId, double score) -> QCoro::Task<> {
        try {
            co_await store.completeSession(sessionId, playerId, score);
            qCDebug(lcMatch) << "[HomeScreen] DB completeSession done, score=" << score;
        } catch (const std::exception &e) {
            qCWarning(lcMatch) << "[HomeScreen] ERROR completing session:" << e.what();
        }
    }(store, sessionId, m_config.player->id, score);

    // The programme completes at once, or once the shot that ended the match has been counted.
    if (m_programme->matchEnded())
        armCompletionFallback();
    else
        GuardedZone::spawn(completeProgramme(ProgrammeCompletion::atMatchEnd));
    if (self)
        showMatchComplete();
}

void MatchFlow::armCompletionFallback()
{
    m_programmeCompletionPending = true;
    QPointer<MatchFlow> self(this);
    m_completionFallback = Clock::instance().singleShot(kCompletionFallbackMs, [self] {
        if (!self || self->m_disposed || !self->m_programmeCompletionPending)
            return;
        self->m_programmeCompletionPending = false;
        GuardedZone::spawn(self->completeProgramme(ProgrammeCompletion::byFallback));
    });
}

QCoro::Task<> MatchFlow::completeProgramme(ProgrammeCompletion how)
{
    try {
        QCoro::Task<> completion = m_programme->complete(how);
        co_await std::move(completion);
    } catch (const std::exception &e) {
        AppLogger::log(QStringLiteral("Error completing the programme: ") + QString::fromUtf8(e.what()),
                       {.tag = kTag, .level = LogLevel::error});
    }
}

void MatchFlow::showMatchComplete()
{
    setShowMatchCompleteView(true);
    const QString text = QStringLiteral("Match complete. Thank you for shooting.");
    if (m_services.announcer)
        GuardedZone::spawn(m_services.announcer->announce(text));
    emit message(text);

    const MatchCompleteView view = m_programme->matchCompleteView();
    if (!view.skippedLine.isEmpty())
        AppLogger::log(view.skippedLine, {.tag = kTag});
    if (!view.overlay)
        setShowMatchCompleteView(false);
    if (!view.overlay || !view.certificateTimer)
        return;
    QPointer<MatchFlow> self(this);
    m_certificateTimer = Clock::instance().singleShot(kCertificateDelayMs, [self] {
        if (self && !self->m_disposed && self->m_showMatchCompleteView)
            self->navigateToCertificate();
    });
}

void MatchFlow::navigateToCertificate()
{
    CertificateRequest request;
    request.scoreText = finalScoreText(m_showDecimalScores, m_totalDecimalScore, m_totalScore, m_config.totalShots);
    setShowMatchCompleteView(false);
    m_certificateTimer.reset();
    request.shooterName = m_config.player ? m_config.player->name : QStringLiteral("Shooter");
    if (m_config.player && m_config.player->age > 0)
        request.age = m_config.player->age;
    request.modeLabel = certificateModeLabel(m_config.mode);
    request.matchStartTime = m_matchStartTime;
    emit certificateRequested(request);
}

void MatchFlow::dismissMatchComplete()
{
    m_certificateTimer.reset();
    setShowMatchCompleteView(false);
}

// The end of a match: the store's completion, the programme's completion with its fallback, the
// match-complete overlay and the certificate.

#include "match/match_end.h"

#include "core/app_logger.h"
#include "core/guarded_zone.h"
#include "match/announcer.h"
#include "match/log_category.h"
#include "match/match_store.h"
#include "match/series_format.h"
#include "rules/mode_traits.h"

#include <QPointer>

namespace {

const QString kTag = QStringLiteral("HomeScreen");

} // namespace

QString certificateModeLabel(MatchMode mode, std::optional<EventType> event)
{
    return matchLabel(mode, event);
}

QString finalScoreText(bool decimal, double decimalTotal, double integerTotal, int totalShots)
{
    // The maximum grows with the configured shots: 30 shots give "327.0" here and "300" in the
    // integer form.
    if (decimal)
        return QStringLiteral("%1/%2").arg(QString::number(decimalTotal, 'f', 1), QString::number(totalShots * 10.9, 'f', 1));
    // The product is taken in 64 bits, so a large shot count cannot overflow an int.
    return QStringLiteral("%1/%2").arg(qRound64(integerTotal)).arg(qint64(totalShots) * 10);
}

// The store is held by reference and must outlive this object as well as the completion started
// for a player's session.
MatchEnd::MatchEnd(MatchConfig config, MatchStore &store, Announcer *announcer, std::function<FinalScore()> score,
                   QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_store(store), m_announcer(announcer), m_score(std::move(score))
{
}

QCoro::Task<> MatchEnd::complete(QString sessionId, double score)
{
    MatchStore &store = m_store;
    // The object may be destroyed while the coroutine is suspended, so the guard is tested before
    // members are used again.
    QPointer<MatchEnd> self(this);

    if (!m_config.player) {
        try {
            // Without a player the session is completed under the fixed id "practice". A failure
            // is logged and the overlay still shows.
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
        // The lambda captures nothing and takes its values as parameters: the coroutine frame
        // keeps those copies, while captures would vanish with the temporary lambda. Exceptions
        // are caught here because nobody awaits the task.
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
    // The programme's completion starts running inside the call above and could already have
    // destroyed this object.
    if (self)
        showMatchComplete();
}

bool MatchEnd::takePendingCompletion()
{
    // Reading clears the flag, so either the caller or the fallback timer gets the completion,
    // never both.
    const bool pending = m_programmeCompletionPending;
    m_programmeCompletionPending = false;
    return pending;
}

void MatchEnd::armCompletionFallback()
{
    // Set before the timer starts; whoever clears it first, the last shot's hooks or the timer
    // after 500 ms, runs the completion.
    m_programmeCompletionPending = true;
    QPointer<MatchEnd> self(this);
    m_completionFallback = Clock::instance().singleShot(kCompletionFallbackMs, [self] {
        if (!self || self->m_disposed || !self->m_programmeCompletionPending)
            return;
        self->m_programmeCompletionPending = false;
        GuardedZone::spawn(self->completeProgramme(ProgrammeCompletion::byFallback));
    });
}

QCoro::Task<> MatchEnd::completeProgramme(ProgrammeCompletion how)
{
    try {
        QCoro::Task<> completion = m_programme->complete(how);
        co_await std::move(completion);
    } catch (const std::exception &e) {
        AppLogger::log(QStringLiteral("Error completing the programme: ") + QString::fromUtf8(e.what()),
                       {.tag = kTag, .level = LogLevel::error});
    }
}

void MatchEnd::showMatchComplete()
{
    // Shown first and taken back below if the programme wants no overlay; the closing words are
    // spoken and sent either way.
    setShowMatchCompleteView(true);
    const QString text = QStringLiteral("Match complete. Thank you for shooting.");
    if (m_announcer)
        GuardedZone::spawn(m_announcer->announce(text));
    emit message(text);

    const MatchCompleteView view = m_programme->matchCompleteView();
    if (!view.skippedLine.isEmpty())
        AppLogger::log(view.skippedLine, {.tag = kTag});
    if (!view.overlay)
        setShowMatchCompleteView(false);
    if (!view.overlay || !view.certificateTimer)
        return;
    QPointer<MatchEnd> self(this);
    // After 15 seconds the certificate opens by itself, but only if the overlay is still up.
    m_certificateTimer = Clock::instance().singleShot(kCertificateDelayMs, [self] {
        if (self && !self->m_disposed && self->m_showMatchCompleteView)
            self->navigateToCertificate();
    });
}

CertificateRequest MatchEnd::certificateRequest() const
{
    // Without a score function the defaults apply: a decimal total of 0.0 and no start time.
    const FinalScore score = m_score ? m_score() : FinalScore{};
    CertificateRequest request;
    request.scoreText = finalScoreText(score.decimal, score.decimalTotal, score.total, m_config.totalShots);
    request.shooterName = m_config.player ? m_config.player->name : QStringLiteral("Shooter");
    // An age of zero or less counts as unknown, and the request keeps its default of 25.
    if (m_config.player && m_config.player->age > 0)
        request.age = m_config.player->age;
    request.modeLabel = certificateModeLabel(m_config.mode, SeriesFormat::of(m_config).event);
    request.matchStartTime = score.matchStartTime;
    return request;
}

void MatchEnd::navigateToCertificate()
{
    const CertificateRequest request = certificateRequest();
    // The overlay and timer are gone before the signal, so a receiver finds this view closed and
    // no second opening pending.
    setShowMatchCompleteView(false);
    m_certificateTimer.reset();
    emit certificateRequested(request);
}

void MatchEnd::dismissMatchComplete()
{
    m_certificateTimer.reset();
    setShowMatchCompleteView(false);
}

void MatchEnd::dispose()
{
    m_disposed = true;
    m_certificateTimer.reset();
    // A completion still waiting for the fallback is no longer run by it.
    m_completionFallback.reset();
}

void MatchEnd::setShowMatchCompleteView(bool show)
{
    if (m_showMatchCompleteView == show)
        return;
    m_showMatchCompleteView = show;
    emit showMatchCompleteViewChanged();
}

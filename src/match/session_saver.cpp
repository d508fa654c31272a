#include "match/session_saver.h"

#include "core/app_logger.h"
#include "core/timeout.h"
#include "match/match_store.h"

#include <QPointer>

namespace {

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

SessionSaver::SessionSaver(MatchStore &store, std::function<SaveSnapshot()> snapshot, QObject *parent)
    : QObject(parent), m_store(store), m_snapshot(std::move(snapshot))
{
}

void SessionSaver::markChanged()
{
    const bool wasDirty = hasUnsavedChanges();
    ++m_changes;
    if (!wasDirty)
        emit hasUnsavedChangesChanged();
}

void SessionSaver::setSavedChanges(quint64 count)
{
    if (count <= m_savedChanges)
        return;
    const bool wasDirty = hasUnsavedChanges();
    m_savedChanges = count;
    if (wasDirty != hasUnsavedChanges())
        emit hasUnsavedChangesChanged();
}

QCoro::Task<> SessionSaver::save()
{
    if (!hasUnsavedChanges())
        co_return;
    if (m_inFlight) {
        // The running save took the match as it was; this change waits for the pending one.
        m_pending = true;
        co_await nextIdle();
        co_return;
    }
    QPointer<SessionSaver> self(this);
    m_inFlight = true;
    do {
        m_pending = false;
        co_await writeOnce();
        if (!self)
            co_return;
    } while (m_pending && hasUnsavedChanges());
    m_pending = false;
    m_inFlight = false;
    emit idle();
}

QCoro::Task<bool> SessionSaver::writeOnce()
{
    QPointer<SessionSaver> self(this);
    MatchStore &store = m_store;
    const quint64 seen = m_changes;
    bool sessionWritten = false;
    QString sessionId;
    try {
        SaveSnapshot snapshot = m_snapshot();
        sessionId = snapshot.session.id;
        if (sessionId.isEmpty())
            co_return false;

        AppLogger::trackSession(sessionId, QStringLiteral("SAVE_STATE_ATTEMPT"),
                                {{QStringLiteral("phase"), textForm(snapshot.session.currentPhase)},
                                 {QStringLiteral("shotsRemaining"), snapshot.session.shotsRemaining},
                                 {QStringLiteral("seriesCount"), int(snapshot.session.series.size())},
                                 {QStringLiteral("totalScore"), int(snapshot.session.totalScore)}});

        try {
            co_await withTimeout(store.saveSession(snapshot.session), kWriteTimeoutMs,
                                 QStringLiteral("Session save timeout"));
            sessionWritten = true;
            AppLogger::trackSession(sessionId, QStringLiteral("SAVE_STATE_SUCCESS"));
            if (self)
                self->setSavedChanges(seen);
        } catch (const std::exception &e) {
            AppLogger::trackSession(sessionId, QStringLiteral("SAVE_STATE_ERROR"),
                                    {{QStringLiteral("error"), errorText(e)}});
        }

        if (snapshot.finalsState) {
            try {
                co_await withTimeout(store.saveFinalsState(sessionId, *snapshot.finalsState), kWriteTimeoutMs,
                                     QStringLiteral("Finals state save timeout"));
            } catch (const std::exception &e) {
                AppLogger::trackSession(sessionId, QStringLiteral("SAVE_FINALS_STATE_ERROR"),
                                        {{QStringLiteral("error"), errorText(e)}});
            }
        }

        try {
            if (!snapshot.metadata)
                throw std::runtime_error("The session has no resume record yet");
            co_await withTimeout(store.updateSessionMetadata(*snapshot.metadata), kWriteTimeoutMs,
                                 QStringLiteral("Metadata save timeout"));
            if (self)
                emit self->metadataSaved(*snapshot.metadata);
        } catch (const std::exception &e) {
            AppLogger::trackSession(sessionId, QStringLiteral("SAVE_METADATA_ERROR"),
                                    {{QStringLiteral("error"), errorText(e)}});
        }
    } catch (const std::exception &e) {
        AppLogger::trackSession(sessionId, QStringLiteral("SAVE_STATE_EXCEPTION"), {{QStringLiteral("error"), errorText(e)}});
    }
    if (self)
        emit self->saveFinished(sessionWritten);
    co_return sessionWritten;
}

// The focus-sample store of the headband.

#include "data/focus_store.h"

#include "data/database_worker.h"
#include "data/log_category.h"
#include "data/record_format_error.h"
#include "data/store_support.h"

#include <algorithm>
#include <cmath>

using StoreSupport::errorText;
using StoreSupport::layoutColumnsOnly;

// Keeps only a reference, so the worker must outlive the store.
FocusStore::FocusStore(DatabaseWorker &worker) : m_worker(worker) {}

// The batch is taken by value because this coroutine still needs it after it has suspended. A
// failure is logged and not passed on, so the caller can't tell a lost batch from a stored one.
QCoro::Task<> FocusStore::insertFocusSamplesBatch(QList<QVariantMap> samples)
{
    if (samples.isEmpty())
        co_return;
    try {
        // Rows are prepared before the write is handed over, so an exception raised here ends in
        // the same catch and nothing is written.
        QList<QVariantMap> rows;
        rows.reserve(samples.size());
        for (const QVariantMap &sample : samples)
            rows << layoutColumnsOnly(QStringLiteral("focus_samples"), sample);
        // One transaction spans the whole batch, which spares SQLite a commit per row. With the
        // replace rule, a sample that collides with a stored unique key takes that row's place
        // instead of failing the batch.
        auto pending = m_worker.runWrite([rows](SqliteDb &db) {
            db.transaction([&] {
                for (const QVariantMap &row : rows)
                    db.insert(QStringLiteral("focus_samples"), row, ConflictRule::replace);
            }, TransactionMode::deferred);
        });
        // Resumes when the write has ended; a failed write throws here, so the line below is
        // logged only for a finished one.
        co_await std::move(pending);
        qCInfo(lcData).noquote() << QStringLiteral("💾 Cortiva: Flushed %1 focus samples to DB").arg(samples.size());
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("❌ Cortiva: Error inserting focus samples batch: ") + errorText(e);
    }
}

QCoro::Task<QList<QVariantMap>> FocusStore::readFocusSamplesForSession(QString sessionId)
{
    // This is no coroutine: it hands back the worker's task, and its parameter is gone once it
    // returns. The lambda therefore has to hold its own copy of the id.
    return m_worker.run([=](SqliteDb &db) {
        return db.query(QStringLiteral("SELECT * FROM focus_samples WHERE session_id = ? ORDER BY timestamp ASC"), {sessionId});
    });
}

QCoro::Task<FocusSamplesBySeries> FocusStore::readFocusSamplesBySeries(QString sessionId)
{
    return m_worker.run([=](SqliteDb &db) {
        // Four columns stepped straight into the lists, no row maps: an hour is 36,000 rows. They
        // usually come in the order they were written, which is time order unless the clock stepped
        // back: a list out of order is sorted below, so SQLite need not sort them all.
        SqliteStatement rows = db.prepare(QStringLiteral(
            "SELECT series_id, timestamp, focus, blink_detected FROM focus_samples WHERE session_id = ?"));
        rows.bind(1, sessionId);
        FocusSamplesBySeries grouped;
        QByteArray lastKey;
        QList<FocusSample> *current = nullptr;
        using Kind = SqliteStatement::Kind;
        while (rows.step()) {
            // SQLite converts on reading, so a text in the time column would quietly come out as a
            // number. The stored kinds are checked for that reason, and the finite test also
            // refuses an infinite real. One bad row fails the whole read.
            const Kind time = rows.columnKind(1), focus = rows.columnKind(2);
            const double value = rows.columnDouble(2);
            if (time != Kind::integer || (focus != Kind::integer && focus != Kind::real) || !std::isfinite(value))
                throw RecordFormatError("focus sample with a time that is not an integer or a focus that is not a number");
            // Rows come in runs of one series: look the list up only when the series changes.
            const QByteArrayView key = rows.columnUtf8(0);
            // The null test matters for the first row: lastKey starts empty, so a first series
            // with an empty key would otherwise count as unchanged and append through a null
            // pointer.
            if (!current || key != lastKey) {
                // Copied because SQLite's column text lasts only until the next step.
                lastKey = key.toByteArray();
                // An insertion can move the hash's values, but the pointer is fetched anew at each
                // insertion, so it stays valid. Rows of series A, A, B, A take three lookups, and
                // the last one finds A's first list again.
                current = &grouped[QString::fromUtf8(key)];
            }
            current->append({rows.columnInt64(1), value, rows.columnInt64(3) == 1});
        }
        const auto byTime = [](const FocusSample &a, const FocusSample &b) { return a.timestamp < b.timestamp; };
        for (QList<FocusSample> &list : grouped) {
            // The check is one linear pass. The stable sort keeps samples with equal timestamps in
            // the order they were read.
            if (!std::is_sorted(list.cbegin(), list.cend(), byTime))
                std::stable_sort(list.begin(), list.end(), byTime);
        }
        return grouped;
    });
}

// The inner join leaves out sessions without samples. Two samples with focus 40 and 60, one of
// them a blink, give avg_focus 50, sample_count 2 and total_blinks 1. AVG skips a null focus,
// while COUNT(*) still counts its row.
QCoro::Task<QList<QVariantMap>> FocusStore::readFocusHistoryForPlayer(QString playerId)
{
    return m_worker.run([=](SqliteDb &db) {
        return db.query(
            QStringLiteral("SELECT f.session_id AS session_id, AVG(f.focus) AS avg_focus, COUNT(*) AS sample_count, "
                           "SUM(CASE WHEN f.blink_detected = 1 THEN 1 ELSE 0 END) AS total_blinks, "
                           "s.startTime AS startTime, s.totalScore AS totalScore, "
                           "s.totalDecimalScore AS decimalTotalScore, s.eventType AS eventType, "
                           "s.matchType AS matchType "
                           "FROM focus_samples f INNER JOIN sessions s ON f.session_id = s.id "
                           "WHERE s.playerId = ? GROUP BY f.session_id ORDER BY s.startTime ASC"),
            {playerId});
    });
}

// EXISTS gives each session once however many samples it has; a plain join would repeat it for
// every sample.
QCoro::Task<QList<QVariantMap>> FocusStore::readSessionsWithFocusData(QString playerId)
{
    return m_worker.run([=](SqliteDb &db) {
        return db.query(QStringLiteral("SELECT s.id AS id, s.startTime AS startTime, s.totalScore AS totalScore, "
                                       "s.totalDecimalScore AS decimalTotalScore, s.eventType AS eventType, "
                                       "s.matchType AS matchType FROM sessions s "
                                       "WHERE s.playerId = ? AND EXISTS "
                                       "(SELECT 1 FROM focus_samples f WHERE f.session_id = s.id) "
                                       "ORDER BY s.startTime ASC"),
                        {playerId});
    });
}

QCoro::Task<QList<QVariantMap>> FocusStore::getFocusSamplesForSession(QString sessionId)
{
    try {
        // The await has to stand inside the try: returning the task unawaited would leave this
        // function before the read could fail, and the catch would miss it.
        co_return co_await readFocusSamplesForSession(std::move(sessionId));
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("❌ Cortiva: Error querying focus samples for session: ") + errorText(e);
        co_return {};
    }
}

QCoro::Task<QList<QVariantMap>> FocusStore::getFocusHistoryForPlayer(QString playerId)
{
    try {
        co_return co_await readFocusHistoryForPlayer(std::move(playerId));
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("❌ Cortiva: Error getting focus history: ") + errorText(e);
        // To the caller this looks the same as a player without history.
        co_return {};
    }
}

QCoro::Task<QList<QVariantMap>> FocusStore::getSessionsWithFocusData(QString playerId)
{
    try {
        co_return co_await readSessionsWithFocusData(std::move(playerId));
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("❌ Cortiva: Error getting sessions with focus data: ") + errorText(e);
        co_return {};
    }
}

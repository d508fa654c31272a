// Session queries, completion and deletion: stored sessions read back into records with their
// series and shots, per player and per mode; a finished session closed and added to the player's
// totals; sessions deleted with every row tied to them.

#include "data/database_helper.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "data/database_schema.h"
#include "data/log_category.h"
#include "data/map_values.h"
#include "data/store_support.h"

#include <QUuid>

#include <cmath>

using StoreSupport::errorText;
using StoreSupport::nowText;

namespace {

const QString kLogTag = QStringLiteral("DatabaseHelper");

void developerLog(const QString &line)
{
    AppLogger::logError(line, kLogTag);
}

double requireReal(const QVariant &value, const char *what)
{
    if (value.typeId() != QMetaType::Double)
        throw RecordFormatError(std::string(what) + " is not a real number");
    return value.toDouble();
}

qint64 requireInteger(const QVariant &value, const char *what)
{
    if (!mapvalues::isInteger(value))
        throw RecordFormatError(std::string(what) + " is not an integer");
    return value.toLongLong();
}

qint64 anyNumberCut(const QVariant &value, const char *what)
{
    if (!mapvalues::isNumber(value))
        throw RecordFormatError(std::string(what) + " is not a number");
    return mapvalues::isInteger(value) ? value.toLongLong() : static_cast<qint64>(std::trunc(value.toDouble()));
}

bool isIntegerText(const QString &text, qint64 *out)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (ok && out)
        *out = value;
    return ok;
}

// Shot time as the full reader takes it: integer ms, ISO-8601 text, integer text, else now.
QDateTime tolerantShotTime(const QVariant &value)
{
    if (mapvalues::isInteger(value))
        return QDateTime::fromMSecsSinceEpoch(value.toLongLong());
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (const auto parsed = parseIsoLocal(text))
            return *parsed;
        qint64 ms = 0;
        if (isIntegerText(text, &ms))
            return QDateTime::fromMSecsSinceEpoch(ms);
        qCInfo(lcData).noquote() << QStringLiteral("Could not parse timestamp: %1, using current time").arg(text);
        return Clock::instance().now();
    }
    if (!value.isNull())
        qCInfo(lcData).noquote() << QStringLiteral("Invalid timestamp type (%1): %2, using current time")
                                        .arg(QString::fromUtf8(value.metaType().name()), value.toString());
    return Clock::instance().now();
}

// Shot time as the per-mode reader takes it: integer ms, integer text, other text or NULL the epoch.
QDateTime strictShotTime(const QVariant &value)
{
    if (mapvalues::isInteger(value))
        return QDateTime::fromMSecsSinceEpoch(value.toLongLong());
    if (value.isNull())
        return QDateTime::fromMSecsSinceEpoch(0);
    if (value.typeId() == QMetaType::QString) {
        qint64 ms = 0;
        return QDateTime::fromMSecsSinceEpoch(isIntegerText(value.toString(), &ms) ? ms : 0);
    }
    throw RecordFormatError("timestamp is neither an integer nor a text");
}

Shot shotFromRow(const SqlRow &row, ShotType type, bool strict)
{
    Shot shot;
    shot.x = requireReal(row.value(QStringLiteral("x")), "x");
    shot.y = requireReal(row.value(QStringLiteral("y")), "y");
    shot.decimalScore = requireReal(row.value(QStringLiteral("decimalScore")), "decimalScore");
    if (strict) {
        shot.score = static_cast<int>(requireInteger(row.value(QStringLiteral("score")), "score"));
        shot.shotIndex = static_cast<int>(requireInteger(row.value(QStringLiteral("shotIndex")), "shotIndex"));
        shot.timestamp = strictShotTime(row.value(QStringLiteral("timestamp")));
    } else {
        shot.score = static_cast<int>(anyNumberCut(row.value(QStringLiteral("score")), "score"));
        shot.shotIndex = static_cast<int>(anyNumberCut(row.value(QStringLiteral("shotIndex")), "shotIndex"));
        shot.timestamp = tolerantShotTime(row.value(QStringLiteral("timestamp")));
    }
    shot.isInnerTen = mapvalues::isOne(row.value(QStringLiteral("isInnerTen")));
    const QVariant focus = row.value(QStringLiteral("focus_level"));
    if (!focus.isNull())
        shot.focusLevel = requireReal(focus, "focus_level");
    shot.eyeBlinkDetected = mapvalues::isOne(row.value(QStringLiteral("eye_blink_detected")));
    shot.type = type;
    return shot;
}

std::optional<QDateTime> optionalTime(const QVariant &value, const char *what)
{
    if (value.isNull())
        return std::nullopt;
    const auto parsed = parseIsoLocal(value.toString());
    if (!parsed)
        throw RecordFormatError(std::string(what) + " is not an ISO-8601 time");
    return parsed;
}

QList<SqlRow> shotRows(SqliteDb &db, const char *table, const QString &seriesId)
{
    return db.query(QStringLiteral("SELECT * FROM %1 WHERE seriesId = ? ORDER BY shotIndex ASC").arg(QLatin1String(table)),
                    {seriesId});
}

} // namespace

void DatabaseHelper::ensureSightingShotsOnWorker(SqliteDb &db)
{
    // Checked once per reading call rather than once per session: a player's whole history is
    // read in one call.
    try {
        if (!db.tableExists(QStringLiteral("sighting_shots")))
            db.exec(DatabaseSchema::createTableSql(*DatabaseSchema::table(QStringLiteral("sighting_shots")), true));
        qCInfo(lcData).noquote() << QStringLiteral("Ensured sighting_shots table exists before retrieving series");
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error ensuring sighting_shots table exists: ") + errorText(e);
    }
}

QList<Series> DatabaseHelper::getSeriesForSessionOnWorker(SqliteDb &db, const QString &sessionId)
{
    QList<Series> result;
    qCInfo(lcData).noquote() << QStringLiteral("\n=== Retrieving series for session: %1 ===").arg(sessionId);
    try {
        const auto seriesRows =
            db.query(QStringLiteral("SELECT * FROM series WHERE sessionId = ? ORDER BY seriesIndex ASC"), {sessionId});
        qCInfo(lcData).noquote() << QStringLiteral("Found %1 series for session %2").arg(seriesRows.size()).arg(sessionId);
        for (const SqlRow &row : seriesRows) {
            const QVariant idValue = row.value(QStringLiteral("id"));
            const QString id = idValue.toString();
            // Set once the id and index are read: a series that fails after that is kept empty.
            std::optional<int> readIndex;
            try {
                if (idValue.typeId() != QMetaType::QString)
                    throw RecordFormatError("series id is not a text");
                const int index = static_cast<int>(anyNumberCut(row.value(QStringLiteral("seriesIndex")), "seriesIndex"));
                readIndex = index;
                qCInfo(lcData).noquote() << QStringLiteral("Processing series: %1 (index: %2)").arg(id).arg(index);

                QList<SqlRow> matchRows, sightingRows;
                try {
                    matchRows = shotRows(db, "shots", id);
                } catch (const std::exception &e) {
                    qCInfo(lcData).noquote() << QStringLiteral("Error retrieving match shots for series %1: %2").arg(id, errorText(e));
                }
                try {
                    sightingRows = shotRows(db, "sighting_shots", id);
                } catch (const std::exception &e) {
                    qCInfo(lcData).noquote() << QStringLiteral("Error retrieving sighting shots for series %1: %2").arg(id, errorText(e));
                }

                QList<Shot> shots, sightingShots;
                shots.reserve(matchRows.size());
                for (const SqlRow &shotRow : std::as_const(matchRows)) {
                    try {
                        shots << shotFromRow(shotRow, ShotType::match, false);
                    } catch (const std::exception &e) {
                        qCInfo(lcData).noquote() << QStringLiteral("Error processing match shot: ") + errorText(e);
                        qCInfo(lcData).noquote() << QStringLiteral("Problematic shot data: ") + StoreSupport::rowText(shotRow);
                    }
                }
                for (const SqlRow &shotRow : std::as_const(sightingRows)) {
                    try {
                        sightingShots << shotFromRow(shotRow, ShotType::sighting, false);
                    } catch (const std::exception &e) {
                        qCInfo(lcData).noquote() << QStringLiteral("Error processing sighting shot: ") + errorText(e);
                    }
                }
                const int totalScore = static_cast<int>(anyNumberCut(row.value(QStringLiteral("totalScore")), "totalScore"));
                const QVariant decimal = row.value(QStringLiteral("decimalTotalScore"));
                if (!mapvalues::isNumber(decimal))
                    throw RecordFormatError("decimalTotalScore is not a number");
                const auto start = optionalTime(row.value(QStringLiteral("startTime")), "startTime");
                const auto end = optionalTime(row.value(QStringLiteral("endTime")), "endTime");
                qCInfo(lcData).noquote() << QStringLiteral("Series %1: found %2 match shots and %3 sighting shots")
                                                .arg(id).arg(shots.size()).arg(sightingShots.size());
                result.append(Series(index, id, sessionId, shots, sightingShots, totalScore, decimal.toDouble(), start, end));
            } catch (const std::exception &e) {
                qCInfo(lcData).noquote() << QStringLiteral("Error processing series %1: %2").arg(id, errorText(e));
                if (readIndex) {
                    result.append(Series(*readIndex, id, sessionId));
                    qCInfo(lcData).noquote() << QStringLiteral("Added fallback empty series %1 to result list after error").arg(id);
                } else {
                    qCInfo(lcData).noquote() << QStringLiteral("Failed to add fallback series: ") + errorText(e);
                }
            }
        }
        if (result.isEmpty() && !seriesRows.isEmpty()) {
            qCInfo(lcData).noquote() << QStringLiteral("WARNING: No valid series were processed. Creating default series.");
            for (qsizetype i = 0; i < seriesRows.size(); ++i)
                result.append(Series(static_cast<int>(i), QUuid::createUuid().toString(QUuid::WithoutBraces), sessionId));
        }
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error retrieving series data: ") + errorText(e);
    }
    qCInfo(lcData).noquote() << QStringLiteral("Returning %1 series for session %2 with shot counts:").arg(result.size()).arg(sessionId);
    for (const Series &series : std::as_const(result))
        qCInfo(lcData).noquote() << QStringLiteral("Series %1: %2 match shots, %3 sighting shots")
                                        .arg(series.seriesIndex).arg(series.shots.size()).arg(series.sightingShots.size());
    qCInfo(lcData).noquote() << QStringLiteral("=== End retrieving series ===\n");
    return result;
}

QCoro::Task<std::optional<Session>> DatabaseHelper::getSessionById(QString sessionId)
{
    try {
        co_await ensureDatabaseReady();
        auto pending = run([sessionId](SqliteDb &db) -> std::optional<Session> {
            const auto rows = db.query(QStringLiteral("SELECT * FROM sessions WHERE id = ?"), {sessionId});
            if (rows.isEmpty())
                return std::nullopt;
            ensureSightingShotsOnWorker(db);
            return Session::fromMap(rows.first(), getSeriesForSessionOnWorker(db, sessionId));
        });
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        developerLog(QStringLiteral("Error getting session by ID: ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<QList<Session>> DatabaseHelper::getAllPlayerSessions(QString playerId)
{
    try {
        auto pending = run([playerId](SqliteDb &db) {
            QList<Session> sessions;
            ensureSightingShotsOnWorker(db);
            const auto rows = db.query(QStringLiteral("SELECT * FROM sessions WHERE playerId = ? ORDER BY startTime DESC"), {playerId});
            for (const SqlRow &row : rows) {
                // One unreadable row costs only that session, never the player's whole history.
                try {
                    sessions.append(Session::fromMap(row, getSeriesForSessionOnWorker(db, row.value(QStringLiteral("id")).toString())));
                } catch (const std::exception &e) {
                    developerLog(QStringLiteral("Skipping unreadable session %1 of player %2: %3")
                                     .arg(row.value(QStringLiteral("id")).toString(), playerId, errorText(e)));
                }
            }
            return sessions;
        });
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        developerLog(QStringLiteral("Error getting player sessions: ") + errorText(e));
        co_return {};
    }
}

QCoro::Task<QList<Session>> DatabaseHelper::getAllSessionsByMatchType(QString playerId, MatchMode mode)
{
    const QString modeText = storedForm(mode);
    try {
        co_await ensureDatabaseReady();
        qCInfo(lcData).noquote() << QStringLiteral("Getting all sessions for player %1 with match type %2").arg(playerId, modeText);
        auto pending = run([](SqliteDb &db) { return db.tableExists(QStringLiteral("sessions")); });
        const bool hasTable = co_await std::move(pending);
        if (!hasTable) {
            qCInfo(lcData).noquote() << QStringLiteral("Sessions table does not exist yet");
            co_return {};
        }
        auto result = std::make_shared<QList<Session>>();
        auto pending2 = safeTransaction(
            [=](SqliteDb &db) {
                const auto rows = db.query(
                    QStringLiteral("SELECT * FROM sessions WHERE playerId = ? AND matchType = ? ORDER BY startTime DESC"),
                    {playerId, modeText});
                qCInfo(lcData).noquote() << QStringLiteral("Found %1 sessions for player %2 with match type %3").arg(rows.size()).arg(playerId, modeText);
                for (const SqlRow &row : rows) {
                    const QString id = row.value(QStringLiteral("id")).toString();
                    try {
                        qCInfo(lcData).noquote() << QStringLiteral("Loading series data for session ") + id;
                        const auto seriesRows =
                            db.query(QStringLiteral("SELECT * FROM series WHERE sessionId = ? ORDER BY seriesIndex ASC"), {id});
                        qCInfo(lcData).noquote() << QStringLiteral("Found %1 series for session %2").arg(seriesRows.size()).arg(id);
                        QList<Series> series;
                        for (const SqlRow &seriesRow : seriesRows) {
                            const QString seriesId = seriesRow.value(QStringLiteral("id")).toString();
                            QList<Shot> shots, sightingShots;
                            for (const SqlRow &shotRow : shotRows(db, "shots", seriesId))
                                shots << shotFromRow(shotRow, ShotType::match, true);
                            for (const SqlRow &shotRow : shotRows(db, "sighting_shots", seriesId))
                                sightingShots << shotFromRow(shotRow, ShotType::sighting, true);
                            series.append(Series(static_cast<int>(requireInteger(seriesRow.value(QStringLiteral("seriesIndex")), "seriesIndex")),
                                                 seriesId, id, shots, sightingShots,
                                                 static_cast<int>(requireInteger(seriesRow.value(QStringLiteral("totalScore")), "totalScore")),
                                                 requireReal(seriesRow.value(QStringLiteral("decimalTotalScore")), "decimalTotalScore")));
                        }
                        result->append(Session::fromMap(row, series));
                    } catch (const std::exception &e) {
                        qCInfo(lcData).noquote() << QStringLiteral("Error loading session: ") + errorText(e);
                    }
                }
            },
            QStringLiteral("load_sessions_") + playerId);
        co_await std::move(pending2);
        co_return *result;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error getting sessions: ") + errorText(e);
        co_return {};
    }
}

QCoro::Task<> DatabaseHelper::completeSession(QString sessionId, QString playerId, double score)
{
    qCInfo(lcData).noquote() << QStringLiteral("\n=== Completing Session ===");
    qCInfo(lcData).noquote() << QStringLiteral("Session ID: ") + sessionId;
    qCInfo(lcData).noquote() << QStringLiteral("Player ID: ") + playerId;
    qCInfo(lcData).noquote() << QStringLiteral("Session Score: ") + realText(score);
    try {
        // One transaction: the session is closed and the totals are added together or not at all.
        // The totals change only when this call moves the session from in progress to complete, so
        // a repeated completion never counts the same session twice.
        auto pending = run([=](SqliteDb &db) {
            db.transaction(
                [&] {
                    const QVariant before = db.scalar(QStringLiteral("SELECT status FROM sessions WHERE id = ?"), {sessionId});
                    db.execute(QStringLiteral("UPDATE sessions SET status = 'complete', lastUpdated = ? WHERE id = ?"),
                               {nowText(), sessionId});
                    if (playerId == QLatin1String(kPracticePlayerId)) {
                        qCInfo(lcData).noquote() << QStringLiteral("Practice session - not updating player stats");
                        return;
                    }
                    if (before.isNull() || before.toString() == QLatin1String("complete")) {
                        qCInfo(lcData).noquote() << (before.isNull() ? QStringLiteral("Session not found: ") + sessionId
                                                                     : QStringLiteral("Session already complete - not updating player stats"));
                        return;
                    }
                    const auto players = db.query(
                        QStringLiteral("SELECT bestScore, averageScore, totalSessions, totalTrainingTime FROM players WHERE id = ?"),
                        {playerId});
                    if (players.isEmpty()) {
                        qCInfo(lcData).noquote() << QStringLiteral("Player not found: ") + playerId;
                        return;
                    }
                    const SqlRow &player = players.first();
                    const double oldBest = player.value(QStringLiteral("bestScore")).toDouble();
                    const double oldAverage = player.value(QStringLiteral("averageScore")).toDouble();
                    const qint64 oldSessions = player.value(QStringLiteral("totalSessions")).toLongLong();
                    const qint64 oldMinutes = player.value(QStringLiteral("totalTrainingTime")).toLongLong();
                    const qint64 duration = db.scalar(QStringLiteral("SELECT duration FROM sessions WHERE id = ?"), {sessionId}).toLongLong();

                    const qint64 newSessions = oldSessions + 1;
                    const double newBest = score > oldBest ? score : oldBest;
                    const double newAverage = (static_cast<double>(oldSessions) * oldAverage + score) / static_cast<double>(newSessions);
                    const qint64 newMinutes = oldMinutes + duration / 60;
                    const QString now = nowText();
                    db.execute(QStringLiteral("UPDATE players SET totalSessions = ?, bestScore = ?, averageScore = ?, "
                                              "totalTrainingTime = ?, lastActive = ?, updatedAt = ? WHERE id = ?"),
                               {newSessions, newBest, newAverage, newMinutes, now, now, playerId});
                    qCInfo(lcData).noquote() << QStringLiteral("Player stats updated:");
                    qCInfo(lcData).noquote() << QStringLiteral("- Total Sessions: %1 → %2").arg(oldSessions).arg(newSessions);
                    qCInfo(lcData).noquote() << QStringLiteral("- Best Score: %1 → %2").arg(realText(oldBest), realText(newBest));
                    qCInfo(lcData).noquote() << QStringLiteral("- Average Score: %1 → %2").arg(realText(oldAverage), realText(newAverage));
                    qCInfo(lcData).noquote() << QStringLiteral("- Training Time: %1 → %2 minutes").arg(oldMinutes).arg(newMinutes);
                    qCInfo(lcData).noquote() << QStringLiteral("=== Session Completion Successful ===\n");
                },
                TransactionMode::immediate);
        });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error completing session: ") + errorText(e);
    }
}

void DatabaseHelper::deleteSessionRowsOnWorker(SqliteDb &db, const QString &sessionId)
{
    const QString ofSeries = QStringLiteral("seriesId IN (SELECT id FROM series WHERE sessionId = ?)");
    db.execute(QStringLiteral("DELETE FROM shots WHERE ") + ofSeries, {sessionId});
    db.execute(QStringLiteral("DELETE FROM sighting_shots WHERE ") + ofSeries, {sessionId});
    if (db.tableExists(QStringLiteral("undo_records"))) {
        db.execute(QStringLiteral("DELETE FROM undo_records WHERE series_id IN (SELECT id FROM series WHERE sessionId = ?) "
                                  "OR session_id = ?"),
                   {sessionId, sessionId});
    }
    db.execute(QStringLiteral("DELETE FROM series WHERE sessionId = ?"), {sessionId});
    db.execute(QStringLiteral("DELETE FROM session_metadata WHERE sessionId = ?"), {sessionId});
    for (const char *table : {"tx_trainer_sessions", "tx_spread_sessions", "catch_me_sessions"})
        db.execute(QStringLiteral("DELETE FROM %1 WHERE sessionId = ?").arg(QLatin1String(table)), {sessionId});
    for (const char *table : {"shot_timeline_analysis", "session_continuous_timeline"})
        db.execute(QStringLiteral("DELETE FROM %1 WHERE session_id = ?").arg(QLatin1String(table)), {sessionId});
    db.execute(QStringLiteral("DELETE FROM sessions WHERE id = ?"), {sessionId});
}

QCoro::Task<> DatabaseHelper::deleteSession(QString sessionId)
{
    try {
        auto pending = run([sessionId](SqliteDb &db) {
            db.transaction([&] { deleteSessionRowsOnWorker(db, sessionId); }, TransactionMode::immediate);
        });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        developerLog(QStringLiteral("Error deleting session: ") + errorText(e));
        throw;
    }
}

QCoro::Task<int> DatabaseHelper::deleteUnfiredSessions(QString playerId)
{
    try {
        auto pending = getAllPlayerSessions(playerId);
        const QList<Session> sessions = co_await std::move(pending);
        int count = 0;
        for (const Session &session : sessions) {
            if (session.totalShotsFired() != 0)
                continue;
            const QString id = session.id;
            auto pending2 = run([id](SqliteDb &db) {
                db.transaction([&] { deleteSessionRowsOnWorker(db, id); }, TransactionMode::immediate);
            });
            co_await std::move(pending2);
            ++count;
        }
        if (count > 0)
            qCInfo(lcData).noquote() << QStringLiteral("🧹 Analysis: Deleted %1 unfired sessions for player %2").arg(count).arg(playerId);
        co_return count;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("❌ Analysis: Error deleting unfired sessions: ") + errorText(e);
        co_return 0;
    }
}

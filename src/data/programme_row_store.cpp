// The programmes' rows as maps of column name to value. Column names come only from the database
// layout, never from the map keys themselves (StoreSupport::layoutColumnsOnly).

#include "data/programme_row_store.h"

#include "data/database_worker.h"
#include "data/log_category.h"
#include "data/store_support.h"

using StoreSupport::errorText;
using StoreSupport::layoutColumnsOnly;

const ProgrammeTables ProgrammeTables::txTrainer{"TX Trainer", "tx_trainer_progress", "tx_trainer_sessions"};
const ProgrammeTables ProgrammeTables::txSpread{"TX Spread", "tx_spread_progress", "tx_spread_sessions"};
const ProgrammeTables ProgrammeTables::catchMe{"Rediz Id", "catch_me_progress", "catch_me_sessions"};

namespace {

QString str(const char *text)
{
    return QString::fromUtf8(text);
}

// `line` with the programme's name in place of %1.
QString lineFor(const ProgrammeTables &programme, const char *line)
{
    return QString::fromUtf8(line).arg(str(programme.name));
}

} // namespace

ProgrammeRowStore::ProgrammeRowStore(DatabaseWorker &worker) : m_worker(worker) {}

QCoro::Task<std::optional<QVariantMap>> ProgrammeRowStore::firstRow(QString sql, QVariantList args)
{
    auto pending = m_worker.run([=](SqliteDb &db) { return db.query(sql, args); });
    const auto rows = co_await std::move(pending);
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

QCoro::Task<std::optional<QVariantMap>> ProgrammeRowStore::getProgress(const ProgrammeTables &programme,
                                                                        QString playerId, QString eventType)
{
    const QString errorLine = lineFor(programme, "Error getting %1 progress: ");
    try {
        auto pending = firstRow(QStringLiteral("SELECT * FROM %1 WHERE playerId = ? AND eventType = ? LIMIT 1")
                                    .arg(SqliteDb::quoteIdentifier(str(programme.progress))),
                                {playerId, eventType});
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << errorLine + errorText(e);
        throw;
    }
}

QCoro::Task<> ProgrammeRowStore::insertRow(QString table, QVariantMap row, QString errorLine)
{
    try {
        const QVariantMap values = layoutColumnsOnly(table, row);
        auto pending = m_worker.runWrite([=](SqliteDb &db) { db.insert(table, values, ConflictRule::replace); });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << errorLine + errorText(e);
        throw;
    }
}

QCoro::Task<> ProgrammeRowStore::insertProgress(const ProgrammeTables &programme, QVariantMap row)
{
    return insertRow(str(programme.progress), row, lineFor(programme, "Error inserting %1 progress: "));
}

QCoro::Task<bool> ProgrammeRowStore::createProgress(const ProgrammeTables &programme, QVariantMap row)
{
    const QString table = str(programme.progress);
    const QString errorLine = lineFor(programme, "Error creating %1 progress: ");
    try {
        const QVariantMap values = layoutColumnsOnly(table, row);
        auto pending = m_worker.runWrite([=](SqliteDb &db) { return db.insert(table, values, ConflictRule::ignore); });
        const qint64 rowId = co_await std::move(pending);
        co_return rowId != 0;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << errorLine + errorText(e);
        throw;
    }
}

QCoro::Task<std::optional<QVariantMap>> ProgrammeRowStore::getAttempt(const ProgrammeTables &programme, QString id)
{
    const QString errorLine = lineFor(programme, "Error getting %1 session: ");
    try {
        auto pending = firstRow(QStringLiteral("SELECT * FROM %1 WHERE id = ? LIMIT 1")
                                    .arg(SqliteDb::quoteIdentifier(str(programme.attempts))),
                                {id});
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << errorLine + errorText(e);
        throw;
    }
}

QCoro::Task<> ProgrammeRowStore::insertAttempt(const ProgrammeTables &programme, QVariantMap row)
{
    return insertRow(str(programme.attempts), row, lineFor(programme, "Error inserting %1 session: "));
}

QCoro::Task<> ProgrammeRowStore::updateAttempt(const ProgrammeTables &programme, QVariantMap row)
{
    const QString table = str(programme.attempts);
    const QString errorLine = lineFor(programme, "Error updating %1 session: ");
    try {
        const QVariantMap values = layoutColumnsOnly(table, row);
        const QVariant id = row.value(QStringLiteral("id"));
        auto pending = m_worker.runWrite([=](SqliteDb &db) { db.update(table, values, QStringLiteral("id = ?"), {id}); });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << errorLine + errorText(e);
        throw;
    }
}

QCoro::Task<> ProgrammeRowStore::updateProgress(const ProgrammeTables &programme, QVariantMap row)
{
    // Everything taken from `programme` before the first suspension.
    const QString table = str(programme.progress);
    const QString name = str(programme.name);
    const bool trainer = &programme == &ProgrammeTables::txTrainer;
    const QString errorLine = lineFor(programme, "Error updating %1 progress: ");
    try {
        const QVariantMap values = layoutColumnsOnly(table, row);
        const QVariant playerId = row.value(QStringLiteral("playerId"));
        const QVariant eventType = row.value(QStringLiteral("eventType"));
        auto pending = m_worker.runWrite([=](SqliteDb &db) {
            return db.update(table, values, QStringLiteral("playerId = ? AND eventType = ?"), {playerId, eventType});
        });
        const int changed = co_await std::move(pending);
        if (changed > 0) {
            if (trainer)
                qCInfo(lcData).noquote() << QStringLiteral("✅ Updated %1 row(s) in tx_trainer_progress").arg(changed);
            co_return;
        }
        if (trainer) {
            qCInfo(lcData).noquote() << QStringLiteral("❌❌❌ UPDATE FAILED - No matching row found! ❌❌❌");
            qCInfo(lcData).noquote() << QStringLiteral("   WHERE playerId = ") + playerId.toString();
            qCInfo(lcData).noquote() << QStringLiteral("   WHERE eventType = ") + eventType.toString();
            qCInfo(lcData).noquote() << QStringLiteral("   This means progression is NOT being saved!");
        } else {
            qCInfo(lcData).noquote() << QStringLiteral("%1 progress UPDATE returned 0 rows - inserting instead").arg(name);
        }
        auto pending2 = m_worker.run([=](SqliteDb &db) {
            return db.query(QStringLiteral("SELECT id FROM %1 WHERE playerId = ? AND eventType = ?")
                                .arg(SqliteDb::quoteIdentifier(table)),
                            {playerId, eventType});
        });
        const auto existing = co_await std::move(pending2);
        if (!existing.isEmpty()) {
            throw DatabaseException(
                QStringLiteral("Failed to update %1 progress - UPDATE returned 0 rows but row exists!").arg(name));
        }
        if (trainer) {
            qCInfo(lcData).noquote() << QStringLiteral("🔴 ROOT CAUSE: Progress row does not exist for this player/event!");
            qCInfo(lcData).noquote() << QStringLiteral("   Creating new progress row...");
        }
        auto pending3 = m_worker.runWrite([=](SqliteDb &db) { db.insert(table, values, ConflictRule::none); });
        co_await std::move(pending3);
        qCInfo(lcData).noquote() << (trainer ? QStringLiteral("✅ Created new progress row")
                                             : QStringLiteral("Created new %1 progress row").arg(name));
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << errorLine + errorText(e);
        throw;
    }
}

QCoro::Task<std::optional<QVariantMap>> ProgrammeRowStore::getUnfinishedTXTrainerAttempt(QString playerId, QString eventType)
{
    try {
        auto pending = firstRow(QStringLiteral("SELECT * FROM tx_trainer_sessions WHERE playerId = ? AND eventType = ? "
                                               "AND isSuccess = 0 AND totalShots < 60 ORDER BY startTime DESC LIMIT 1"),
                                {playerId, eventType});
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error getting unfinished TX Trainer session: ") + errorText(e);
        co_return std::nullopt;
    }
}

QCoro::Task<> ProgrammeRowStore::insertCertificate(QVariantMap row)
{
    auto pending = insertRow(QStringLiteral("tx_trainer_certificates"), row,
                                QStringLiteral("❌ Error inserting TX Trainer certificate: "));
    co_await std::move(pending);
    qCInfo(lcData).noquote() << QStringLiteral("✅ Inserted TX Trainer certificate: ") + row.value(QStringLiteral("id")).toString();
}

QCoro::Task<QList<QVariantMap>> ProgrammeRowStore::getCertificates(QString playerId, QString eventType)
{
    try {
        auto pending = m_worker.run([=](SqliteDb &db) {
            return db.query(QStringLiteral("SELECT * FROM tx_trainer_certificates WHERE playerId = ? AND eventType = ? "
                                           "ORDER BY achievementDate DESC"),
                            {playerId, eventType});
        });
        const auto rows = co_await std::move(pending);
        qCInfo(lcData).noquote() << QStringLiteral("📜 Retrieved %1 certificates for player %2, event %3").arg(rows.size()).arg(playerId, eventType);
        co_return rows;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("❌ Error getting TX Trainer certificates: ") + errorText(e);
        co_return {};
    }
}

// The programme store: progress, attempts and certificates of the three staged programmes. Rows
// travel as maps of column name to value; the programmes
// build and read them. Column names come only from the database layout, never from the map keys
// themselves (StoreSupport::layoutColumnsOnly).

#include "data/programme_store.h"

#include "data/database_worker.h"
#include "data/log_category.h"
#include "data/store_support.h"

using StoreSupport::errorText;
using StoreSupport::layoutColumnsOnly;

// What differs between the three programmes' progress and attempt rows.
struct ProgrammeTables
{
    const char *name; // as the log lines call the programme
    const char *progress;
    const char *attempts;
};

namespace {

constexpr ProgrammeTables kTXTrainer{"TX Trainer", "tx_trainer_progress", "tx_trainer_sessions"};
constexpr ProgrammeTables kTXSpread{"TX Spread", "tx_spread_progress", "tx_spread_sessions"};
constexpr ProgrammeTables kCatchMe{"Rediz Id", "catch_me_progress", "catch_me_sessions"};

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

ProgrammeStore::ProgrammeStore(DatabaseWorker &worker) : m_worker(worker) {}

QCoro::Task<std::optional<QVariantMap>> ProgrammeStore::getProgressRow(QString table, QString playerId,
                                                                         QString eventType, QString errorLine)
{
    try {
        auto pending = m_worker.run([=](SqliteDb &db) {
            return db.query(QStringLiteral("SELECT * FROM %1 WHERE playerId = ? AND eventType = ? LIMIT 1")
                                .arg(SqliteDb::quoteIdentifier(table)),
                            {playerId, eventType});
        });
        const auto rows = co_await std::move(pending);
        if (rows.isEmpty())
            co_return std::nullopt;
        co_return rows.first();
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << errorLine + errorText(e);
        co_return std::nullopt;
    }
}

QCoro::Task<> ProgrammeStore::insertProgrammeRow(QString table, QVariantMap row, QString errorLine)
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

QCoro::Task<> ProgrammeStore::updateProgrammeRowById(QString table, QVariantMap row, QString errorLine)
{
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

QCoro::Task<std::optional<QVariantMap>> ProgrammeStore::getProgress(const ProgrammeTables &programme, QString playerId,
                                                                      QString eventType)
{
    return getProgressRow(str(programme.progress), playerId, eventType, lineFor(programme, "Error getting %1 progress: "));
}

QCoro::Task<> ProgrammeStore::insertProgress(const ProgrammeTables &programme, QVariantMap row)
{
    return insertProgrammeRow(str(programme.progress), row, lineFor(programme, "Error inserting %1 progress: "));
}

QCoro::Task<> ProgrammeStore::insertAttempt(const ProgrammeTables &programme, QVariantMap row)
{
    return insertProgrammeRow(str(programme.attempts), row, lineFor(programme, "Error inserting %1 session: "));
}

QCoro::Task<> ProgrammeStore::updateAttempt(const ProgrammeTables &programme, QVariantMap row)
{
    return updateProgrammeRowById(str(programme.attempts), row, lineFor(programme, "Error updating %1 session: "));
}

QCoro::Task<> ProgrammeStore::updateOrInsertProgress(const ProgrammeTables &programme, QVariantMap row)
{
    // Everything taken from `programme` before the first suspension.
    const QString table = str(programme.progress);
    const QString name = str(programme.name);
    const bool trainer = &programme == &kTXTrainer;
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

// TX Trainer

QCoro::Task<std::optional<QVariantMap>> ProgrammeStore::getTXTrainerProgress(QString playerId, QString eventType)
{
    return getProgress(kTXTrainer, playerId, eventType);
}

QCoro::Task<> ProgrammeStore::insertTXTrainerProgress(QVariantMap row)
{
    return insertProgress(kTXTrainer, row);
}

QCoro::Task<> ProgrammeStore::updateTXTrainerProgress(QVariantMap row)
{
    return updateOrInsertProgress(kTXTrainer, row);
}

QCoro::Task<> ProgrammeStore::insertTXTrainerSession(QVariantMap row)
{
    return insertAttempt(kTXTrainer, row);
}

QCoro::Task<> ProgrammeStore::updateTXTrainerSession(QVariantMap row)
{
    return updateAttempt(kTXTrainer, row);
}

QCoro::Task<std::optional<QVariantMap>> ProgrammeStore::getUnfinishedTXTrainerSession(QString playerId, QString eventType)
{
    try {
        auto pending = m_worker.run([=](SqliteDb &db) {
            return db.query(QStringLiteral("SELECT * FROM tx_trainer_sessions WHERE playerId = ? AND eventType = ? "
                                           "AND isSuccess = 0 AND totalShots < 60 ORDER BY startTime DESC LIMIT 1"),
                            {playerId, eventType});
        });
        const auto rows = co_await std::move(pending);
        if (rows.isEmpty())
            co_return std::nullopt;
        co_return rows.first();
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error getting unfinished TX Trainer session: ") + errorText(e);
        co_return std::nullopt;
    }
}

QCoro::Task<> ProgrammeStore::insertTXTrainerCertificate(QVariantMap row)
{
    auto pending = insertProgrammeRow(QStringLiteral("tx_trainer_certificates"), row,
                                QStringLiteral("❌ Error inserting TX Trainer certificate: "));
    co_await std::move(pending);
    qCInfo(lcData).noquote() << QStringLiteral("✅ Inserted TX Trainer certificate: ") + row.value(QStringLiteral("id")).toString();
}

QCoro::Task<QList<QVariantMap>> ProgrammeStore::getTXTrainerCertificates(QString playerId, QString eventType)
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

// TX Spread

QCoro::Task<std::optional<QVariantMap>> ProgrammeStore::getTXSpreadProgress(QString playerId, QString eventType)
{
    return getProgress(kTXSpread, playerId, eventType);
}

QCoro::Task<> ProgrammeStore::insertTXSpreadProgress(QVariantMap row)
{
    return insertProgress(kTXSpread, row);
}

QCoro::Task<> ProgrammeStore::updateTXSpreadProgress(QVariantMap row)
{
    return updateOrInsertProgress(kTXSpread, row);
}

QCoro::Task<> ProgrammeStore::insertTXSpreadSession(QVariantMap row)
{
    return insertAttempt(kTXSpread, row);
}

QCoro::Task<> ProgrammeStore::updateTXSpreadSession(QVariantMap row)
{
    return updateAttempt(kTXSpread, row);
}

// Rediz Id

QCoro::Task<std::optional<QVariantMap>> ProgrammeStore::getCatchMeProgress(QString playerId, QString eventType)
{
    return getProgress(kCatchMe, playerId, eventType);
}

QCoro::Task<> ProgrammeStore::insertCatchMeProgress(QVariantMap row)
{
    return insertProgress(kCatchMe, row);
}

QCoro::Task<> ProgrammeStore::updateCatchMeProgress(QVariantMap row)
{
    return updateOrInsertProgress(kCatchMe, row);
}

QCoro::Task<> ProgrammeStore::insertCatchMeSession(QVariantMap row)
{
    return insertAttempt(kCatchMe, row);
}

QCoro::Task<> ProgrammeStore::updateCatchMeSession(QVariantMap row)
{
    return updateAttempt(kCatchMe, row);
}

#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class DatabaseWorker;
struct ProgrammeTable;

// The programmes' rows as maps of column name to value, beneath ProgrammeStore's records, in the
// table each operation is given (programme_tables.h). Only keys that are columns of the table are
// written: the column names of a statement come from the database layout, never from the map
// (StoreSupport::layoutColumnsOnly). Every operation runs on the database worker it is given; its
// debug lines name the table's rows ("Error getting TX Spread progress: ").
class ProgrammeRowStore
{
public:
    explicit ProgrammeRowStore(DatabaseWorker &worker);
    ProgrammeRowStore(const ProgrammeRowStore &) = delete;
    ProgrammeRowStore &operator=(const ProgrammeRowStore &) = delete;

    // Progress tables.
    // The progress row of the player and event value name, none when there is none. A database
    // error is written as a debug line and passed on, so that a caller never takes a failed read
    // for a player without progress.
    QCoro::Task<std::optional<QVariantMap>> getProgress(const ProgrammeTable &table, QString playerId,
                                                        QString eventType);
    // Inserts a player's first row; never replaces one. False when a row with the same key or the
    // same player and event is already there (nothing is written then).
    QCoro::Task<bool> createProgress(const ProgrammeTable &table, QVariantMap row);
    // Updates the row of the map's player and event; inserts the map when there is none; fails
    // when no row changed although one exists. Writes the table's ProgressUpdateLines.
    QCoro::Task<> updateProgress(const ProgrammeTable &table, QVariantMap row);

    // Progress and attempt tables: inserts, replacing a row with the same key (and a progress row
    // with the same player and event).
    QCoro::Task<> insert(const ProgrammeTable &table, QVariantMap row);

    // Attempt tables.
    // The attempt row with the given id, none when there is none; errors are passed on.
    QCoro::Task<std::optional<QVariantMap>> getAttempt(const ProgrammeTable &table, QString id);
    // The newest attempt row of the player and event neither won nor of 60 shots; none when
    // there is none or on a database error.
    QCoro::Task<std::optional<QVariantMap>> getUnfinishedAttempt(const ProgrammeTable &table, QString playerId,
                                                                 QString eventType);
    // Updates the row with the map's id; no such row changes nothing.
    QCoro::Task<> updateAttempt(const ProgrammeTable &table, QVariantMap row);

    // The certificates table.
    QCoro::Task<> insertCertificate(const ProgrammeTable &table, QVariantMap row);
    // The player's certificates of the event, newest achievementDate first; empty on an error.
    QCoro::Task<QList<QVariantMap>> getCertificates(const ProgrammeTable &table, QString playerId, QString eventType);

private:
    // The first row the query answers, or none; errors are passed on.
    QCoro::Task<std::optional<QVariantMap>> firstRow(QString sql, QVariantList args);
    QCoro::Task<> insertRow(QString table, QVariantMap row, QString errorLine);

    DatabaseWorker &m_worker;
};

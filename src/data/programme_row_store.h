#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class DatabaseWorker;

// What differs between the three programmes' progress and attempt tables.
struct ProgrammeTables
{
    const char *name; // as the log lines call the programme
    const char *progress;
    const char *attempts;

    static const ProgrammeTables txTrainer;
    static const ProgrammeTables txSpread;
    static const ProgrammeTables catchMe;
};

// The programmes' rows as maps of column name to value, beneath ProgrammeStore's records. Only
// keys that are columns of the table are written: the column names of a statement come from the
// database layout, never from the map (StoreSupport::layoutColumnsOnly). Every operation runs on
// the database worker it is given.
class ProgrammeRowStore
{
public:
    explicit ProgrammeRowStore(DatabaseWorker &worker);
    ProgrammeRowStore(const ProgrammeRowStore &) = delete;
    ProgrammeRowStore &operator=(const ProgrammeRowStore &) = delete;

    // The progress row of the player and event value name, none when there is none. A database
    // error is written as a debug line and passed on, so that a caller never takes a failed read
    // for a player without progress.
    QCoro::Task<std::optional<QVariantMap>> getProgress(const ProgrammeTables &programme, QString playerId,
                                                        QString eventType);
    // Inserts, replacing a row with the same key or the same player and event.
    QCoro::Task<> insertProgress(const ProgrammeTables &programme, QVariantMap row);
    // Inserts a player's first row; never replaces one. False when a row with the same key or the
    // same player and event is already there (nothing is written then).
    QCoro::Task<bool> createProgress(const ProgrammeTables &programme, QVariantMap row);
    // Updates the row of the map's player and event; inserts the map when there is none; fails
    // when no row changed although one exists.
    QCoro::Task<> updateProgress(const ProgrammeTables &programme, QVariantMap row);
    // Inserts, replacing a row with the same id.
    QCoro::Task<> insertAttempt(const ProgrammeTables &programme, QVariantMap row);
    // The attempt row with the given id, none when there is none; errors are passed on.
    QCoro::Task<std::optional<QVariantMap>> getAttempt(const ProgrammeTables &programme, QString id);
    // Updates the row with the map's id; no such row changes nothing.
    QCoro::Task<> updateAttempt(const ProgrammeTables &programme, QVariantMap row);
    // The newest TX Trainer attempt of the player and event neither won nor of 60 shots; none
    // when there is none or on a database error.
    QCoro::Task<std::optional<QVariantMap>> getUnfinishedTXTrainerAttempt(QString playerId, QString eventType);
    QCoro::Task<> insertCertificate(QVariantMap row);
    // The player's certificates of the event, newest achievementDate first; empty on an error.
    QCoro::Task<QList<QVariantMap>> getCertificates(QString playerId, QString eventType);

private:
    // The first row the query answers, or none; errors are passed on.
    QCoro::Task<std::optional<QVariantMap>> firstRow(QString sql, QVariantList args);
    QCoro::Task<> insertRow(QString table, QVariantMap row, QString errorLine);

    DatabaseWorker &m_worker;
};

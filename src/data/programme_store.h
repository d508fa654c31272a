#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class DatabaseWorker;
struct ProgrammeTables;

// The programme store: progress, attempts and certificates of the three staged programmes. Rows
// are maps of column name to value; only keys that are columns of the table are written. Every
// operation runs on the database worker it is given.
class ProgrammeStore
{
public:
    explicit ProgrammeStore(DatabaseWorker &worker);
    ProgrammeStore(const ProgrammeStore &) = delete;
    ProgrammeStore &operator=(const ProgrammeStore &) = delete;

    QCoro::Task<std::optional<QVariantMap>> getTXTrainerProgress(QString playerId, QString eventType);
    QCoro::Task<> insertTXTrainerProgress(QVariantMap row);
    QCoro::Task<> updateTXTrainerProgress(QVariantMap row);
    QCoro::Task<> insertTXTrainerSession(QVariantMap row);
    QCoro::Task<> updateTXTrainerSession(QVariantMap row);
    QCoro::Task<std::optional<QVariantMap>> getUnfinishedTXTrainerSession(QString playerId, QString eventType);
    QCoro::Task<> insertTXTrainerCertificate(QVariantMap row);
    QCoro::Task<QList<QVariantMap>> getTXTrainerCertificates(QString playerId, QString eventType);
    QCoro::Task<std::optional<QVariantMap>> getTXSpreadProgress(QString playerId, QString eventType);
    QCoro::Task<> insertTXSpreadProgress(QVariantMap row);
    QCoro::Task<> updateTXSpreadProgress(QVariantMap row);
    QCoro::Task<> insertTXSpreadSession(QVariantMap row);
    QCoro::Task<> updateTXSpreadSession(QVariantMap row);
    QCoro::Task<std::optional<QVariantMap>> getCatchMeProgress(QString playerId, QString eventType);
    QCoro::Task<> insertCatchMeProgress(QVariantMap row);
    QCoro::Task<> updateCatchMeProgress(QVariantMap row);
    QCoro::Task<> insertCatchMeSession(QVariantMap row);
    QCoro::Task<> updateCatchMeSession(QVariantMap row);

private:
    QCoro::Task<std::optional<QVariantMap>> getProgressRow(QString table, QString playerId, QString eventType,
                                                           QString errorLine);
    QCoro::Task<> insertProgrammeRow(QString table, QVariantMap row, QString errorLine);
    QCoro::Task<> updateProgrammeRowById(QString table, QVariantMap row, QString errorLine);
    // The progress and attempt rows of one of the three programmes (its constants in
    // programme_store.cpp).
    QCoro::Task<std::optional<QVariantMap>> getProgress(const ProgrammeTables &programme, QString playerId,
                                                        QString eventType);
    QCoro::Task<> insertProgress(const ProgrammeTables &programme, QVariantMap row);
    QCoro::Task<> updateOrInsertProgress(const ProgrammeTables &programme, QVariantMap row);
    QCoro::Task<> insertAttempt(const ProgrammeTables &programme, QVariantMap row);
    QCoro::Task<> updateAttempt(const ProgrammeTables &programme, QVariantMap row);

    DatabaseWorker &m_worker;
};

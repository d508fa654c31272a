#pragma once

#include "data/catch_me_records.h"
#include "data/programme_row_store.h"
#include "data/tx_spread_records.h"
#include "data/tx_trainer_certificate.h"
#include "data/tx_trainer_records.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class DatabaseWorker;

// The programme store: progress, attempts and certificates of the three staged programmes, as
// their records. Rows are read on the database worker and made into records on the calling
// thread (a progress record read with no unlock dates takes the caller's time as beginner's).
//
// Reading: a row that cannot be read as its record raises RecordFormatError from the single-row
// reads (a caller must never take it for a missing row and write a fresh record over it); the
// certificate list reports such a row as a warning line and leaves it out. Writing: each record
// is written as its row (toMap); write errors are written as debug lines and passed on.
class ProgrammeStore
{
public:
    explicit ProgrammeStore(DatabaseWorker &worker);
    ProgrammeStore(const ProgrammeStore &) = delete;
    ProgrammeStore &operator=(const ProgrammeStore &) = delete;

    // The rows beneath the records.
    ProgrammeRowStore &rows() { return m_rows; }

    // None when the player has no progress in the event; a database error is passed on.
    QCoro::Task<std::optional<TXTrainerProgress>> getTXTrainerProgress(QString playerId, EventType eventType);
    // Replaces a row with the same id or the same player and event.
    QCoro::Task<> insertTXTrainerProgress(TXTrainerProgress progress);
    // Stores a player's first progress in the event; never replaces a stored one. False when the
    // player already has a row there (nothing is written then).
    QCoro::Task<bool> createTXTrainerProgress(TXTrainerProgress progress);
    // Updates the row of the record's player and event, or inserts it when there is none.
    QCoro::Task<> updateTXTrainerProgress(TXTrainerProgress progress);
    QCoro::Task<> insertTXTrainerSession(TXTrainerSession attempt);
    QCoro::Task<> updateTXTrainerSession(TXTrainerSession attempt);
    // The attempt with the given id (TXTrainerSession::attemptId of a scoring session), none when
    // there is none; a database error or a row that cannot be read is passed on.
    QCoro::Task<std::optional<TXTrainerSession>> getTXTrainerSession(QString attemptId);
    // The newest attempt of the player and event neither won nor of 60 shots; none when there is
    // none or on a database error.
    QCoro::Task<std::optional<TXTrainerSession>> getUnfinishedTXTrainerSession(QString playerId, EventType eventType);
    QCoro::Task<> insertTXTrainerCertificate(TXTrainerCertificate certificate);
    // Every certificate of the player and event, of all three programmes, newest first; empty on
    // a database error.
    QCoro::Task<QList<TXTrainerCertificate>> getTXTrainerCertificates(QString playerId, EventType eventType);

    QCoro::Task<std::optional<TXSpreadProgress>> getTXSpreadProgress(QString playerId, EventType eventType);
    QCoro::Task<> insertTXSpreadProgress(TXSpreadProgress progress);
    // As createTXTrainerProgress: never replaces a stored row; false when one is there.
    QCoro::Task<bool> createTXSpreadProgress(TXSpreadProgress progress);
    QCoro::Task<> updateTXSpreadProgress(TXSpreadProgress progress);
    QCoro::Task<> insertTXSpreadSession(TXSpreadSession attempt);
    QCoro::Task<> updateTXSpreadSession(TXSpreadSession attempt);

    QCoro::Task<std::optional<CatchMeProgress>> getCatchMeProgress(QString playerId, EventType eventType);
    // As createTXTrainerProgress: never replaces a stored row; false when one is there.
    QCoro::Task<bool> createCatchMeProgress(CatchMeProgress progress);
    QCoro::Task<> updateCatchMeProgress(CatchMeProgress progress);
    QCoro::Task<> insertCatchMeSession(CatchMeSession attempt);
    QCoro::Task<> updateCatchMeSession(CatchMeSession attempt);

private:
    ProgrammeRowStore m_rows;
};

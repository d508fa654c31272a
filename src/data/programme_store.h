#pragma once

#include "data/enums.h"
#include "data/programme_row_store.h"
#include "data/programme_tables.h"
#include "data/record_format_error.h"
#include "data/tx_trainer_certificate.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <concepts>
#include <optional>
#include <utility>

class DatabaseWorker;

// A record of a programme table: its table, its row and the record read from a row.
template<typename Record>
concept ProgrammeRecord = requires(const Record &record, const QVariantMap &row) {
    { Record::kRows } -> std::convertible_to<ProgrammeRows>;
    { Record::table() } -> std::same_as<const ProgrammeTable &>;
    { record.toMap() } -> std::same_as<QVariantMap>;
    { Record::fromMap(row) } -> std::same_as<Record>;
};
template<typename Record>
concept ProgrammeProgress = ProgrammeRecord<Record> && Record::kRows == ProgrammeRows::progress;
template<typename Record>
concept ProgrammeAttempt = ProgrammeRecord<Record> && Record::kRows == ProgrammeRows::attempts;

// The programme store: the progress, attempts and certificates of the staged programmes, as their
// records, each in the table it names (`Record::table()`). One set of operations serves every
// programme: `getProgress<Progress>(...)`, `updateAttempt(attempt)`. Rows are read on the
// database worker and made into records on the calling thread (a progress record read with no
// unlock dates takes the caller's time as beginner's).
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
    template<ProgrammeProgress Progress>
    QCoro::Task<std::optional<Progress>> getProgress(QString playerId, EventType eventType)
    {
        const ProgrammeTable &table = Progress::table();
        auto pending = m_rows.getProgress(table, playerId, valueName(eventType));
        co_return readOne<Progress>(co_await std::move(pending));
    }
    // Stores a player's first progress in the event; never replaces a stored one. False when the
    // player already has a row there (nothing is written then).
    template<ProgrammeProgress Progress>
    QCoro::Task<bool> createProgress(Progress progress)
    {
        return m_rows.createProgress(Progress::table(), progress.toMap());
    }
    // Updates the row of the record's player and event, or inserts it when there is none.
    template<ProgrammeProgress Progress>
    QCoro::Task<> updateProgress(Progress progress)
    {
        return m_rows.updateProgress(Progress::table(), progress.toMap());
    }

    // Inserts a progress or an attempt, replacing a row with the same id (and a progress row of
    // the same player and event).
    template<ProgrammeRecord Record>
        requires(ProgrammeProgress<Record> || ProgrammeAttempt<Record>)
    QCoro::Task<> insert(Record record)
    {
        return m_rows.insert(Record::table(), record.toMap());
    }

    // The attempt with the given id (the attempt id of a scoring session), none when there is
    // none; a database error or a row that cannot be read is passed on.
    template<ProgrammeAttempt Attempt>
    QCoro::Task<std::optional<Attempt>> getAttempt(QString attemptId)
    {
        auto pending = m_rows.getAttempt(Attempt::table(), attemptId);
        co_return readOne<Attempt>(co_await std::move(pending));
    }
    // The newest attempt of the player and event neither won nor of 60 shots; none when there is
    // none or on a database error.
    template<ProgrammeAttempt Attempt>
    QCoro::Task<std::optional<Attempt>> getUnfinishedAttempt(QString playerId, EventType eventType)
    {
        auto pending = m_rows.getUnfinishedAttempt(Attempt::table(), playerId, valueName(eventType));
        co_return readOne<Attempt>(co_await std::move(pending));
    }
    // Updates the row with the attempt's id; no such row changes nothing.
    template<ProgrammeAttempt Attempt>
    QCoro::Task<> updateAttempt(Attempt attempt)
    {
        return m_rows.updateAttempt(Attempt::table(), attempt.toMap());
    }

    QCoro::Task<> insertCertificate(TXTrainerCertificate certificate);
    // Every certificate of the player and event, of all three programmes, newest first; empty on
    // a database error.
    QCoro::Task<QList<TXTrainerCertificate>> getCertificates(QString playerId, EventType eventType);

private:
    // `row` as a record, none without a row; a row that cannot be read is reported as a warning
    // line and its RecordFormatError passed on.
    template<ProgrammeRecord Record>
    static std::optional<Record> readOne(const std::optional<QVariantMap> &row)
    {
        if (!row)
            return std::nullopt;
        try {
            return Record::fromMap(*row);
        } catch (const RecordFormatError &e) {
            reportUnreadable(Record::table(), *row, e);
            throw;
        }
    }
    static void reportUnreadable(const ProgrammeTable &table, const QVariantMap &row, const RecordFormatError &error);

    ProgrammeRowStore m_rows;
};

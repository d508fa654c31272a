#pragma once

#include <QHash>
#include <QString>

// The wrong entries of a guarded code (a player's PIN, the access code): how many in a row, and
// until when the next entry is refused unchecked. Kept where a restart of the application does
// not clear them, so that restarting gives no fresh tries.
struct AttemptRecord
{
    int failures = 0;
    qint64 lockedUntilMs = 0; // milliseconds since the epoch; 0: no wait

    bool operator==(const AttemptRecord &) const = default;
};

class AttemptRecords
{
public:
    virtual ~AttemptRecords() = default;

    // The record of `key`; an empty record when there is none.
    virtual AttemptRecord read(const QString &key) const = 0;
    // Replaces the record of `key`; an empty record removes it.
    virtual void write(const QString &key, const AttemptRecord &record) = 0;
};

// In memory only: for tests, and where no settings store exists.
class MemoryAttemptRecords final : public AttemptRecords
{
public:
    AttemptRecord read(const QString &key) const override { return m_records.value(key); }
    void write(const QString &key, const AttemptRecord &record) override;

private:
    QHash<QString, AttemptRecord> m_records;
};

// In the settings store, one value per key under "wrong_entries/" as "<failures>,<lockedUntilMs>".
// A write the store refuses is logged and kept in memory for this run; a value that cannot be
// read counts as no record.
class SettingsAttemptRecords final : public AttemptRecords
{
public:
    AttemptRecord read(const QString &key) const override;
    void write(const QString &key, const AttemptRecord &record) override;

private:
    MemoryAttemptRecords m_unsaved;
    QHash<QString, bool> m_hasUnsaved;
};

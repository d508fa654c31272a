#pragma once

#include <QString>

#include <memory>

class AttemptRecords;
class Clock;
class SettingsService;

// The access code that guards the connection settings (and the command console): two upper-case
// letters and three digits, compared exactly. It is stored only as a salted hash; a file that
// still holds the clear code is accepted once and the hash takes its place. A wrong code makes
// the next try wait, longer after each miss, up to half a minute; the misses are kept in the
// settings store, so neither a new screen nor a restart gives fresh tries. There is no built-in
// code: until one is set, the first well-formed code entered becomes it. A stored value that is
// neither a hash nor a code is damaged: every entry is refused until the setting is removed.
class AccessCodeGuard
{
public:
    static constexpr int kBaseDelayMs = 2000;
    static constexpr int kMaxDelayMs = 30000;

    enum class Result {
        granted,   // the code matched
        created,   // no code was set: this one is now the code
        wrong,     // no match; the next try waits
        waiting,   // a try came before the wait after a miss was over; nothing was compared
        malformed, // no code is set and this one is not two upper-case letters and three digits
        damaged,   // the stored value is neither a hash nor a code: nothing is compared or created
    };

    // `records` keeps the misses (none: the settings store).
    AccessCodeGuard(SettingsService &settings, Clock &clock, AttemptRecords *records = nullptr);
    ~AccessCodeGuard();

    // Two ASCII upper-case letters followed by three ASCII digits, nothing else.
    static bool isWellFormed(const QString &code);

    // A code is stored (a damaged value counts: it is not replaced by the next entry).
    bool isSet() const;
    // The stored value is neither a hash nor a well-formed code.
    bool isDamaged() const;
    // What the user is told about a damaged code: how to reset it.
    static QString damagedText();
    Result check(const QString &entered);
    // Milliseconds until the next try is compared; 0 when it may be tried now.
    qint64 waitMs() const;

    static constexpr const char *kRecordKey = "connection_settings_access_code";

private:
    SettingsService &m_settings;
    Clock &m_clock;
    std::unique_ptr<AttemptRecords> m_ownRecords;
    AttemptRecords &m_records;
};

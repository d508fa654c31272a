#pragma once

#include "data/settings_keys.h"

#include <QString>

#include <memory>

class AttemptRecords;
class Clock;
class SettingsService;

// One of the operator's codes: where it is stored, where its misses are counted, and its form.
// The form is a pattern of one character per character of the code: 'A' an ASCII upper-case
// letter, 'a' a lower-case one, '9' a digit.
struct OperatorCode
{
    const SettingsKeys::Key *key;
    const char *recordKey;
    const char *pattern;
    // The form in words, for the screen that asks for a new code.
    const char *formText;

    // The connection settings and the command console share this one.
    static const OperatorCode &connectionAccess();
    static const OperatorCode &devTool();
    static const OperatorCode &consoleAdmin();
    static const OperatorCode &targetAdmin();
};

// An operator's access code (by default the one that guards the connection settings and the
// command console: two upper-case letters and three digits), compared exactly: case-sensitive and
// untrimmed. It is stored only as a salted hash; a file that still holds the clear code is
// accepted once and the hash takes its place. A wrong code makes the next try wait, longer after
// each miss, up to half a minute; the misses are kept in the settings store, so neither a new
// screen nor a restart gives fresh tries. There is no built-in code: until one is set, the first
// well-formed code entered becomes it (check), or the operator sets it typed twice (setCode). A
// stored value that is neither a hash nor a code is damaged: every entry is refused until the
// setting is removed.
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

    enum class SetResult {
        stored,    // the code is now the one typed
        mismatch,  // the two entries differ; nothing stored
        malformed, // not of the code's form; nothing stored
        alreadySet // a code is set (or damaged): it is not replaced here
    };

    // `records` keeps the misses (none: the settings store).
    AccessCodeGuard(SettingsService &settings, Clock &clock, AttemptRecords *records = nullptr,
                    const OperatorCode &code = OperatorCode::connectionAccess());
    ~AccessCodeGuard();

    // Two ASCII upper-case letters followed by three ASCII digits, nothing else.
    static bool isWellFormed(const QString &code);
    // Of the form of `pattern` (see OperatorCode).
    static bool matchesPattern(const QString &code, const char *pattern);
    const OperatorCode &code() const { return m_code; }
    bool wellFormed(const QString &code) const { return matchesPattern(code, m_code.pattern); }
    // Sets the first code, typed twice; never replaces one that is set.
    SetResult setCode(const QString &entered, const QString &repeated);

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
    QString stored() const;

    SettingsService &m_settings;
    Clock &m_clock;
    const OperatorCode &m_code;
    std::unique_ptr<AttemptRecords> m_ownRecords;
    AttemptRecords &m_records;
};

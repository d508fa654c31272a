#pragma once

#include <QString>

class Clock;
class SettingsService;

// The access code that guards the connection settings (and the command console): two upper-case
// letters and three digits, compared exactly. It is stored only as a salted hash; a file that
// still holds the clear code is accepted once and the hash takes its place. A wrong code makes
// the next try wait, longer after each miss, up to half a minute. There is no built-in code: until
// one is set, the first well-formed code entered becomes it.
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
    };

    AccessCodeGuard(SettingsService &settings, Clock &clock);

    // Two ASCII upper-case letters followed by three ASCII digits, nothing else.
    static bool isWellFormed(const QString &code);

    bool isSet() const;
    Result check(const QString &entered);
    // Milliseconds until the next try is compared; 0 when it may be tried now.
    qint64 waitMs() const;

private:
    SettingsService &m_settings;
    Clock &m_clock;
    int m_misses = 0;
    qint64 m_nextTryMs = 0;
};

/*
 * Checks typed operator codes against the stored value and makes the next try wait after a miss.
 * Each guard serves one OperatorCode, which names the setting, the attempt record and the pattern
 * it uses. check looks at the wait first, then acts on what is stored: a hash, a clear code, a
 * damaged value or nothing. Misses are counted in the attempt record, which is reset when a code
 * is matched, created or set.
 */
#include "data/access_code_guard.h"

#include "core/clock.h"
#include "data/attempt_records.h"
#include "data/log_category.h"
#include "data/pin_hasher.h"
#include "data/settings_keys.h"
#include "data/settings_service.h"

#include <algorithm>

const OperatorCode &OperatorCode::connectionAccess()
{
    // A function-local static lives until the process ends, so the reference a guard keeps to it
    // stays valid.
    static const OperatorCode code{&SettingsKeys::connectionSettingsAccessCode, "connection_settings_access_code",
                                   "AA999", "two capital letters and three digits"};
    return code;
}

const OperatorCode &OperatorCode::devTool()
{
    static const OperatorCode code{&SettingsKeys::devToolAccessCode, "dev_tool_access_code", "Aaaa99999",
                                   "a capital letter, three small letters and five digits"};
    return code;
}

const OperatorCode &OperatorCode::consoleAdmin()
{
    static const OperatorCode code{&SettingsKeys::consoleAdminPassword, "console_admin_password", "aaaaa999",
                                   "five small letters and three digits"};
    return code;
}

const OperatorCode &OperatorCode::targetAdmin()
{
    static const OperatorCode code{&SettingsKeys::targetAdminPassword, "target_admin_password", "aaaaa99999",
                                   "five small letters and five digits"};
    return code;
}

// Without `records` the guard makes its own. m_ownRecords must stay declared before m_records,
// because the reference is bound to the object it holds. The settings, the clock and any records
// passed in are not owned and must outlive the guard.
AccessCodeGuard::AccessCodeGuard(SettingsService &settings, Clock &clock, AttemptRecords *records,
                                 const OperatorCode &code)
    : m_settings(settings),
      m_clock(clock),
      m_code(code),
      m_ownRecords(records ? nullptr : std::make_unique<SettingsAttemptRecords>()),
      m_records(records ? *records : *m_ownRecords)
{
}

// Defined here because the header only forward-declares AttemptRecords, and unique_ptr needs the
// complete type to delete it.
AccessCodeGuard::~AccessCodeGuard() = default;

bool AccessCodeGuard::isWellFormed(const QString &code)
{
    return matchesPattern(code, OperatorCode::connectionAccess().pattern);
}

bool AccessCodeGuard::matchesPattern(const QString &code, const char *pattern)
{
    const QLatin1String form(pattern);
    if (code.size() != form.size())
        return false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        const char kind = form.at(i).toLatin1();
        // The ranges are spelled out so that letters and digits outside ASCII fail. Any pattern
        // character other than 'A' or 'a' is treated as a digit.
        const bool ok = kind == 'A'   ? (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                        : kind == 'a' ? (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                                      : (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!ok)
            return false;
    }
    return true;
}

QString AccessCodeGuard::stored() const
{
    return m_settings.getStoredCode(*m_code.key);
}

bool AccessCodeGuard::isSet() const
{
    return !stored().isEmpty();
}

bool AccessCodeGuard::isDamaged() const
{
    const QString value = stored();
    return !value.isEmpty() && !PinHasher::isHash(value) && !wellFormed(value);
}

QString AccessCodeGuard::damagedText()
{
    return QStringLiteral("The stored access code is damaged, so every code is refused. To set a new one, remove "
                          "the line \"%1\" from %2, then enter the new code here.")
        .arg(QLatin1String(SettingsKeys::connectionSettingsAccessCode.name), SettingsService::storePath());
}

qint64 AccessCodeGuard::waitMs() const
{
    const AttemptRecord record = m_records.read(QString::fromLatin1(m_code.recordKey));
    // A lock time already past gives 0, and the reported wait never exceeds 30 seconds, however
    // far ahead the stored time lies.
    return std::clamp<qint64>(record.lockedUntilMs - m_clock.nowMs(), 0, kMaxDelayMs);
}

AccessCodeGuard::SetResult AccessCodeGuard::setCode(const QString &entered, const QString &repeated)
{
    if (isSet())
        return SetResult::alreadySet;
    if (!wellFormed(entered))
        return SetResult::malformed;
    // The entries are compared exactly as typed, and only after the form has passed, so a
    // malformed first entry is reported as such even when the two differ.
    if (!PinHasher::constantTimeEquals(entered.toUtf8(), repeated.toUtf8()))
        return SetResult::mismatch;
    m_settings.setStoredCode(*m_code.key, PinHasher::hash(entered));
    m_records.write(QString::fromLatin1(m_code.recordKey), {});
    return SetResult::stored;
}

AccessCodeGuard::Result AccessCodeGuard::check(const QString &entered)
{
    // A try made during the wait is not counted as a miss and does not lengthen the wait.
    if (waitMs() > 0)
        return Result::waiting;
    const QString value = stored();
    const QString recordKey = QString::fromLatin1(m_code.recordKey);
    bool matches = false;
    if (PinHasher::isHash(value)) {
        matches = PinHasher::verify(value, entered).matches;
    } else if (wellFormed(value)) {
        // An older file's clear code: compared in constant time, then replaced by its hash.
        matches = PinHasher::constantTimeEquals(value.toUtf8(), entered.toUtf8());
        // Only a match may replace the clear value, since the hash is made from what was entered.
        if (matches) {
            m_settings.setStoredCode(*m_code.key, PinHasher::hash(entered));
            qCInfo(lcData) << "The code" << m_code.key->name << "was stored in the clear; it is now hashed";
        }
    } else if (!value.isEmpty()) {
        qCWarning(lcData) << "The stored code" << m_code.key->name << "is damaged; every entry is refused";
        return Result::damaged;
    } else {
        // With no code set, a malformed entry is turned away without being counted as a miss.
        if (!wellFormed(entered))
            return Result::malformed;
        m_settings.setStoredCode(*m_code.key, PinHasher::hash(entered));
        m_records.write(recordKey, {});
        return Result::created;
    }
    if (matches) {
        m_records.write(recordKey, {});
        return Result::granted;
    }
    AttemptRecord record = m_records.read(recordKey);
    ++record.failures;
    // The delay doubles with each miss: 2, 4, 8 and 16 seconds, then 2000 << 4 = 32000 ms, which
    // is capped at 30000. Limiting the shift to 4 keeps a long run of misses from overflowing it.
    const qint64 delay = std::min<qint64>(qint64(kBaseDelayMs) << std::min(record.failures - 1, 4), kMaxDelayMs);
    record.lockedUntilMs = m_clock.nowMs() + delay;
    // Storing the count together with the lock time lets the next miss continue the series instead
    // of starting again at 2 seconds.
    m_records.write(recordKey, record);
    return Result::wrong;
}

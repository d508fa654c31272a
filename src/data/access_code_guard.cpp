#include "data/access_code_guard.h"

#include "core/clock.h"
#include "data/attempt_records.h"
#include "data/log_category.h"
#include "data/pin_hasher.h"
#include "data/settings_keys.h"
#include "data/settings_service.h"

#include <algorithm>

AccessCodeGuard::AccessCodeGuard(SettingsService &settings, Clock &clock, AttemptRecords *records)
    : m_settings(settings),
      m_clock(clock),
      m_ownRecords(records ? nullptr : std::make_unique<SettingsAttemptRecords>()),
      m_records(records ? *records : *m_ownRecords)
{
}

AccessCodeGuard::~AccessCodeGuard() = default;

bool AccessCodeGuard::isWellFormed(const QString &code)
{
    if (code.size() != 5)
        return false;
    for (int i = 0; i < 5; ++i) {
        const QChar c = code.at(i);
        const bool ok = i < 2 ? (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                              : (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!ok)
            return false;
    }
    return true;
}

bool AccessCodeGuard::isSet() const
{
    return !m_settings.getAccessCodeHash().isEmpty();
}

bool AccessCodeGuard::isDamaged() const
{
    const QString stored = m_settings.getAccessCodeHash();
    return !stored.isEmpty() && !PinHasher::isHash(stored) && !isWellFormed(stored);
}

QString AccessCodeGuard::damagedText()
{
    return QStringLiteral("The stored access code is damaged, so every code is refused. To set a new one, remove "
                          "the line \"%1\" from %2, then enter the new code here.")
        .arg(QLatin1String(SettingsKeys::connectionSettingsAccessCode.name), SettingsService::storePath());
}

qint64 AccessCodeGuard::waitMs() const
{
    const AttemptRecord record = m_records.read(QString::fromLatin1(kRecordKey));
    return std::clamp<qint64>(record.lockedUntilMs - m_clock.nowMs(), 0, kMaxDelayMs);
}

AccessCodeGuard::Result AccessCodeGuard::check(const QString &entered)
{
    if (waitMs() > 0)
        return Result::waiting;
    const QString stored = m_settings.getAccessCodeHash();
    bool matches = false;
    if (PinHasher::isHash(stored)) {
        matches = PinHasher::verify(stored, entered).matches;
    } else if (isWellFormed(stored)) {
        // An older file's clear code: compared in constant time, then replaced by its hash.
        matches = PinHasher::constantTimeEquals(stored.toUtf8(), entered.toUtf8());
        if (matches) {
            m_settings.setAccessCodeHash(PinHasher::hash(entered));
            qCInfo(lcData) << "The connection settings access code was stored in the clear; it is now hashed";
        }
    } else if (!stored.isEmpty()) {
        qCWarning(lcData) << "The stored connection settings access code is damaged; every entry is refused";
        return Result::damaged;
    } else {
        if (!isWellFormed(entered))
            return Result::malformed;
        m_settings.setAccessCodeHash(PinHasher::hash(entered));
        m_records.write(QString::fromLatin1(kRecordKey), {});
        return Result::created;
    }
    if (matches) {
        m_records.write(QString::fromLatin1(kRecordKey), {});
        return Result::granted;
    }
    AttemptRecord record = m_records.read(QString::fromLatin1(kRecordKey));
    ++record.failures;
    const qint64 delay = std::min<qint64>(qint64(kBaseDelayMs) << std::min(record.failures - 1, 4), kMaxDelayMs);
    record.lockedUntilMs = m_clock.nowMs() + delay;
    m_records.write(QString::fromLatin1(kRecordKey), record);
    return Result::wrong;
}

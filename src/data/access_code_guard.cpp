#include "data/access_code_guard.h"

#include "core/clock.h"
#include "data/log_category.h"
#include "data/pin_hasher.h"
#include "data/settings_service.h"

#include <algorithm>

AccessCodeGuard::AccessCodeGuard(SettingsService &settings, Clock &clock) : m_settings(settings), m_clock(clock) {}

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
    const QString stored = m_settings.getAccessCodeHash();
    return PinHasher::isHash(stored) || isWellFormed(stored);
}

qint64 AccessCodeGuard::waitMs() const
{
    return std::max<qint64>(0, m_nextTryMs - m_clock.nowMs());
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
    } else {
        if (!isWellFormed(entered))
            return Result::malformed;
        m_settings.setAccessCodeHash(PinHasher::hash(entered));
        m_misses = 0;
        return Result::created;
    }
    if (matches) {
        m_misses = 0;
        m_nextTryMs = 0;
        return Result::granted;
    }
    ++m_misses;
    const qint64 delay = std::min<qint64>(qint64(kBaseDelayMs) << std::min(m_misses - 1, 4), kMaxDelayMs);
    m_nextTryMs = m_clock.nowMs() + delay;
    return Result::wrong;
}

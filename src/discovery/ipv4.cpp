/*
 * Checks and compares dotted IPv4 texts without turning them into numbers. isStrict() is the gate
 * for prefix24(), while isOnLocal24() compares parts as they stand and does not validate them.
 */
#include "discovery/ipv4.h"

namespace Ipv4 {

bool isStrict(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        // "0" passes but "01" does not; the three-digit limit also keeps toInt() below from
        // overflowing.
        if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.front() == QLatin1Char('0')))
            return false;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

std::optional<QString> prefix24(const QString &text)
{
    if (!isStrict(text))
        return std::nullopt;
    return text.left(text.lastIndexOf(QLatin1Char('.')));
}

bool isOnLocal24(const QString &address, const QStringList &localAddresses)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &local : localAddresses) {
        const QStringList localParts = local.split(QLatin1Char('.'));
        if (localParts.size() == 4 && localParts[0] == parts[0] && localParts[1] == parts[1]
            && localParts[2] == parts[2])
            return true;
    }
    return false;
}

} // namespace Ipv4

#include "core/ip_mask.h"

#include <QRegularExpression>

QString IpMask::mask(const QString &text)
{
    // Most lines hold no address at all: three points are the least an address needs.
    if (text.count(u'.') < 3)
        return text;
    // Compiled once and shared: masking runs on every message-log line. Without Unicode
    // properties, \b and \d are ASCII: a letter beyond ASCII is no word character.
    static const QRegularExpression address(QStringLiteral(R"(\b(?:\d{1,3}\.){3}\d{1,3}\b)"));
    QString masked = text;
    masked.replace(address, QLatin1String(kMask));
    return masked;
}

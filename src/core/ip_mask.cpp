#include "core/ip_mask.h"

#include <QRegularExpression>

QString IpMask::mask(const QString &text)
{
    // Most lines hold no address at all: three points are the least an address needs.
    if (text.count(u'.') < 3)
        return text;
    static const QRegularExpression address(QStringLiteral(R"((?<!\d)(?<!\d\.)(?:\d{1,3}\.){3}\d{1,3}(?!\d)(?!\.\d))"));
    QString masked = text;
    masked.replace(address, QStringLiteral("*.*.*.*"));
    return masked;
}

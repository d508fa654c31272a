#include "core/secret_redaction.h"

#include <QRegularExpression>

namespace {

bool mayContainSecret(const QString &text)
{
    static const char *const words[] = {"pin", "pwd", "pass", "code", "secret"};
    for (const char *w : words)
        if (text.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

bool isSecretName(const QString &name)
{
    // Word-ish boundary: "pin" alone or as the last part of a compound name, but not "spin" or "ping".
    static const QRegularExpression pattern(
        QStringLiteral("(?:^|_|(?<=[a-z])(?=[A-Z]))(pin|pwd|passwd|password|passcode|accesscode|access_code|code|secret)$"),
        QRegularExpression::CaseInsensitiveOption);
    if (name.compare(QLatin1String("pin"), Qt::CaseInsensitive) == 0)
        return true;
    const auto match = pattern.match(name);
    if (!match.hasMatch())
        return false;
    // "code" alone is too common (status codes); only compound names ending in Code/_CODE count.
    if (match.captured(1).compare(QLatin1String("code"), Qt::CaseInsensitive) == 0)
        return name.size() > 4 && (name.contains(QLatin1String("access"), Qt::CaseInsensitive) ||
                                   name.contains(QLatin1String("admin"), Qt::CaseInsensitive) ||
                                   name.contains(QLatin1String("pass"), Qt::CaseInsensitive));
    return true;
}

QString redactSecrets(const QString &text)
{
    if (!mayContainSecret(text))
        return text;
    // "name": "value" | "name": 1234 | name: value | name=value
    static const QRegularExpression member(QStringLiteral(
        "(\"?)([A-Za-z_][A-Za-z0-9_]*)\\1(\\s*[:=]\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}\\s\\]]+)"));
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    auto it = member.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!isSecretName(m.captured(2)))
            continue;
        out += QStringView(text).mid(last, m.capturedStart(4) - last);
        out += m.captured(4).startsWith(QLatin1Char('"')) ? QStringLiteral("\"***\"") : QStringLiteral("***");
        last = m.capturedEnd(4);
    }
    out += QStringView(text).mid(last);
    return out;
}

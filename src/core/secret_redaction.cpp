#include "core/secret_redaction.h"

#include <QRegularExpression>

namespace {

// One pass over the text for the words every secret name contains (any case).
bool mayContainSecret(QStringView text)
{
    static const QLatin1String words[] = {QLatin1String("pwd"), QLatin1String("pass"), QLatin1String("pin"),
                                          QLatin1String("code"), QLatin1String("secret")};
    const qsizetype n = text.size();
    for (qsizetype i = 0; i + 2 < n; ++i) {
        const char16_t c = text[i].unicode() | 0x20;
        if (c != 'p' && c != 'c' && c != 's')
            continue;
        const QStringView rest = text.mid(i);
        for (const QLatin1String &w : words)
            if (rest.startsWith(w, Qt::CaseInsensitive))
                return true;
    }
    return false;
}

} // namespace

bool isSecretName(const QString &name)
{
    // The target's Wi-Fi and admin passwords: "STA_PWD", "ADMINPASSWORD".
    if (name.endsWith(QLatin1String("_PWD"), Qt::CaseInsensitive) ||
        name.endsWith(QLatin1String("PASSWORD"), Qt::CaseInsensitive))
        return true;
    // Split "adminPassword", "STA_PWD", "access_code" into lower-case words.
    QStringList words;
    QString word;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool camelBreak = c.isUpper() && i > 0 && name[i - 1].isLower();
        if (c == QLatin1Char('_') || c == QLatin1Char('-') || camelBreak) {
            if (!word.isEmpty())
                words << word;
            word.clear();
        }
        if (c != QLatin1Char('_') && c != QLatin1Char('-'))
            word += c.toLower();
    }
    if (!word.isEmpty())
        words << word;
    if (words.isEmpty())
        return false;

    static const QStringList secretWords = {QStringLiteral("pin"),      QStringLiteral("pwd"),
                                            QStringLiteral("passwd"),   QStringLiteral("password"),
                                            QStringLiteral("passcode"), QStringLiteral("accesscode"),
                                            QStringLiteral("secret")};
    const QString &last = words.back();
    if (secretWords.contains(last))
        return true;
    // "code" alone is too common (status codes); an access or admin code is a secret.
    if (last == QLatin1String("code") && words.size() > 1) {
        const QString &before = words[words.size() - 2];
        return before == QLatin1String("access") || before == QLatin1String("admin") || before == QLatin1String("pass");
    }
    return false;
}

QString redactSecrets(const QString &text)
{
    if (!mayContainSecret(text))
        return text;
    // "name": "value" | "name": 1234 | name: value | name=value; a string cut off at the end of
    // the text is masked too.
    static const QRegularExpression member(QStringLiteral(
        "(\"?)([A-Za-z_][A-Za-z0-9_]*)\\1(\\s*[:=]\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"?|[^,}\\s\\]]+)"));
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

/*
 * Supplies the support contact data and formats it for display, dialling and the reports. load()
 * starts from defaults() and replaces field by field what the settings store holds, while the
 * format helpers only work on the values given to them.
 */
#include "shell/support_contact.h"

#include "ui/shell_settings.h"

#include <QRegularExpression>

SupportContact SupportContact::defaults()
{
    // `reportWebsite` is not set below, so it stays empty in the defaults.
    const auto text = [](const SettingsKeys::Key &key) { return QString::fromLatin1(key.defaultText); };
    return {
        .phones = {text(SettingsKeys::supportPhone1), text(SettingsKeys::supportPhone2), text(SettingsKeys::supportPhone3)},
        .email = text(SettingsKeys::supportEmail),
        .website = text(SettingsKeys::supportWebsite),
    };
}

QCoro::Task<SupportContact> SupportContact::load(ShellSettings *settings)
{
    SupportContact contact = defaults();
    if (!settings)
        co_return contact;
    try {
        contact.email = co_await settings->readText(QString::fromLatin1(ShellSettingKeys::supportEmail), contact.email);
        // Read with an empty fallback, unlike the mail address, so that a stored address can be
        // told from a default one: only a stored one may reach `reportWebsite`.
        const QString storedWebsite = co_await settings->readText(QString::fromLatin1(ShellSettingKeys::supportWebsite), QString());
        if (!storedWebsite.isEmpty())
            contact.website = storedWebsite;
        // Trimmed first, because the scheme pattern is anchored at the start and a leading blank
        // would keep it from matching.
        contact.reportWebsite = withoutScheme(storedWebsite.trimmed());
        // The order matches `phones` in defaults(), which has three entries, so each index in the
        // loop exists.
        const char *phoneKeys[] = {ShellSettingKeys::supportPhone1, ShellSettingKeys::supportPhone2, ShellSettingKeys::supportPhone3};
        for (int i = 0; i < 3; ++i)
            contact.phones[i] = co_await settings->readText(QString::fromLatin1(phoneKeys[i]), contact.phones[i]);
    } catch (...) {
        // Values already read are dropped too, so the result is never a mix of stored and default
        // data caused by a failure.
        co_return defaults();
    }
    co_return contact;
}

QString SupportContact::websiteWithoutScheme() const
{
    return withoutScheme(website);
}

QString SupportContact::withoutScheme(const QString &address)
{
    // Needs "://" after the scheme name, so an address without it comes back unchanged.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return QString(address).remove(scheme);
}

QString SupportContact::telLink(const QString &phone)
{
    // Only white space goes: "+00 12 34" becomes "tel:+001234", while hyphens and brackets stay.
    return QStringLiteral("tel:") + QString(phone).remove(QRegularExpression(QStringLiteral("\\s")));
}

QString SupportContact::contactLines() const
{
    QStringList lines;
    for (const QString &phone : phones)
        lines << QStringLiteral("Phone: ") + phone;
    lines << QStringLiteral("Email: ") + email << QStringLiteral("Website: ") + websiteWithoutScheme();
    return lines.join(QLatin1Char('\n'));
}

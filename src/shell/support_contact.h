#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

class ShellSettings;

// The maker's support contact data: three phone numbers in international form, one mail address
// and one secure web address. Kept in the settings store; the defaults below apply until changed.
struct SupportContact
{
    QStringList phones;
    QString email;
    QString website;
    // The web address the PDF reports print in their footer, without its scheme: the stored value
    // alone, empty while none is set (no address of the defaults is printed).
    QString reportWebsite;

    static SupportContact defaults();
    // The stored values, each falling back to its default; the defaults when the store fails.
    static QCoro::Task<SupportContact> load(ShellSettings *settings);

    // The web address as shown: without its scheme.
    QString websiteWithoutScheme() const;
    static QString withoutScheme(const QString &address);
    // The dialler link of a phone number: "tel:" and the number without any spaces.
    static QString telLink(const QString &phone);
    // The five contact lines the help search reads.
    QString contactLines() const;
};

/*
 * Turns the support contact into a list of rows and opens the one tapped. The row number alone
 * ties the three methods together: 0 is the web site, 1 the mail, and the phones follow. Changing
 * the order in rows() means changing link() and open() too. HelpScreenState lists its phones
 * first, so row numbers cannot be passed between the two.
 */
#include "shell/contact_info_state.h"

#include "shell/url_launcher_util.h"

namespace {

// The rows after the web site and the mail row are the phones.
constexpr int kFirstPhoneRow = 2;

// Takes a copy because remove() edits in place; only the space character goes.
QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

ContactInfoState::ContactInfoState(SupportContact contact, QObject *parent) : QObject(parent), m_contact(std::move(contact)) {}

QVariantList ContactInfoState::rows() const
{
    const auto row = [](const char *icon, const QString &text) {
        return QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(icon)}, {QStringLiteral("text"), text}};
    };
    QVariantList rows{row("language", m_contact.website), row("email", m_contact.email)};
    for (const QString &phone : m_contact.phones)
        rows.append(row("phone", withoutBlanks(phone)));
    return rows;
}

QString ContactInfoState::link(int row) const
{
    if (row == 0)
        return m_contact.website;
    // Row 2 gives phone 0, row 4 phone 2; the mail row gives -1 and falls through to the empty
    // link.
    const int phone = row - kFirstPhoneRow;
    if (phone >= 0 && phone < m_contact.phones.size())
        return SupportContact::telLink(m_contact.phones.at(phone));
    return {};
}

void ContactInfoState::open(int row)
{
    // The mail row has no link of its own, so it is tested first; a row outside the list has an
    // empty link and opens nothing.
    if (row == 1)
        UrlLauncherUtil::startSupportEmail();
    else if (const QString url = link(row); !url.isEmpty())
        UrlLauncherUtil::startExternalUrl(url);
}

/*
 * Matches a target's reply with the screen's adoption of its link, whichever comes first, by
 * keeping the link number of each and comparing them at both events.
 */
#include "scoring_screen/link_response_check.h"

LinkResponseCheck::LinkResponseCheck(QObject *parent)
    : QObject(parent)
{
}

LinkResponseCheck::~LinkResponseCheck() = default;

QStringList LinkResponseCheck::troubleshootingSteps()
{
    return {QStringLiteral("Restart the target system"), QStringLiteral("Disable and re-enable WiFi on your device"),
            QStringLiteral("Ensure you are connected to the correct target WiFi"),
            QStringLiteral("Restart this app and try connecting again")};
}

void LinkResponseCheck::linkAdopted(quint64 link)
{
    m_adoptedLink = link;
    // With no reply yet, the empty optional equals no number and the flag turns false; a reply
    // stored for link 3 before linkAdopted(3) turns it true.
    setHasReceivedResponse(m_answeredLink == link);
}

void LinkResponseCheck::noteMessage(const QString &text, quint64 link)
{
    if (!text.startsWith(QLatin1String("<< ")))
        return;
    // The target is heard again: the dialog that says it does not answer would stand over the
    // score it sends.
    setTroubleshootingVisible(false);
    if (!text.contains(QLatin1String("NAME")))
        return;
    m_answeredLink = link;
    // A reply on a link not adopted yet clears the flag until linkAdopted() compares again.
    setHasReceivedResponse(link == m_adoptedLink);
}

void LinkResponseCheck::setHasReceivedResponse(bool received)
{
    if (m_hasReceivedResponse == received)
        return;
    m_hasReceivedResponse = received;
    emit hasReceivedResponseChanged();
}

void LinkResponseCheck::setTroubleshootingVisible(bool visible)
{
    if (m_troubleshootingVisible == visible)
        return;
    m_troubleshootingVisible = visible;
    emit troubleshootingVisibleChanged();
}

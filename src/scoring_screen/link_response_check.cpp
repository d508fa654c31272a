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

void LinkResponseCheck::linkAdopted()
{
    if (!m_hasReceivedResponse)
        return;
    m_hasReceivedResponse = false;
    emit hasReceivedResponseChanged();
}

void LinkResponseCheck::noteMessage(const QString &text)
{
    if (!text.startsWith(QLatin1String("<< ")))
        return;
    // The target is heard again: the dialog that says it does not answer would stand over the
    // score it sends.
    setTroubleshootingVisible(false);
    if (m_hasReceivedResponse || !text.contains(QLatin1String("NAME")))
        return;
    m_hasReceivedResponse = true;
    emit hasReceivedResponseChanged();
}

void LinkResponseCheck::setTroubleshootingVisible(bool visible)
{
    if (m_troubleshootingVisible == visible)
        return;
    m_troubleshootingVisible = visible;
    emit troubleshootingVisibleChanged();
}

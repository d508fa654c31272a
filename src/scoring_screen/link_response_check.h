#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Whether the connected target answers: the target's NAME reply is an answer of the link it came
// on (each link has its number, ConnectionHandler::linkNumber()), and it counts for that link once
// the screen takes it, also when it came before (a link held at a refused target's address is
// taken on the reply that identifies its target). A target whose link has no answer 40 seconds
// after the connect raises the troubleshooting dialog, which the shooter dismisses and which
// closes by itself as soon as anything from the target arrives.
class LinkResponseCheck : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The response check belongs to the link's supervision")
    Q_PROPERTY(bool hasReceivedResponse READ hasReceivedResponse NOTIFY hasReceivedResponseChanged)
    Q_PROPERTY(bool troubleshootingVisible READ troubleshootingVisible NOTIFY troubleshootingVisibleChanged)
    Q_PROPERTY(QStringList troubleshootingSteps READ troubleshootingSteps CONSTANT)

public:
    explicit LinkResponseCheck(QObject *parent = nullptr);
    ~LinkResponseCheck() override;

    bool hasReceivedResponse() const { return m_hasReceivedResponse; }
    bool troubleshootingVisible() const { return m_troubleshootingVisible; }
    static QStringList troubleshootingSteps();
    Q_INVOKABLE void dismissTroubleshooting() { setTroubleshootingVisible(false); }

    // The screen took link `link`: its answer is the one that counts, from now on or given already.
    void linkAdopted(quint64 link);
    // A line the link received or logged on link `link`: only what the target sent ("<< ") with
    // NAME in it counts as its answer, as the link's echo of its own GET_NAME request holds "NAME"
    // too; any line the target sent closes the troubleshooting dialog.
    void noteMessage(const QString &text, quint64 link);
    // The target stayed silent after the connect.
    void showTroubleshooting() { setTroubleshootingVisible(true); }

signals:
    void hasReceivedResponseChanged();
    void troubleshootingVisibleChanged();

private:
    void setTroubleshootingVisible(bool visible);
    void setHasReceivedResponse(bool received);

    bool m_hasReceivedResponse = false;
    bool m_troubleshootingVisible = false;
    // The link the screen has taken (0 before any), and the last link whose target answered.
    quint64 m_adoptedLink = 0;
    std::optional<quint64> m_answeredLink;
};

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Whether the connected target answers: a link adopted by the screen starts without an answer,
// the target's first NAME reply is one, and a target still silent 40 seconds after the connect
// raises the troubleshooting dialog, which the shooter dismisses and which closes by itself as
// soon as anything from the target arrives.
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

    // A new link was adopted: no answer from it yet.
    void linkAdopted();
    // A line the link received or logged: only what the target sent ("<< ") with NAME in it
    // counts as its answer, as the link's echo of its own GET_NAME request holds "NAME" too; any
    // line the target sent closes the troubleshooting dialog.
    void noteMessage(const QString &text);
    // The target stayed silent after the connect.
    void showTroubleshooting() { setTroubleshootingVisible(true); }

signals:
    void hasReceivedResponseChanged();
    void troubleshootingVisibleChanged();

private:
    void setTroubleshootingVisible(bool visible);

    bool m_hasReceivedResponse = false;
    bool m_troubleshootingVisible = false;
};

#pragma once

#include "data/enums.h"
#include "link/device_info.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the shooter answers the wrong-target dialog.
struct WrongDeviceAction
{
    enum class Kind { disconnect, changeEvent };
    Kind kind = Kind::disconnect;
    // The supported event chosen with changeEvent.
    std::optional<EventType> event;
};

// The dialog shown when a connected target cannot run the session's event: the target's model,
// the event, and the events the model can run. It cannot be dismissed without an action; the view
// shows it while `isOpen` and answers with disconnect() or changeEvent(row).
class WrongTargetDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The wrong-target dialog belongs to the scoring screen's connection menus")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(QString modelLabel READ modelLabel NOTIFY contentChanged)
    Q_PROPERTY(QString eventLabel READ eventLabel NOTIFY contentChanged)
    Q_PROPERTY(QStringList supportedEvents READ supportedEvents NOTIFY contentChanged)

public:
    using QObject::QObject;

    // Opens the dialog for the target and event; completes with the answer, or none when the
    // dialog is replaced by another before it was answered.
    virtual QCoro::Task<std::optional<WrongDeviceAction>> show(DeviceInfo info, EventType event);

    bool isOpen() const { return m_open; }
    const QString &modelLabel() const { return m_modelLabel; }
    const QString &eventLabel() const { return m_eventLabel; }
    // The labels of the events the target's model can run, in event order.
    QStringList supportedEvents() const;
    Q_INVOKABLE void disconnect();
    Q_INVOKABLE void changeEvent(int row);

signals:
    void isOpenChanged();
    void contentChanged();
    void opened();
    void answered();

private:
    void answer(std::optional<WrongDeviceAction> action);

    bool m_open = false;
    QString m_modelLabel;
    QString m_eventLabel;
    QList<EventType> m_supported;
    std::optional<WrongDeviceAction> m_answer;
};

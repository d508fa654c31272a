#pragma once

#include "data/enums.h"
#include "link/device_info.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the shooter answers the wrong-target dialog.
class OneShowing;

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
    Q_PROPERTY(QString targetName READ targetName NOTIFY contentChanged)
    Q_PROPERTY(QString modelKey READ modelKey NOTIFY contentChanged)
    Q_PROPERTY(QString version READ version NOTIFY contentChanged)
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(int recommendedRow READ recommendedRow NOTIFY contentChanged)
    Q_PROPERTY(QString useLabel READ useLabel NOTIFY contentChanged)

public:
    using QObject::QObject;

    // Opens the dialog for the target and event; completes with the answer, or none when the
    // dialog is replaced by another before it was answered.
    virtual QCoro::Task<std::optional<WrongDeviceAction>> show(DeviceInfo info, EventType event);

    bool isOpen() const { return m_open; }
    const QString &modelLabel() const { return m_modelLabel; }
    const QString &eventLabel() const { return m_eventLabel; }
    // The chip labels of the events the target's model can run, in the model's order.
    QStringList supportedEvents() const;
    // The target's name, or "Unknown Target".
    const QString &targetName() const { return m_targetName; }
    // "legacy", "model1", "model2" or "model3": the view's colour of the model.
    const QString &modelKey() const { return m_modelKey; }
    // "v1.0.9", or "Unknown" without a firmware number or version text.
    const QString &version() const { return m_version; }
    // "This 10m Air target does not support 25m Sports Pistol. Please select ..."; empty when the
    // model runs the event.
    const QString &message() const { return m_message; }
    // The row of the suggested event among supportedEvents, or -1.
    int recommendedRow() const;
    // "Use 25m Sports Pistol", or empty without a suggestion.
    QString useLabel() const;
    Q_INVOKABLE void disconnect();
    Q_INVOKABLE void changeEvent(int row);
    // "Use <event>": the suggested event.
    Q_INVOKABLE void useRecommended();
    // Closes the dialog without an answer (its show() completes with none): the target it asks
    // about has gone.
    void dismiss();

    // The chips' and the "Use" button's event names: the model check's, with "50m Rifle 3P".
    static QString chipLabel(EventType event);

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
    QString m_targetName;
    QString m_modelKey;
    QString m_version;
    QString m_message;
    std::optional<EventType> m_suggested;
    OneShowing *m_showing = nullptr; // the showing on screen; it ends with the answer
};

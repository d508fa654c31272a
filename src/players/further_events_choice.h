#pragma once

#include "data/enums.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The add-player dialog's "Add more events (optional)": whether the section is unfolded, the
// events it offers (every event but the main one, in enum order) and those ticked, in the order
// they were ticked. A tick outlives a change of the main event: an event ticked and then made the
// main one is neither offered nor counted as ticked while it stays the main one.
class FurtherEventsChoice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the add-player dialog's state")

    Q_PROPERTY(bool open MEMBER m_open NOTIFY openChanged)
    // {event, name} per event offered; a tick leaves it as it is (a list of check boxes made from
    // it keeps its boxes, and the keyboard's focus in them).
    Q_PROPERTY(QVariantList choices READ choices NOTIFY choicesChanged)
    // The events ticked, as their enum indexes.
    Q_PROPERTY(QVariantList ticked READ ticked NOTIFY tickedChanged)

public:
    using QObject::QObject;

    QVariantList choices() const;
    QVariantList ticked() const;
    // The ticked events in the order ticked, the main event left out.
    QList<EventType> tickedEvents() const;

    // The event `event` (an enum index) ticked or not; an index out of range is ignored.
    Q_INVOKABLE void setTicked(int event, bool checked);
    void setMainEvent(EventType event);
    // Folded, nothing ticked.
    void reset();

signals:
    void openChanged();
    void choicesChanged();
    void tickedChanged();

private:
    bool m_open = false;
    EventType m_main = EventType::airPistol10m;
    QList<EventType> m_ticked; // in the order ticked
};

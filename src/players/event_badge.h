#pragma once

#include "data/enums.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The small chip naming an event: its short name in the colours of the event's distance (blue for
// 10 m, green for 25 m, purple for 50 m).
struct EventBadgeStyle
{
    QString text;
    QColor textColor;
    QColor background;
};

EventBadgeStyle eventBadgeStyle(EventType event);

// The badge's texts and colours for the views, by the event's number (EventType's value). An
// unknown number reads as 10 m air pistol.
class EventBadges : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString text(int event) const;
    Q_INVOKABLE QColor textColor(int event) const;
    Q_INVOKABLE QColor background(int event) const;

private:
    static EventBadgeStyle styleOf(int event);
};

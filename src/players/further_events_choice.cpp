/*
 * Offers the enum's events as check box rows and keeps the ticks behind them. Rows and ticks are
 * handed out as indexes into allEventTypes(), while m_ticked stores the event values. The main
 * event is filtered out on reading but stays in m_ticked, so its tick shows again once another
 * event becomes the main one.
 */
#include "players/further_events_choice.h"

#include <QVariantMap>

QVariantList FurtherEventsChoice::choices() const
{
    QVariantList rows;
    const auto &events = allEventTypes();
    // `i` is the index in the full list, not the row: with the main event at index 0, the first
    // row carries 1.
    for (int i = 0; i < int(events.size()); ++i)
        if (events[i] != m_main)
            rows.append(QVariantMap{{QStringLiteral("event"), i}, {QStringLiteral("name"), displayName(events[i])}});
    return rows;
}

QVariantList FurtherEventsChoice::ticked() const
{
    QVariantList indexes;
    const auto &events = allEventTypes();
    for (int i = 0; i < int(events.size()); ++i)
        if (events[i] != m_main && m_ticked.contains(events[i]))
            indexes.append(i);
    return indexes;
}

QList<EventType> FurtherEventsChoice::tickedEvents() const
{
    QList<EventType> events = m_ticked;
    events.removeAll(m_main);
    return events;
}

void FurtherEventsChoice::setTicked(int event, bool checked)
{
    const auto &events = allEventTypes();
    if (event < 0 || event >= int(events.size()))
        return;
    const EventType type = events[event];
    // Keeps an event from entering m_ticked twice, and stays silent when nothing changes.
    if (checked == m_ticked.contains(type))
        return;
    if (checked)
        m_ticked.append(type);
    else
        m_ticked.removeAll(type);
    emit tickedChanged();
}

void FurtherEventsChoice::setMainEvent(EventType event)
{
    if (event == m_main)
        return;
    m_main = event;
    emit choicesChanged();
    // ticked() leaves out the main event, so its result can change although m_ticked did not.
    emit tickedChanged();
}

void FurtherEventsChoice::reset()
{
    if (m_open) {
        m_open = false;
        emit openChanged();
    }
    if (!m_ticked.isEmpty()) {
        m_ticked.clear();
        emit tickedChanged();
    }
}

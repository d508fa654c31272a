/*
 * Turns a player's stored sessions and events into flat row lists that QML views read by role.
 * Each setter swaps the whole list inside a model reset and announces a changed count after the
 * reset has ended. The views then fetch rows through rowCount, roleNames and data, with most of
 * the wording left to ProfileTexts.
 */
#include "players/profile_lists.h"

#include "players/profile_texts.h"

#include <algorithm>

// Sorts a copy, so the caller's list keeps its order. Starts of 09:00 and 11:00 in one mode come
// out as 11:00, 09:00, and a 12:00 session of a later-declared mode still follows them.
QList<SessionSummary> ProfileSessionsModel::grouped(const QList<SessionSummary> &sessions)
{
    QList<SessionSummary> ordered = sessions;
    // Modes in their declared order, each newest first; equal times keep the read order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const SessionSummary &a, const SessionSummary &b) {
        if (a.matchType != b.matchType)
            return int(a.matchType) < int(b.matchType);
        return a.startTime > b.startTime;
    });
    return ordered;
}

void ProfileSessionsModel::setSessions(const QList<SessionSummary> &sessions)
{
    const int before = m_sessions.size();
    beginResetModel();
    m_sessions = grouped(sessions);
    endResetModel();
    if (before != m_sessions.size())
        emit countChanged();
}

int ProfileSessionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_sessions.size());
}

QVariant ProfileSessionsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_sessions.size())
        return {};
    const SessionSummary &session = m_sessions.at(index.row());
    switch (role) {
    case GroupRole:
        return ProfileTexts::modeHeader(session.matchType);
    case TitleRole:
        return QStringLiteral("Score: ") + ProfileTexts::score(session.totalScore);
    case SubtitleRole:
        return ProfileTexts::sessionTime(session.startTime);
    case CompleteRole:
        return session.status == QLatin1String("complete");
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfileSessionsModel::roleNames() const
{
    return {{GroupRole, "group"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {CompleteRole, "complete"}};
}

void ProfileEventsModel::setEvents(const QList<PlayerEvent> &events, EventType currentEvent)
{
    // The row count depends on m_legacy as well as on the list, so it is asked before and after
    // the swap. Going from one stored event to none keeps it at 1 and sends no countChanged; the
    // first call on a fresh model goes from 0 to at least 1.
    const int before = rowCount();
    beginResetModel();
    m_events = events;
    m_legacy = events.isEmpty();
    m_legacyEvent = currentEvent;
    endResetModel();
    if (before != rowCount())
        emit countChanged();
}

int ProfileEventsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_legacy ? 1 : int(m_events.size());
}

QVariant ProfileEventsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The legacy row has no element behind it: m_events is empty then, so at() must not be reached
    // in that case.
    const EventType event = m_legacy ? m_legacyEvent : m_events.at(index.row()).eventType;
    switch (role) {
    case ShortNameRole:
        return shortName(event);
    case NameRole:
        return m_legacy ? QStringLiteral("Current event (legacy)") : displayName(event);
    case FiguresRole:
        return m_legacy ? QString() : ProfileTexts::eventFigures(m_events.at(index.row()));
    case LegacyRole:
        return m_legacy;
    case EventTypeRole:
        return int(event);
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfileEventsModel::roleNames() const
{
    return {{ShortNameRole, "shortName"}, {NameRole, "name"}, {FiguresRole, "figures"}, {LegacyRole, "legacy"},
            {EventTypeRole, "eventType"}};
}

#pragma once

#include "data/player_event.h"
#include "data/session_store.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The profile's sessions, grouped by match mode in the modes' declared order, each group newest
// first. One row per session; the view makes the rows it shows only, and a row carries only the
// texts of its card.
class ProfileSessionsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the profile's state")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { GroupRole = Qt::UserRole + 1, TitleRole, SubtitleRole, CompleteRole };

    explicit ProfileSessionsModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    // The sessions in the order the profile shows them.
    static QList<SessionSummary> grouped(const QList<SessionSummary> &sessions);

    void setSessions(const QList<SessionSummary> &sessions);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<SessionSummary> m_sessions;
};

// The profile's events: one row per registered event in the stored order, or one "Current event
// (legacy)" row for a player without event rows.
class ProfileEventsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the profile's state")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { ShortNameRole = Qt::UserRole + 1, NameRole, FiguresRole, LegacyRole, EventTypeRole };

    explicit ProfileEventsModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    void setEvents(const QList<PlayerEvent> &events, EventType currentEvent);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<PlayerEvent> m_events;
    EventType m_legacyEvent = EventType::airPistol10m;
    bool m_legacy = false;
};

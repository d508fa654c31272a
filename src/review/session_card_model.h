#pragma once

#include "data/player.h"
#include "data/session.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The cards of one tab of the session list: the finished or the unfinished sessions, in the order
// given. Each card's texts are made when the row is asked for.
class SessionCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the session list's state")

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        SessionIdRole = Qt::UserRole + 1,
        TitleRole,
        ProgressRole,
        ShotsTextRole,
        RemainingTextRole,
        ScoreTextRole,
        IsCompleteRole,
    };

    // complete: the tab of finished sessions. A card counts its session's match shots against the
    // match's own total (Session::matchTotalShots), so a 30-shot match reads "30/30" when done.
    SessionCardModel(bool complete, std::optional<Player> player, QObject *parent = nullptr);

    int count() const { return int(m_sessions.size()); }
    // Takes the sessions of this tab from a sorted list of all of them.
    void setSessions(const QList<Session> &sessions);
    const QList<Session> &sessions() const { return m_sessions; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "<player> • <mode> • <score> pts ✓|▶ • <date and time>".
    QString title(const Session &session) const;

signals:
    void countChanged();

private:
    bool m_complete;
    std::optional<Player> m_player;
    QList<Session> m_sessions;
};

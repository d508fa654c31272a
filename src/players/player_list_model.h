#pragma once

#include "data/player.h"

#include <QAbstractListModel>
#include <QDate>
#include <QList>
#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The loaded players in their loaded order (most recently active first). A row's texts are made
// when a view asks for them, so only the rows on screen cost anything.
class PlayerListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the player list's state")

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PlayerIdRole = Qt::UserRole + 1,
        NameRole,
        CategoryRole,   // Player::categoryDisplay
        BestScoreRole,  // "Best Score: 0.0"
        PhotoSourceRole, // image source, empty for the default avatar
        IsMaleRole,
        EventNameRole, // the long name of Player::currentEventType
    };
    Q_ENUM(Role)

    // `today` gives the day the ages are counted to.
    explicit PlayerListModel(std::function<QDate()> today, QObject *parent = nullptr);

    int count() const { return int(m_players.size()); }
    const QList<Player> &players() const { return m_players; }
    const Player *playerById(const QString &id) const;
    void setPlayers(QList<Player> players);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString bestScoreText(double bestScore);
    // "Best Score: 522" for a player whose event shows whole rings, else as above.
    static QString bestScoreText(const Player &player);

signals:
    void countChanged();

private:
    std::function<QDate()> m_today;
    QList<Player> m_players;
};

// The shown list: the players whose name contains the search text, in any case.
class PlayerSearchModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the player list's state")

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit PlayerSearchModel(PlayerListModel *source, QObject *parent = nullptr);

    int count() const { return rowCount(); }
    void setQuery(const QString &query);
    // The player id of a shown row (empty when out of range).
    Q_INVOKABLE QString playerIdAt(int row) const;

signals:
    void countChanged();
};

/*
 * Supplies the player list to the views in two layers. PlayerListModel holds the loaded players
 * and turns one into texts when a role is read; PlayerSearchModel filters it by name and is what
 * supplies the shown rows. setPlayers replaces the whole list in a reset, which the search model
 * passes on as its own modelReset and so as countChanged.
 */
#include "players/player_list_model.h"

#include "core/text_format.h"
#include "players/player_photos.h"
#include "players/profile_texts.h"

PlayerListModel::PlayerListModel(std::function<QDate()> today, QObject *parent)
    : QAbstractListModel(parent), m_today(std::move(today))
{
}

// A linear search. The pointer leads into m_players and is good until the next setPlayers; copy
// the player to keep it across a wait.
const Player *PlayerListModel::playerById(const QString &id) const
{
    for (const Player &player : m_players) {
        if (player.id == id)
            return &player;
    }
    return nullptr;
}

void PlayerListModel::setPlayers(QList<Player> players)
{
    const int before = count();
    beginResetModel();
    m_players = std::move(players);
    endResetModel();
    if (before != count())
        emit countChanged();
}

int PlayerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QString PlayerListModel::bestScoreText(double bestScore)
{
    return QStringLiteral("Best Score: ") + fixedText(bestScore, 1);
}

QString PlayerListModel::bestScoreText(const Player &player)
{
    // The callback formats scores with one decimal, for the events that do not show whole rings.
    return QStringLiteral("Best Score: ") +
           ProfileTexts::bestScore(player, [](double best) { return fixedText(best, 1); });
}

QVariant PlayerListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Player &player = m_players.at(index.row());
    switch (role) {
    case PlayerIdRole:
        return player.id;
    case Qt::DisplayRole:
    case NameRole:
        return player.name;
    case CategoryRole:
        // The day is asked for at each read, so a category read after midnight counts the age to
        // the new day.
        return player.categoryDisplay(m_today());
    case BestScoreRole:
        return bestScoreText(player);
    case PhotoSourceRole:
        return PlayerPhotos::photoSource(player.photoPath);
    case IsMaleRole:
        return player.isMale;
    case EventNameRole:
        return displayName(player.currentEventType());
    default:
        return {};
    }
}

QHash<int, QByteArray> PlayerListModel::roleNames() const
{
    return {{PlayerIdRole, "playerId"},   {NameRole, "name"},           {CategoryRole, "category"},
            {BestScoreRole, "bestScore"}, {PhotoSourceRole, "photoSource"}, {IsMaleRole, "isMale"},
            {EventNameRole, "eventName"}};
}

PlayerSearchModel::PlayerSearchModel(PlayerListModel *source, QObject *parent) : QSortFilterProxyModel(parent)
{
    setSourceModel(source);
    setFilterRole(PlayerListModel::NameRole);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    // A new query shows up as rows inserted or removed, a reload as a reset; `count` has no signal
    // of its own in the base class, so these are relayed.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, signal, this, &PlayerSearchModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &PlayerSearchModel::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &PlayerSearchModel::countChanged);
}

void PlayerSearchModel::setQuery(const QString &query)
{
    // Blanks around the query are no part of a name to find ("  Ana " finds Ana).
    setFilterFixedString(query.trimmed());
}

QString PlayerSearchModel::playerIdAt(int row) const
{
    // A row out of range gives an invalid index, whose data is an empty variant and so an empty
    // string.
    return data(index(row, 0), PlayerListModel::PlayerIdRole).toString();
}

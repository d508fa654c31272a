/*
 * Turns saved targets into the rows of a flat list model and works out the texts each card shows.
 * setCards replaces the whole list and the time the last-connected texts count from;
 * setLiveAddresses then changes nothing but the online flags. Rows are served in the order they
 * were passed in, without sorting, so the caller must hand them over already grouped by section.
 */
#include "connection/saved_device_card_model.h"

#include "connection/connection_presentation.h"
#include "discovery/lane_name.h"

namespace SavedDeviceCard {

QString laneName(const SavedDevice &device)
{
    return LaneName::masked(device.ipAddress);
}

QString title(const SavedDevice &device)
{
    return device.name.isEmpty() ? laneName(device) : device.name;
}

} // namespace SavedDeviceCard

QString SavedDeviceCardModel::sectionName(Section section)
{
    switch (section) {
    case Section::favorites:
        return QStringLiteral("Favorites");
    case Section::recent:
        return QStringLiteral("Recent");
    case Section::discovered:
        break;
    }
    return QStringLiteral("Discovered");
}

int SavedDeviceCardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

// The pointer leads into m_cards, so it must not be kept across a call to setCards.
const SavedDeviceCardModel::Card *SavedDeviceCardModel::card(int row) const
{
    return row >= 0 && row < m_cards.size() ? &m_cards.at(row) : nullptr;
}

QVariant SavedDeviceCardModel::data(const QModelIndex &index, int role) const
{
    const Card *card = index.isValid() ? this->card(index.row()) : nullptr;
    if (!card)
        return {};
    const SavedDevice &device = card->device;
    switch (role) {
    case DeviceIdRole:
        return device.id;
    case Qt::DisplayRole:
    case TitleRole:
        return SavedDeviceCard::title(device);
    case SectionRole:
        return sectionName(card->section);
    case SectionStartRole:
        // Sections favorites, favorites, recent give true, false, true. Row 0 is tested first, so
        // the row before it is never read.
        return index.row() == 0 || m_cards.at(index.row() - 1).section != card->section;
    case ConnectedRole:
        return card->connected;
    case OnlineRole:
        return card->online;
    case ModeRole:
        return ConnectionPresentation::modeKey(device.lastNetworkMode);
    case ModelTagRole:
        return ConnectionPresentation::modelTag(device.model);
    case ModelKeyRole:
        return ConnectionPresentation::modelKey(device.model);
    case LastConnectedRole:
        // Counted from the time given to setCards, so the text does not age until the next load.
        return device.lastConnectedDisplay(m_now);
    case FavoriteRole:
        return device.isFavorite;
    case DefaultRole:
        return device.isDefault;
    default:
        return {};
    }
}

QHash<int, QByteArray> SavedDeviceCardModel::roleNames() const
{
    return {{DeviceIdRole, "deviceId"},       {TitleRole, "title"},
            {SectionRole, "section"},         {SectionStartRole, "sectionStart"},
            {ConnectedRole, "connected"},     {OnlineRole, "online"},
            {ModeRole, "mode"},               {ModelTagRole, "modelTag"},
            {ModelKeyRole, "modelKey"},       {LastConnectedRole, "lastConnected"},
            {FavoriteRole, "favorite"},       {DefaultRole, "isDefault"}};
}

void SavedDeviceCardModel::setCards(QList<Card> cards, const QDateTime &now)
{
    // Compared before the move below replaces the old list; a reload of the same length resets the
    // model without announcing a new count.
    const bool countMoves = cards.size() != m_cards.size();
    beginResetModel();
    m_cards = std::move(cards);
    m_now = now;
    endResetModel();
    if (countMoves)
        emit countChanged();
}

void SavedDeviceCardModel::setLiveAddresses(const QSet<QString> &live)
{
    for (int row = 0; row < m_cards.size(); ++row) {
        Card &card = m_cards[row];
        // The connected target stays online even when the scanner has not found its address.
        const bool online = card.connected || live.contains(card.device.ipAddress);
        if (online == card.online)
            continue;
        card.online = online;
        const QModelIndex at = index(row);
        // Names the one role that changed, so a view need not read the rest of the card again.
        emit dataChanged(at, at, {OnlineRole});
    }
}

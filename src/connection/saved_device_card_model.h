#pragma once

#include "discovery/saved_device.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What one saved-target card shows, worked out from the row: its title, its lane name and the
// section it is listed under.
namespace SavedDeviceCard {
// The lane name of the target's address: "Direct AP", "Lane007", else the address masked.
QString laneName(const SavedDevice &device);
// The target's name, or its lane name when the name is empty.
QString title(const SavedDevice &device);
} // namespace SavedDeviceCard

// The saved targets the connection dropdown lists, one card per row, grouped in the sections
// "Favorites", "Recent" and "Discovered" (in that order; a row starts its section when the row
// before it lies in another). The lists are replaced whole after each load; the live dots follow
// the scanner's finds row by row.
class SavedDeviceCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The cards belong to the connection dropdown")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum class Section { favorites, recent, discovered };
    enum Role {
        DeviceIdRole = Qt::UserRole + 1,
        TitleRole,
        SectionRole,      // "Favorites", "Recent", "Discovered"
        SectionStartRole, // the first card of its section
        ConnectedRole,
        OnlineRole,
        ModeRole,      // "direct", "range", "lan", or "" without a recorded mode
        ModelTagRole,  // "10m", "Pro", "Rifle", or "" without a recorded model
        ModelKeyRole,  // "legacy", "model1", "model2", "model3", or ""
        LastConnectedRole,
        FavoriteRole,
        DefaultRole,
    };

    struct Card
    {
        SavedDevice device;
        Section section = Section::discovered;
        bool connected = false;
        bool online = false;
    };

    using QAbstractListModel::QAbstractListModel;

    static QString sectionName(Section section);

    int count() const { return int(m_cards.size()); }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Card> &cards() const { return m_cards; }
    // The card of `row`, or null.
    const Card *card(int row) const;

    // Replaces the lists; `now` dates the "last connected" texts.
    void setCards(QList<Card> cards, const QDateTime &now);
    // A card is online when its address is live or it is the connected target.
    void setLiveAddresses(const QSet<QString> &live);

signals:
    void countChanged();

private:
    QList<Card> m_cards;
    QDateTime m_now;
};

#pragma once

#include "data/enums.h"
#include "data/player.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The rows of the event picker: one per registered event of the player, in the player's order,
// each with its long name and its figures ("3 sessions | PB: 587.0 | Avg: -").
class EventTileModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the event picker")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { EventTypeRole = Qt::UserRole + 1, NameRole, FiguresRole };

    explicit EventTileModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    void setEvents(const QList<PlayerEvent> &events);
    const QList<PlayerEvent> &events() const { return m_events; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<PlayerEvent> m_events;
};

// The event picker sheet: asks which of a player's registered events this visit is for, or hands
// back a request to merge a duplicate profile into the player. Opened by ask(); it closes with a
// tile's event, with the merge request, or with nothing when it is dismissed.
class EventPickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the player list's state")

    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(EventTileModel *tiles READ tiles CONSTANT)

public:
    // What the sheet closed with: a tile's event, or the merge request (no event then).
    struct Result
    {
        std::optional<EventType> eventType;
        bool mergeRequested = false;
    };

    explicit EventPickerState(QObject *parent = nullptr);
    ~EventPickerState() override;

    bool isOpen() const { return m_pending != nullptr; }
    QString title() const { return m_title; }
    EventTileModel *tiles() const { return m_tiles; }
    const std::optional<Player> &player() const { return m_player; }

    // Opens the sheet for `player` and completes when it closes: nothing when it was dismissed.
    QCoro::Task<std::optional<Result>> ask(Player player);

    // A tap on the tile in `row`.
    Q_INVOKABLE void choose(int row);
    // "Merge Another Profile".
    Q_INVOKABLE void requestMerge();
    // A tap outside, a drag down, Escape or back.
    Q_INVOKABLE void dismiss();


signals:
    void openChanged();
    void titleChanged();

private:
    class Answer;
    void close(std::optional<Result> result);

    EventTileModel *m_tiles;
    QString m_title;
    std::optional<Player> m_player;
    std::shared_ptr<Answer> m_pending;
};

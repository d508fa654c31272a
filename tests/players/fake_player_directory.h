#pragma once

#include "players/image_picker.h"
#include "players/player_directory.h"

#include <QCoroSignal>
#include <QObject>

#include <stdexcept>

// A player directory in memory whose calls can be made to fail or to hang until released.
class FakePlayerDirectory final : public QObject, public PlayerDirectory
{
    Q_OBJECT

public:
    QList<Player> players;
    QHash<QString, QString> pins;
    std::optional<QString> listError;
    std::optional<QString> insertError;
    bool holdInserts = false;
    bool hangPinChecks = false;
    int inserts = 0;
    int pinChecks = 0;
    QStringList lastActiveWrites;
    QList<QPair<QString, EventType>> eventUses;

    QCoro::Task<QList<Player>> listPlayers() override
    {
        if (listError)
            throw std::runtime_error(listError->toStdString());
        co_return QList<Player>(players); // a copy: co_return of a member would move it out
    }
    QCoro::Task<QString> insertPlayer(Player player) override
    {
        ++inserts;
        if (holdInserts)
            co_await qCoro(this, &FakePlayerDirectory::released);
        if (insertError)
            throw std::runtime_error(insertError->toStdString());
        pins.insert(player.id, player.pin);
        players.prepend(player);
        co_return player.id;
    }
    QCoro::Task<> deletePlayer(QString id) override
    {
        players.removeIf([&](const Player &p) { return p.id == id; });
        co_return;
    }
    QCoro::Task<bool> verifyPlayerPin(QString id, QString entered) override
    {
        ++pinChecks;
        if (hangPinChecks)
            co_await qCoro(this, &FakePlayerDirectory::released);
        const QString stored = pins.value(id);
        co_return !stored.isEmpty() && stored == entered;
    }
    QCoro::Task<> updatePlayerLastActive(QString id) override
    {
        lastActiveWrites << id;
        co_return;
    }
    QCoro::Task<> updateEventLastUsed(QString id, EventType event) override
    {
        eventUses.append({id, event});
        co_return;
    }

    void release() { emit released(); }

signals:
    void released();
};

// An image picker that answers with a prepared file, nothing, or an error.
class FakeImagePicker final : public ImagePicker
{
public:
    std::optional<QString> answer;
    bool fail = false;
    int asked = 0;

    QCoro::Task<std::optional<QString>> pickImage() override
    {
        ++asked;
        if (fail)
            throw std::runtime_error("picker failed");
        co_return std::optional<QString>(answer);
    }
};

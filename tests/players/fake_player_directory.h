/*
 * Stands in for the stored players and the image picker with plain lists, maps and switches that a
 * test sets directly. The calls are coroutines, so an error thrown inside one reaches the caller
 * when it awaits the task. Calls told to hold wait on one shared signal, which release() emits,
 * and then carry on from where they stopped. Counters and lists of writes let a test see which
 * calls arrived.
 */
#pragma once

#include "players/image_picker.h"
#include "players/player_directory.h"

#include <QCoroSignal>
#include <QFile>
#include <QObject>

#include <stdexcept>

// A player directory in memory whose calls can be made to fail or to hang until released.
class FakePlayerDirectory final : public QObject, public PlayerDirectory
{
    Q_OBJECT

public:
    QList<Player> players;
    // Kept by player id, apart from the player records. A player put straight into the list has no
    // entry here, so a PIN check on it fails until one is added.
    QHash<QString, QString> pins;
    std::optional<QString> listError;
    std::optional<QString> insertError;
    // Read when the call begins. Clearing it later does not free an insert that is already
    // waiting; release() does.
    bool holdInserts = false;
    bool hangPinChecks = false;
    int inserts = 0;
    int pinChecks = 0;
    QStringList lastActiveWrites;
    QList<QPair<QString, EventType>> eventUses;
    // The profile's side.
    QHash<QString, QList<SessionSummary>> sessions;
    std::optional<QString> sessionsError;
    std::optional<QString> writeError; // every profile write fails with it
    QStringList photoWrites;
    QStringList photoRemovals; // files removePhotoIfUnnamed removed
    QList<QPair<QString, QString>> merges;
    bool holdMerges = false;

    QCoro::Task<QList<Player>> listPlayers() override
    {
        if (listError)
            throw std::runtime_error(listError->toStdString());
        co_return QList<Player>(players); // a copy: co_return of a member would move it out
    }
    QCoro::Task<QString> insertPlayer(Player player) override
    {
        // Counted before the hold and before the error, so a test can see that an insert has
        // arrived while it is still waiting.
        ++inserts;
        if (holdInserts)
            co_await qCoro(this, &FakePlayerDirectory::released);
        // Looked at after the hold, so a test can let an insert wait, set the error and then
        // release it into failure.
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
        // An unknown id yields an empty stored PIN. Without the first test, an empty entry would
        // match it and pass.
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

    QCoro::Task<std::optional<Player>> getPlayerById(QString id) override
    {
        for (const Player &p : players) {
            if (p.id == id)
                co_return std::optional<Player>(p);
        }
        co_return std::nullopt;
    }
    QCoro::Task<QList<SessionSummary>> loadSessionSummaries(QString playerId) override
    {
        if (sessionsError)
            throw std::runtime_error(sessionsError->toStdString());
        co_return QList<SessionSummary>(sessions.value(playerId));
    }
    QCoro::Task<QList<PlayerEvent>> getPlayerEvents(QString playerId) override
    {
        Player *p = find(playerId);
        co_return p ? QList<PlayerEvent>(p->events) : QList<PlayerEvent>();
    }
    QCoro::Task<> updatePlayerPin(QString id, QString pin) override
    {
        failIfAsked();
        pins.insert(id, pin);
        co_return;
    }
    // Returns the earlier photo only when the path changes. Going from a.png to b.png gives back
    // a.png; writing b.png again gives nothing. An unknown id also gives nothing, though the write
    // is still recorded.
    QCoro::Task<std::optional<QString>> updatePlayerPhoto(QString id, QString photoPath) override
    {
        failIfAsked();
        photoWrites << photoPath;
        std::optional<QString> replaced;
        if (Player *p = find(id)) {
            if (p->photoPath != photoPath)
                replaced = p->photoPath;
            p->photoPath = photoPath;
        }
        co_return replaced;
    }
    // A file that some player still names is kept and the answer is false. Otherwise the path is
    // recorded before the removal, so it is listed even if the file could not be deleted.
    QCoro::Task<bool> removePhotoIfUnnamed(QString path) override
    {
        for (const Player &p : players)
            if (p.photoPath == path)
                co_return false;
        photoRemovals << path;
        co_return QFile::remove(path);
    }
    QCoro::Task<> saveProfileFields(QString id, PlayerStore::PlayerProfileChanges changes) override
    {
        failIfAsked();
        if (Player *p = find(id)) {
            *p = p->copyWith(changes);
        }
        co_return;
    }
    QCoro::Task<> addPlayerEvent(PlayerEvent event) override
    {
        failIfAsked();
        Player *p = find(event.playerId);
        // Adding an event the player already has changes nothing, and an unknown player id is
        // passed over silently.
        if (p && !p->events.contains(event))
            p->events.append(event);
        co_return;
    }
    QCoro::Task<> mergeProfiles(QString keepId, QString mergeId) override
    {
        if (holdMerges)
            co_await qCoro(this, &FakePlayerDirectory::released);
        // Comes after the hold, so a failed merge leaves both profiles and the list of merges
        // untouched.
        failIfAsked();
        merges.append({keepId, mergeId});
        players.removeIf([&](const Player &p) { return p.id == mergeId; });
        co_return;
    }

    // Wakes every call waiting at this moment, whichever kind it is. A call made later with its
    // switch still on waits for the next release.
    void release() { emit released(); }

private:
    // The pointer leads into the list itself, so edits through it stick. It must not be kept
    // across an insert or removal, which may move the elements.
    Player *find(const QString &id)
    {
        for (Player &p : players) {
            if (p.id == id)
                return &p;
        }
        return nullptr;
    }
    void failIfAsked()
    {
        if (writeError)
            throw std::runtime_error(writeError->toStdString());
    }

public:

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
        // Counted before the failure, so a refused request is seen as well.
        ++asked;
        if (fail)
            throw std::runtime_error("picker failed");
        co_return std::optional<QString>(answer);
    }
};

#pragma once

#include "data/player_event.h"
#include "data/session.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class DatabaseWorker;
class QThreadPool;
class SqliteDb;

// A player's registered events and stored sessions, as they stood at one moment.
struct PlayerHistory
{
    QList<PlayerEvent> events;
    QList<Session> sessions;
};

// Reads players' whole histories for long work beside a live match (the automatic backup of every
// player): through a read-only connection of its own, on a thread of its own, so the database
// worker, which runs the match's saves, never waits behind these reads. The database's
// write-ahead log lets this reader and the worker's writes run at the same time. Each history is
// read in one read transaction: a save that commits meanwhile is in it whole or not at all.
//
// The reading thread runs at idle priority: it never holds a core that the match's threads (the
// user-interface thread, the database worker) are waiting for.
//
// The connection opens at the first read, once the worker has opened (created or upgraded) the
// file, and closes with the reader; a reader made for one piece of work does not keep the file
// open after it.
class PlayerHistoryReader
{
public:
    explicit PlayerHistoryReader(DatabaseWorker &worker);
    // Waits for a read under way, then closes the connection.
    ~PlayerHistoryReader();
    PlayerHistoryReader(const PlayerHistoryReader &) = delete;
    PlayerHistoryReader &operator=(const PlayerHistoryReader &) = delete;

    // The player's events and sessions (sessions read as the history readers read them: an
    // unreadable session is left out with a log line; shot times stored as numbers come as UTC
    // times, for a file's local texts written through LocalTimeTexts). A failure of the read itself (the file
    // cannot be opened, a table is missing) raises.
    QCoro::Task<PlayerHistory> read(QString playerId);

private:
    DatabaseWorker &m_worker;
    std::unique_ptr<QThreadPool> m_thread;
    // Used on m_thread only, one read at a time.
    std::shared_ptr<SqliteDb> m_db;
};

// Makes the history readers of the application's database for work outside the data library (the
// automatic backup): each reader is made for one piece of work and opens its own connection, and
// the worker it reads beside stays out of the caller's reach.
class PlayerHistoryReaders
{
public:
    explicit PlayerHistoryReaders(DatabaseWorker &worker) : m_worker(worker) {}

    std::unique_ptr<PlayerHistoryReader> open() const { return std::make_unique<PlayerHistoryReader>(m_worker); }

private:
    DatabaseWorker &m_worker;
};

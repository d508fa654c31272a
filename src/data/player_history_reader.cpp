#include "data/player_history_reader.h"

#include "core/background_yield.h"
#include "core/pending_work.h"

#include "data/database_worker.h"
#include "data/player_store.h"
#include "data/session_history.h"
#include "data/sqlite_db.h"

#include <QCoroFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

PlayerHistoryReader::PlayerHistoryReader(DatabaseWorker &worker)
    : m_worker(worker), m_thread(std::make_unique<QThreadPool>()), m_db(std::make_shared<SqliteDb>())
{
    // One thread, kept while the reader lives: the connection is used by one thread at a time.
    m_thread->setMaxThreadCount(1);
    m_thread->setExpiryTimeout(-1);
    // Only idle cores read: a live match's threads take the core back the moment they wake.
    m_thread->setThreadPriority(QThread::IdlePriority);
}

PlayerHistoryReader::~PlayerHistoryReader()
{
    m_thread->waitForDone();
    m_db->close();
}

QCoro::Task<PlayerHistory> PlayerHistoryReader::read(QString playerId)
{
    // The worker creates or upgrades the file; this connection only ever reads what it made.
    auto opening = m_worker.database();
    co_await std::move(opening);
    QFuture<PlayerHistory> reading = QtConcurrent::run(m_thread.get(), [db = m_db, path = m_worker.databasePath(), playerId] {
        const BackgroundYield::Scope background;
        if (!db->isOpen()) {
            db->openReadOnly(path);
            db->giveWayInsideSteps();
            // As the worker's connection: a whole history touches every page of the shot tables.
            db->exec(QStringLiteral("PRAGMA mmap_size=268435456"));
        }
        return db->transaction(
            [&] {
                PlayerHistory history;
                history.events = PlayerStore::readPlayerEvents(*db, playerId);
                // Shot times as UTC: thousands of local-time look-ups here would hold the process's
                // time-zone locks the live match's clock readings wait on.
                SessionHistory::Selection selection = SessionHistory::byPlayer(playerId);
                selection.shotTimes = Qt::UTC;
                history.sessions = SessionHistory::readTolerant(*db, selection);
                return history;
            },
            TransactionMode::deferred);
    });
    co_return co_await PendingWork::awaited(std::move(reading));
}

#pragma once

#include "data/database_helper.h"

#include <utility>

// The tests' and benchmarks' way onto the database worker and its connection: they set up rows,
// inject faults and read back what the stores wrote with statements of their own. The application's
// code has no such access; it goes through the stores' typed operations.
class DatabaseTestAccess
{
public:
    explicit DatabaseTestAccess(DatabaseHelper &database)
        : m_worker(*database.m_worker)
    {
    }
    explicit DatabaseTestAccess(DatabaseWorker &worker)
        : m_worker(worker)
    {
    }

    // The worker itself: its state (open, reset, the last file set aside), its write bound's
    // clock, and stores and readers made over it by a test.
    DatabaseWorker &worker() { return m_worker; }

    template<typename F>
    auto run(F work)
    {
        return m_worker.run(std::move(work));
    }

    template<typename F>
    auto runWrite(F work)
    {
        return m_worker.runWrite(std::move(work));
    }

    template<typename F>
    auto runTransaction(F work, TransactionMode mode = TransactionMode::exclusive)
    {
        return m_worker.runTransaction(std::move(work), mode);
    }

private:
    DatabaseWorker &m_worker;
};

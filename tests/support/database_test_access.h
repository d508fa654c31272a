#pragma once

#include "data/database_helper.h"

#include <utility>

// The tests' and benchmarks' way onto the database worker's connection: they set up rows, inject
// faults and read back what the stores wrote with statements of their own. The application's
// code has no such access; it goes through the stores' typed operations.
class DatabaseTestAccess
{
public:
    explicit DatabaseTestAccess(DatabaseHelper &helper)
        : m_helper(helper.worker())
    {
    }
    explicit DatabaseTestAccess(DatabaseWorker &worker)
        : m_helper(worker)
    {
    }

    template<typename F>
    auto run(F work)
    {
        return m_helper.run(std::move(work));
    }

    template<typename F>
    auto runWrite(F work)
    {
        return m_helper.runWrite(std::move(work));
    }

    template<typename F>
    auto runTransaction(F work, TransactionMode mode = TransactionMode::exclusive)
    {
        return m_helper.runTransaction(std::move(work), mode);
    }

private:
    DatabaseWorker &m_helper;
};

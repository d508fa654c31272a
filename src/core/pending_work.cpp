/*
 * Keeps one process-wide atomic count of the living Scope objects, which other threads may read.
 */
#include "core/pending_work.h"

#include <atomic>

namespace {

std::atomic<int> g_count{0};

} // namespace

namespace PendingWork {

Scope::Scope()
{
    g_count.fetch_add(1, std::memory_order_acq_rel);
}

// Delegates to the default constructor, so the copy's own destructor has an increment to undo.
Scope::Scope(const Scope &) : Scope()
{
}

Scope::~Scope()
{
    g_count.fetch_sub(1, std::memory_order_acq_rel);
}

int count()
{
    return g_count.load(std::memory_order_acquire);
}

} // namespace PendingWork

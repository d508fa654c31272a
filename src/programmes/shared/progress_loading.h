#pragma once

#include <QCoroTask>

#include <optional>
#include <stdexcept>

// A player's progress in an event as a programme service loads it: the stored record, or, only
// when no row is stored, `fresh`, stored with an insert that never replaces a row. A row stored
// in the meantime wins and is read instead. A read that fails (an error, or a row that cannot be
// read) is passed on, never taken for a missing row, so a stored progress is never replaced.
//
// `read()` answers QCoro::Task<std::optional<Record>>; `create(record)` answers QCoro::Task<bool>
// (false: a row was already there); `created()` is told when the fresh record was stored.
template<typename Record, typename Read, typename Create, typename Created>
QCoro::Task<Record> loadOrCreateProgress(Read read, Create create, Record fresh, Created created)
{
    auto reading = read();
    std::optional<Record> stored = co_await std::move(reading);
    if (stored)
        co_return *stored;
    auto creating = create(fresh);
    if (co_await std::move(creating)) {
        created();
        co_return fresh;
    }
    auto rereading = read();
    stored = co_await std::move(rereading);
    if (!stored)
        throw std::runtime_error("progress row neither created nor found");
    co_return *stored;
}

/*
 * Keeps settings in a hash and records the key of each successful write in order, so a test can
 * seed values and check what was stored. A fail flag makes the matching call throw inside its
 * coroutine.
 */
#pragma once

#include "ui/shell_settings.h"

#include <QHash>

#include <stdexcept>

// An in-memory settings store whose reads and writes can be made to fail.
class FakeShellSettings final : public ShellSettings
{
public:
    QCoro::Task<std::optional<QVariant>> read(QString key) override
    {
        // Counted before the failure check, so a read that throws counts too.
        ++reads;
        if (failReads)
            throw std::runtime_error("settings store unreadable");
        if (!values.contains(key))
            co_return std::nullopt;
        co_return values.value(key);
    }

    QCoro::Task<> write(QString key, QVariant value) override
    {
        // Thrown before either insert, so a failed write leaves both values and writes unchanged.
        if (failWrites)
            throw std::runtime_error("disk full");
        values.insert(key, value);
        writes.append(key);
        co_return;
    }

    QHash<QString, QVariant> values;
    QStringList writes;
    int reads = 0;
    bool failReads = false;
    bool failWrites = false;
};

#pragma once

#include "data/sqlite_db.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QCoroTask>

#include <exception>
#include <optional>

#include <gtest/gtest.h>

// SQL scripts that build database files of older schema versions.
inline QString databaseFixture(const QString &name)
{
    return QStringLiteral(TARVEX_DATABASE_FIXTURES "/") + name;
}

// Writes a database file from fixture scripts (run in order) and extra statements.
inline void buildDatabaseFile(const QString &path, const QStringList &scripts, const QStringList &extraSql = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    SqliteDb db;
    db.open(path);
    for (const QString &script : scripts) {
        QFile file(databaseFixture(script));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << script.toStdString();
        db.exec(QString::fromUtf8(file.readAll()));
    }
    for (const QString &sql : extraSql)
        db.exec(sql);
}

// The tables (with their column names in order) and the named indexes of a file, as SQLite's
// catalogue reports them.
struct FileLayout
{
    QMap<QString, QStringList> tables;
    QSet<QString> indexes;
    int userVersion = -1;

    QSet<QString> columnSet(const QString &table) const
    {
        const QStringList columns = tables.value(table);
        return QSet<QString>(columns.begin(), columns.end());
    }
};

inline FileLayout readFileLayout(const QString &path)
{
    FileLayout layout;
    SqliteDb db;
    db.open(path);
    layout.userVersion = db.userVersion();
    for (const SqlRow &row : db.query(QStringLiteral("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"))) {
        const QString name = row.value(QStringLiteral("name")).toString();
        if (row.value(QStringLiteral("type")).toString() == QLatin1String("table"))
            layout.tables.insert(name, db.columnNames(name));
        else if (row.value(QStringLiteral("type")).toString() == QLatin1String("index"))
            layout.indexes.insert(name);
    }
    return layout;
}

// A test with its own HOME; the database file lies in the application-support folder.
class DatabaseFileTest : public TempHomeTest
{
protected:
    QString dbPath() const { return QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")); }
};

// Runs a task to completion on a nested event loop and returns its result or rethrows its error.
// (QCoro's waitFor never returns when the task fails, so the error is caught inside first.)
namespace database_test_detail {
template<typename T>
QCoro::Task<std::optional<T>> catching(QCoro::Task<T> task, std::exception_ptr *error)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    co_return std::nullopt;
}

inline QCoro::Task<bool> catchingVoid(QCoro::Task<> task, std::exception_ptr *error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    co_return true;
}
} // namespace database_test_detail

template<typename T>
T runDb(QCoro::Task<T> &&task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(database_test_detail::catchingVoid(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result = QCoro::waitFor(database_test_detail::catching(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

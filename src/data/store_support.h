#pragma once

#include "data/sqlite_db.h"

#include <QString>
#include <QVariantMap>

#include <exception>

// Small helpers shared by the session, player, programme and focus stores.
//
// The stores keep every awaited call in a named task (`auto pending = run(...); co_await
// std::move(pending);`) rather than awaiting the call expression itself: g++ 12 destroys the
// argument temporaries of a coroutine call made inside co_await twice.
namespace StoreSupport {

// The current local time as ISO-8601 text, read from the process clock.
QString nowText();

// The text form of an error as the debug lines show it.
QString errorText(const std::exception &error);

// The entries of `values` whose keys are columns of `table` in the database layout. Keys that name
// no column are left out (with one debug console line naming them), so a column name in a
// statement never comes from outside the fixed layout.
QVariantMap layoutColumnsOnly(const QString &table, const QVariantMap &values);

// Gives a players row the values of a player stored for the first time: creation, update and
// last-activity times of `now`, and zero totals.
void setNewPlayerValues(QVariantMap &row, const QString &now);

// A row as debug text: "{key: value, ...}" with the PIN left out.
QString rowText(const SqlRow &row);

} // namespace StoreSupport

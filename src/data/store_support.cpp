/*
 * Helpers that stores use to prepare rows for writing and to turn times, errors and rows into
 * text. They keep no state of their own; the time comes from the shared clock and the permitted
 * columns from the database schema.
 */
#include "data/store_support.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/database_schema.h"
#include "data/log_category.h"

#include <QStringList>

namespace StoreSupport {

QString nowText()
{
    return isoLocalText(Clock::instance().now());
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

QVariantMap layoutColumnsOnly(const QString &table, const QVariantMap &values)
{
    const DatabaseSchema::Table *layout = DatabaseSchema::table(table);
    QVariantMap kept;
    QStringList dropped;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // For a table the schema does not know, layout is null, so every key is dropped and the
        // result is empty.
        if (layout && layout->column(it.key()))
            kept.insert(it.key(), it.value());
        else
            dropped << it.key();
    }
    if (!dropped.isEmpty())
        qCInfo(lcData).noquote() << QStringLiteral("⚠️ Ignoring keys that are no columns of %1: %2").arg(table, dropped.join(QStringLiteral(", ")));
    return kept;
}

QString rowText(const SqlRow &row)
{
    QStringList parts;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.key() == QLatin1String("pin"))
            continue;
        // A null value converts to an empty string, so it is spelled out to tell it from empty
        // text.
        parts << it.key() + QStringLiteral(": ") + (it.value().isNull() ? QStringLiteral("null") : it.value().toString());
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Insert replaces existing entries, so values the row already has under these keys are lost.
void setNewPlayerValues(QVariantMap &row, const QString &now)
{
    row.insert(QStringLiteral("createdAt"), now);
    row.insert(QStringLiteral("updatedAt"), now);
    row.insert(QStringLiteral("lastActive"), now);
    row.insert(QStringLiteral("totalSessions"), 0);
    row.insert(QStringLiteral("bestScore"), 0.0);
    row.insert(QStringLiteral("averageScore"), 0.0);
    row.insert(QStringLiteral("totalTrainingTime"), 0);
}

} // namespace StoreSupport

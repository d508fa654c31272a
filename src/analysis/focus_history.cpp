/*
 * Turns a player's stored focus rows into dated points and boils those down to one trend with a
 * display message. The service awaits the rows from the store and hands them to pointsFromRows,
 * which filters and converts them in the order given. computeTrend is a separate step for the
 * caller and relies on that order being oldest first, because it takes the recent sessions from
 * the end of the list.
 */
#include "analysis/focus_history.h"

#include "core/text_format.h"
#include "data/focus_store.h"
#include "rules/decimal_total.h"

#include <algorithm>
#include <cmath>

namespace analysis {

QCoro::Task<QList<FocusHistoryPoint>> FocusHistoryService::getPlayerFocusHistory(QString playerId,
                                                                                 std::optional<EventType> eventType) const
{
    const QList<QVariantMap> rows = co_await m_store.readFocusHistoryForPlayer(std::move(playerId));
    co_return pointsFromRows(rows, eventType);
}

QList<FocusHistoryPoint> FocusHistoryService::pointsFromRows(const QList<QVariantMap> &rows, std::optional<EventType> eventType)
{
    QList<FocusHistoryPoint> points;
    points.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        const QVariant event = row.value(QStringLiteral("eventType"));
        // A row without an event type passes every filter; only a row that names a different event
        // is dropped.
        if (eventType && !event.isNull() && event.isValid() && event.toString() != valueName(*eventType))
            continue;
        const std::optional<QDateTime> start = parseIsoLocal(row.value(QStringLiteral("startTime")).toString());
        if (!start)
            continue;
        FocusHistoryPoint point;
        point.sessionId = row.value(QStringLiteral("session_id")).toString();
        point.startTime = *start;
        point.avgFocus = row.value(QStringLiteral("avg_focus")).toDouble();
        const QVariant decimal = row.value(QStringLiteral("decimalTotalScore"));
        const QVariant total = row.value(QStringLiteral("totalScore"));
        // A decimal total that is present wins even when it is 0; the integer total is used only
        // when the decimal one is null or absent.
        point.score = DecimalTotal::tenthExact(!decimal.isNull() && decimal.isValid() ? decimal.toDouble() : total.toDouble());
        point.sampleCount = row.value(QStringLiteral("sample_count")).toInt();
        points << point;
    }
    return points;
}

FocusTrend FocusHistoryService::computeTrend(const QList<FocusHistoryPoint> &points)
{
    if (points.isEmpty())
        return FocusTrend::noData();
    // Divides by the number of points from that index on, so it must lie before the end; the empty
    // check above guarantees this for index 0.
    const auto meanOf = [&](qsizetype from) {
        double sum = 0.0;
        for (qsizetype i = from; i < points.size(); ++i)
            sum += points[i].avgFocus;
        return sum / double(points.size() - from);
    };
    const double overall = meanOf(0);
    if (points.size() < 3)
        return {TrendDirection::stable, 0.0, overall, overall, QStringLiteral("Focus: ") + fixedText(overall, 0) + QStringLiteral("% avg")};
    // With three to five points this window is the whole list, so the change is 0 and the trend
    // stable; a rise or fall needs at least six. For 40 followed by five times 64, recent is 64,
    // overall 60 and the change +4, which counts as improving.
    const double recent = meanOf(points.size() - std::min<qsizetype>(points.size(), 5));
    const double change = recent - overall;
    const TrendDirection direction = change > 3 ? TrendDirection::improving
                                     : change < -3 ? TrendDirection::declining
                                                   : TrendDirection::stable;
    const QString arrow = direction == TrendDirection::improving   ? QStringLiteral("↑")
                          : direction == TrendDirection::declining ? QStringLiteral("↓")
                                                                   : QStringLiteral("→");
    return {direction, change, recent, overall,
            arrow + QStringLiteral(" Focus: ") + fixedText(recent, 0) + QStringLiteral("% avg (")
                // A change is written with its sign, also where it rounds to 0 ("-0%": a slight fall).
                + (change >= 0 ? QStringLiteral("+") : QStringLiteral("-")) + fixedText(std::abs(change), 0)
                + QStringLiteral("% recent trend)")};
}

} // namespace analysis

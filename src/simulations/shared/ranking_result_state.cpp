/*
 * Turns a ranked field into what a ranking result screen displays: header values, figure cards and
 * table rows, the last two as role maps in row models. A derived state fills it through the
 * protected setters, and the table's setter also works out the widest column texts and the row to
 * open at. The properties are declared CONSTANT, so QML bindings do not follow later changes and
 * the setters belong before the view reads the state.
 */
#include "simulations/shared/ranking_result_state.h"

#include "core/text_format.h"
#include "simulations/shared/simulation_match.h"

#include <algorithm>

// Expects the shooter to be one of `entries`, since the divisor is the entry count less one: with
// 5 entries and 3 lower totals, 3 / 4 gives "75.0%".
QString RankingResultState::beatenText(const QList<RankingEntry> &entries, double userTotal)
{
    if (entries.size() < 2)
        return QStringLiteral("100.0%");
    // Whole tenths keep a summing remainder from turning a tie into a win; an equal total is not
    // beaten.
    const auto beaten = std::count_if(entries.begin(), entries.end(),
                                      [&](const RankingEntry &e) { return !e.isUser && tenths(e.total) < tenths(userTotal); });
    return fixedText(double(beaten) / double(entries.size() - 1) * 100.0, 1) + QLatin1Char('%');
}

void RankingResultState::setHeader(Header header)
{
    m_caption = std::move(header.caption);
    m_title = std::move(header.title);
    m_titleChip = header.titleChip;
    m_userTotal = std::move(header.userTotal);
    m_userName = std::move(header.userName);
    m_rank = header.rank;
    m_field = header.field;
    m_badgeColor = header.badgeColor;
    m_headerTop = header.headerTop;
    m_headerBottom = header.headerBottom;
    m_finalsQualified = header.finalsQualified;
    m_qualifierColumn = header.qualifierColumn;
}

void RankingResultState::setStats(const QList<Stat> &stats)
{
    QList<QVariantMap> rows;
    for (const Stat &s : stats)
        rows << QVariantMap{{"value", s.value}, {"label", s.label}, {"iconName", s.iconName}, {"tint", s.tint}};
    m_stats->setRows(rows);
}

void RankingResultState::setEntries(const QList<RankingEntry> &entries, int cutBefore, const std::function<QString(double)> &seriesText,
                                    const std::function<QColor(const RankingEntry &)> &textColor,
                                    const std::function<bool(const RankingEntry &)> &qualifies)
{
    QList<QVariantMap> rows;
    int userRow = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The cut line is a row of its own, so later entries sit one row below their index. A
        // `cutBefore` equal to the entry count is never reached and adds no line.
        if (i == cutBefore)
            rows << QVariantMap{{"isCut", true}, {"isUser", false}, {"strong", false}, {"series", QStringList()}, {"textColor", kGreen}};
        const RankingEntry &e = entries.at(i);
        QStringList series;
        // Exactly six cells, to match the columns: a missing series prints "-", a seventh is
        // dropped.
        for (int n = 0; n < 6; ++n)
            series << (n < e.series.size() ? seriesText(e.series.at(n)) : QStringLiteral("-"));
        // Compares character counts, and the first of equally long texts stays. Nothing resets
        // m_widest, so another call can only lengthen it.
        const auto keepLonger = [](QString &widest, const QString &text) {
            if (text.size() > widest.size())
                widest = text;
        };
        keepLonger(m_widest.rank, QString::number(e.rank));
        keepLonger(m_widest.nation, e.country);
        for (const QString &s : series)
            keepLonger(m_widest.series, s);
        keepLonger(m_widest.total, e.totalDisplay);
        // Read before the entry's own row is appended, so the cut line is counted: entry 12 with a
        // cut before 8 becomes row 13, and the list opens at row 8.
        if (e.isUser)
            userRow = int(rows.size());
        const bool q = qualifies(e);
        rows << QVariantMap{{"isCut", false},
                            {"rank", QString::number(e.rank)},
                            {"nation", e.country},
                            {"name", e.name},
                            {"series", series},
                            {"total", e.totalDisplay},
                            {"qualifier", q ? QStringLiteral("Q") : QString()},
                            {"isUser", e.isUser},
                            {"strong", e.isUser || q},
                            {"textColor", textColor(e)}};
    }
    m_rows->setRows(rows);
    m_initialRow = initialRowFor(userRow);
}

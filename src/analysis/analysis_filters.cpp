/*
 * Keeps the dashboard's time and match-type choices and turns them into chip lists for the page.
 * Chips are addressed by position: the two tables below fix the order that the lists show and the
 * choose methods read back. A custom range takes its own path, from openRangePicker through
 * confirmRange to pickCustomRange. The choose and pick methods store their values before they emit
 * `changed`, so a listener reads the new state.
 */
#include "analysis/analysis_filters.h"

#include "core/clock.h"

#include <QVariantMap>

using namespace analysis;

namespace {

// The first three must stay in the order of the labels in timeChips(), and custom must stay last,
// where its chip is appended.
constexpr TimeFilter kTimeChips[] = {TimeFilter::days7, TimeFilter::days30, TimeFilter::allTime, TimeFilter::custom};
constexpr MatchTypeFilter kMatchChips[] = {MatchTypeFilter::all,       MatchTypeFilter::match40, MatchTypeFilter::match60,
                                           MatchTypeFilter::finals,    MatchTypeFilter::txAcademy,
                                           MatchTypeFilter::catchMe,   MatchTypeFilter::practice};

QString matchChipLabel(MatchTypeFilter filter)
{
    // There is no default, so the compiler can warn about a filter without a label; practice
    // leaves the switch for the last return.
    switch (filter) {
    case MatchTypeFilter::all:
        return QStringLiteral("All");
    case MatchTypeFilter::match40:
        return QStringLiteral("M40");
    case MatchTypeFilter::match60:
        return QStringLiteral("M60");
    case MatchTypeFilter::finals:
        return QStringLiteral("Finals");
    case MatchTypeFilter::txAcademy:
        return QStringLiteral("RO Devuzir");
    case MatchTypeFilter::catchMe:
        return QStringLiteral("Rediz Id");
    case MatchTypeFilter::practice:
        break;
    }
    return QStringLiteral("Practice");
}

QString monthDay(QDate date)
{
    return QStringLiteral("%1/%2").arg(date.month()).arg(date.day());
}

} // namespace

AnalysisFilters::AnalysisFilters(EventType event, MatchTypeFilter initialMatchType, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_event(event)
    , m_clock(clock)
    , m_matchType(initialMatchType)
    , m_rangePicker(new DateRangePickerState(this))
{
}

bool AnalysisFilters::useDecimalScoring(EventType event, bool finalsInView)
{
    switch (event) {
    case EventType::freePistol50m:
        return false;
    case EventType::rifle3P50m:
    case EventType::airPistol10m:
        return finalsInView;
    default:
        return true;
    }
}

bool AnalysisFilters::useDecimalScoring() const
{
    // Only the Finals chip counts as finals in view: under All, 10 m air pistol still gets false.
    return useDecimalScoring(m_event, m_matchType == MatchTypeFilter::finals);
}

QString AnalysisFilters::customChipLabel(bool selected, const std::optional<std::pair<QDate, QDate>> &range)
{
    // A range outlives a switch to another time chip, and custom can be chosen before any range
    // exists, so both are tested.
    if (!selected || !range)
        return QStringLiteral("Custom");
    return monthDay(range->first) + QStringLiteral(" - ") + monthDay(range->second);
}

QVariantList AnalysisFilters::timeChips() const
{
    QVariantList chips;
    const QString labels[] = {QStringLiteral("Last 7d"), QStringLiteral("Last 30d"), QStringLiteral("All Time")};
    for (int i = 0; i < 3; ++i)
        chips.append(QVariantMap{{QStringLiteral("label"), labels[i]}, {QStringLiteral("selected"), m_timeFilter == kTimeChips[i]}});
    const bool custom = m_timeFilter == TimeFilter::custom;
    chips.append(QVariantMap{{QStringLiteral("label"), customChipLabel(custom, m_customRange)}, {QStringLiteral("selected"), custom}});
    return chips;
}

QVariantList AnalysisFilters::matchTypeChips() const
{
    QVariantList chips;
    for (MatchTypeFilter filter : kMatchChips)
        chips.append(QVariantMap{{QStringLiteral("label"), matchChipLabel(filter)}, {QStringLiteral("selected"), m_matchType == filter}});
    return chips;
}

void AnalysisFilters::chooseTimeFilter(int index)
{
    if (index < 0 || index >= int(std::size(kTimeChips)))
        return;
    // Index 3 picks custom with the stored range, which may still be empty.
    m_timeFilter = kTimeChips[index];
    emit changed();
}

void AnalysisFilters::pickCustomRange(QDate start, QDate end)
{
    if (!start.isValid() || !end.isValid())
        return;
    // Keeps the stored range in order, whichever end was given first.
    if (end < start)
        std::swap(start, end);
    m_customRange = std::pair(start, end);
    m_timeFilter = TimeFilter::custom;
    emit changed();
}

void AnalysisFilters::openRangePicker()
{
    // Today is read at each opening, so the upper limit moves on while the dashboard stays open.
    m_rangePicker->setLimits(QDate(2020, 1, 1), m_clock.now().date());
    m_rangePicker->open(m_customRange ? m_customRange->first : QDate(), m_customRange ? m_customRange->second : QDate());
}

void AnalysisFilters::confirmRange()
{
    // An incomplete pick changes nothing and sends no signal.
    if (m_rangePicker->complete())
        pickCustomRange(m_rangePicker->start(), m_rangePicker->end());
}

void AnalysisFilters::chooseMatchType(int index)
{
    if (index < 0 || index >= int(std::size(kMatchChips)))
        return;
    m_matchType = kMatchChips[index];
    emit changed();
}

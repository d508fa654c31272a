#pragma once

#include "analysis/analysis_records.h"
#include "analysis/date_range_picker_state.h"
#include "data/enums.h"

#include <QDate>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

class Clock;

// The analysis dashboard's filters: the time chips with the custom range and its picker, and the
// match-type chips. Every choice sends `changed`, on which the dashboard loads again.
class AnalysisFilters : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the analysis dashboard's state")

    // Each chip: {label, selected}; the time bar's last chip is the custom range's.
    Q_PROPERTY(QVariantList timeChips READ timeChips NOTIFY changed)
    Q_PROPERTY(QVariantList matchTypeChips READ matchTypeChips NOTIFY changed)
    // The custom range's picker (from 1 January 2020 to today).
    Q_PROPERTY(DateRangePickerState *rangePicker READ rangePicker CONSTANT)
    Q_PROPERTY(bool useDecimal READ useDecimalScoring NOTIFY changed)

public:
    AnalysisFilters(EventType event, analysis::MatchTypeFilter initialMatchType, Clock &clock, QObject *parent = nullptr);

    // Decimal totals by the player's event: never for 50 m free pistol, only with finals in view
    // for 50 m three positions and 10 m air pistol, always for the others.
    static bool useDecimalScoring(EventType event, bool finalsInView);
    // The label of a custom chip: "Custom", or "3/1 - 3/15" while selected with a range.
    static QString customChipLabel(bool selected, const std::optional<std::pair<QDate, QDate>> &range);

    QVariantList timeChips() const;
    QVariantList matchTypeChips() const;
    DateRangePickerState *rangePicker() const { return m_rangePicker; }
    bool useDecimalScoring() const;
    analysis::TimeFilter timeFilter() const { return m_timeFilter; }
    analysis::MatchTypeFilter matchType() const { return m_matchType; }
    const std::optional<std::pair<QDate, QDate>> &customRange() const { return m_customRange; }

    // The chips: time filters in bar order (Last 7d, Last 30d, All Time, Custom) and match types
    // in enum order.
    Q_INVOKABLE void chooseTimeFilter(int index);
    Q_INVOKABLE void chooseMatchType(int index);
    void pickCustomRange(QDate start, QDate end);
    // Opens the range picker on the range in force; confirming it applies the picked range.
    Q_INVOKABLE void openRangePicker();
    Q_INVOKABLE void confirmRange();

signals:
    void changed();

private:
    EventType m_event;
    Clock &m_clock;
    analysis::TimeFilter m_timeFilter = analysis::TimeFilter::allTime;
    analysis::MatchTypeFilter m_matchType;
    std::optional<std::pair<QDate, QDate>> m_customRange;
    DateRangePickerState *m_rangePicker;
};

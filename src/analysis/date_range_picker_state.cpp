/*
 * Holds a day-range selection within two limits and reports changes through separate signals for
 * month, focus and range. Picks, arrow moves and month steps end in setFocus, which clamps the day
 * and lets show turn the page, so the shown month is the month of the focused day. Calls that
 * would change nothing there emit nothing.
 */
#include "analysis/date_range_picker_state.h"

#include <QLocale>

#include <algorithm>

DateRangePickerState::DateRangePickerState(QObject *parent) : QObject(parent)
{
    show(m_last);
    m_focus = m_last;
}

void DateRangePickerState::setLimits(QDate first, QDate last)
{
    // std::clamp in setFocus is undefined when the upper bound lies below the lower, so invalid or
    // reversed limits leave the old ones in force.
    if (!first.isValid() || !last.isValid() || last < first)
        return;
    m_first = first;
    m_last = last;
    // Emitted even if the month stays, because canGoBack and canGoForward depend on the limits
    // too.
    emit monthChanged();
    setFocus(m_focus);
}

QString DateRangePickerState::monthTitle() const
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(m_shown, QStringLiteral("MMMM yyyy"));
}

bool DateRangePickerState::canGoBack() const
{
    // m_shown is the first of its month, so this compares whole months.
    return m_shown > QDate(m_first.year(), m_first.month(), 1);
}

bool DateRangePickerState::canGoForward() const
{
    return m_shown < QDate(m_last.year(), m_last.month(), 1);
}

QString DateRangePickerState::rangeText() const
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto text = [](QDate d) { return english.toString(d, QStringLiteral("MMM d, yyyy")); };
    if (!m_start.isValid())
        return QStringLiteral("Select the first day");
    if (!m_end.isValid())
        return text(m_start) + QStringLiteral(" - select the last day");
    return text(m_start) + QStringLiteral(" - ") + text(m_end);
}

void DateRangePickerState::show(QDate day)
{
    const QDate first(day.year(), day.month(), 1);
    if (first == m_shown)
        return;
    m_shown = first;
    emit monthChanged();
}

void DateRangePickerState::setFocus(QDate day)
{
    day = std::clamp(day, m_first, m_last);
    show(day);
    if (day == m_focus)
        return;
    m_focus = day;
    emit focusDateChanged();
}

void DateRangePickerState::open(QDate start, QDate end)
{
    const bool valid = selectable(start) && selectable(end) && start <= end;
    m_start = valid ? start : QDate();
    m_end = valid ? end : QDate();
    ++m_revision;
    emit rangeChanged();
    setFocus(valid ? end : m_last);
    show(m_focus);
}

void DateRangePickerState::pick(QDate day)
{
    if (!selectable(day))
        return;
    // A pick after a complete range starts over: the 10th, the 15th, then the 12th leaves only a
    // start on the 12th. Picking the start again gives a one-day range.
    if (!m_start.isValid() || m_end.isValid() || day < m_start) {
        m_start = day;
        m_end = QDate();
    } else {
        m_end = day;
    }
    ++m_revision;
    emit rangeChanged();
    setFocus(day);
}

void DateRangePickerState::previousMonth()
{
    // The step aims at the first of the month; with a first limit on the 15th, setFocus moves the
    // focus to the 15th.
    if (canGoBack())
        setFocus(m_shown.addMonths(-1));
}

void DateRangePickerState::nextMonth()
{
    if (canGoForward())
        setFocus(m_shown.addMonths(1));
}

void DateRangePickerState::moveFocus(int days)
{
    setFocus(m_focus.addDays(days));
}

DateRangePickerState::DayState DateRangePickerState::dayState(int year, int month, int dayOfMonth, int shownMonth, int) const
{
    const QDate day(year, month + 1, dayOfMonth);
    if (month != shownMonth)
        return DayState::Outside;
    if (!selectable(day))
        return DayState::Disabled;
    // Tested before the end, so a one-day range is drawn as Start.
    if (day == m_start)
        return DayState::Start;
    if (day == m_end)
        return DayState::End;
    if (complete() && day > m_start && day < m_end)
        return DayState::InRange;
    return DayState::Normal;
}

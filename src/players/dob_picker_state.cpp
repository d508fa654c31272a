/*
 * Keeps a chosen date of birth apart from the calendar's focused day, which moves freely until
 * pick() turns a day into the choice. The focus goes through setFocus(), which holds it inside the
 * bounds and derives the shown month from it. The bounds are worked out from the clock at each
 * use, so they move on with the day.
 */
#include "players/dob_picker_state.h"

#include "core/clock.h"
#include "data/player.h"

#include <QLocale>

DobPickerState::DobPickerState(Clock &clock, std::optional<QDate> initialDate, QObject *parent)
    : QObject(parent), m_clock(clock), m_initial(initialDate), m_selected(initialDate)
{
    // m_focus and m_shown are still invalid dates at this point, so this call fills both.
    setFocus(firstShownDate(m_selected, m_initial, today()));
}

QString DobPickerState::formatDate(const QDate &date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

int DobPickerState::calculateAge(const QDate &date, const QDate &today)
{
    return Player::ageOn(date, today);
}

DobPickerState::Bounds DobPickerState::bounds(const QDate &today)
{
    // QDate::addYears moves 29 February to the 28th in a year without it.
    return {today.addYears(-100), today.addYears(-8), today.addYears(-20)};
}

QDate DobPickerState::firstShownDate(const std::optional<QDate> &selected, const std::optional<QDate> &initial,
                                     const QDate &today)
{
    const Bounds b = bounds(today);
    const QDate first = selected ? *selected : initial ? *initial : b.fallback;
    // On 15 June 2025 the bounds are 15 June 1925 and 15 June 2017, so a stored date of 1 January
    // 2020 opens the calendar on 15 June 2017. The stored date itself is not changed.
    return std::clamp(first, b.earliest, b.latest);
}

QDate DobPickerState::today() const
{
    return m_clock.now().date();
}

QString DobPickerState::displayText() const
{
    if (!m_selected)
        return {};
    return formatDate(*m_selected) + QStringLiteral(" (Age: %1)").arg(calculateAge(*m_selected, today()));
}

QString DobPickerState::shownMonthTitle() const
{
    return QLocale(QLocale::English).standaloneMonthName(m_shown.month()) + QLatin1Char(' ') +
           QString::number(m_shown.year());
}

QString DobPickerState::focusDateText() const
{
    return QLocale(QLocale::English).toString(m_focus, QStringLiteral("dddd d MMMM yyyy"));
}

void DobPickerState::setFocus(QDate date)
{
    const Bounds b = bounds(today());
    date = std::clamp(date, b.earliest, b.latest);
    if (date != m_focus) {
        m_focus = date;
        emit focusDateChanged();
    }
    // Reduced to the first of the month, so that moving from the 3rd to the 4th compares equal and
    // sends no month change.
    const QDate shown(date.year(), date.month(), 1);
    if (shown != m_shown) {
        m_shown = shown;
        emit shownMonthChanged();
    }
}

void DobPickerState::openCalendar()
{
    // Each opening starts from the chosen date again, not from where the last browsing ended.
    setFocus(firstShownDate(m_selected, m_initial, today()));
    if (!m_calendarOpen) {
        m_calendarOpen = true;
        emit calendarOpenChanged();
    }
}

void DobPickerState::closeCalendar()
{
    if (m_calendarOpen) {
        m_calendarOpen = false;
        emit calendarOpenChanged();
    }
}

void DobPickerState::moveFocusDays(int days)
{
    setFocus(m_focus.addDays(days));
}

void DobPickerState::moveFocusMonths(int months)
{
    // QDate shortens a day the target month lacks: 31 March 2010 less one month is 28 February,
    // and one month forward from there is 28 March, not the 31st.
    setFocus(m_focus.addMonths(months));
}

void DobPickerState::moveFocusYears(int years)
{
    setFocus(m_focus.addYears(years));
}

bool DobPickerState::isSelectable(int year, int monthIndex, int day) const
{
    // Month index 3 with day 31 makes 31 April, an invalid date, which isValid() refuses. Both
    // bounds count as allowed, so someone who turns 8 today can be entered.
    const QDate date(year, monthIndex + 1, day);
    const Bounds b = bounds(today());
    return date.isValid() && date >= b.earliest && date <= b.latest;
}

bool DobPickerState::pick(int year, int monthIndex, int day)
{
    if (!isSelectable(year, monthIndex, day))
        return false;
    const QDate date(year, monthIndex + 1, day);
    // The date, the focus and the closed calendar are all in place before dateSelected goes out.
    // Picking the same day again sends the signals again.
    m_selected = date;
    setFocus(date);
    emit selectedDateChanged();
    closeCalendar();
    emit dateSelected(date);
    return true;
}

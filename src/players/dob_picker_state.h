#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Clock;

// The date-of-birth field with its calendar: the chosen date with the age behind it, and the
// calendar's shown month and keyboard focus, limited to ages 8 to 100. The field keeps its first
// date; a later change by its owner is not taken over. Made by its owner's factory.
class DobPickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the player screens' factory")

    Q_PROPERTY(bool hasDate READ hasDate NOTIFY selectedDateChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY selectedDateChanged)
    Q_PROPERTY(bool calendarOpen READ calendarOpen NOTIFY calendarOpenChanged)
    Q_PROPERTY(int shownYear READ shownYear NOTIFY shownMonthChanged)
    Q_PROPERTY(int shownMonthIndex READ shownMonthIndex NOTIFY shownMonthChanged) // 0 = January
    Q_PROPERTY(QString shownMonthTitle READ shownMonthTitle NOTIFY shownMonthChanged)
    Q_PROPERTY(int focusYear READ focusYear NOTIFY focusDateChanged)
    Q_PROPERTY(int focusMonthIndex READ focusMonthIndex NOTIFY focusDateChanged)
    Q_PROPERTY(int focusDay READ focusDay NOTIFY focusDateChanged)
    Q_PROPERTY(QString focusDateText READ focusDateText NOTIFY focusDateChanged)

public:
    struct Bounds
    {
        QDate earliest; // 100 years before today
        QDate latest;   // 8 years before today
        QDate fallback; // 20 years before today
    };

    explicit DobPickerState(Clock &clock, std::optional<QDate> initialDate = std::nullopt, QObject *parent = nullptr);

    // "dd/MM/yyyy"
    static QString formatDate(const QDate &date);
    // Whole years from `date` to `today`, one less while this year's birthday is ahead.
    static int calculateAge(const QDate &date, const QDate &today);
    // The allowed range for `today`; a 29 February becomes the 28th in a year without one.
    static Bounds bounds(const QDate &today);
    // The calendar's first date: the chosen date, else the initial one, else the fallback, kept
    // inside the bounds.
    static QDate firstShownDate(const std::optional<QDate> &selected, const std::optional<QDate> &initial,
                                const QDate &today);

    std::optional<QDate> selectedDate() const { return m_selected; }
    bool hasDate() const { return m_selected.has_value(); }
    // "dd/MM/yyyy (Age: n)", empty without a date; the age follows the clock's day.
    QString displayText() const;

    bool calendarOpen() const { return m_calendarOpen; }
    int shownYear() const { return m_shown.year(); }
    int shownMonthIndex() const { return m_shown.month() - 1; }
    QString shownMonthTitle() const;
    QDate focusDate() const { return m_focus; }
    int focusYear() const { return m_focus.year(); }
    int focusMonthIndex() const { return m_focus.month() - 1; }
    int focusDay() const { return m_focus.day(); }
    QString focusDateText() const;

    Q_INVOKABLE void openCalendar();
    // Dismissed: nothing changes.
    Q_INVOKABLE void closeCalendar();
    // Keyboard moves of the focused day, kept inside the bounds; the shown month follows.
    Q_INVOKABLE void moveFocusDays(int days);
    Q_INVOKABLE void moveFocusMonths(int months);
    Q_INVOKABLE void moveFocusYears(int years);
    // The month and year buttons: move the shown month (and the focus with it).
    Q_INVOKABLE void showPreviousMonth() { moveFocusMonths(-1); }
    Q_INVOKABLE void showNextMonth() { moveFocusMonths(1); }
    Q_INVOKABLE bool isSelectable(int year, int monthIndex, int day) const;
    // Picks a day of the calendar (monthIndex 0 = January); days outside the bounds are refused.
    Q_INVOKABLE bool pick(int year, int monthIndex, int day);
    Q_INVOKABLE bool pickFocused() { return pick(focusYear(), focusMonthIndex(), focusDay()); }

signals:
    void selectedDateChanged();
    void calendarOpenChanged();
    void shownMonthChanged();
    void focusDateChanged();
    // A date the user picked.
    void dateSelected(const QDate &date);

private:
    QDate today() const;
    void setFocus(QDate date);

    Clock &m_clock;
    std::optional<QDate> m_initial;
    std::optional<QDate> m_selected;
    bool m_calendarOpen = false;
    QDate m_shown; // first day of the shown month
    QDate m_focus;
};

#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The custom range picker's choices: the month on show, the day with the keyboard focus, the
// start and end picked so far, within the first and last selectable day. The first pick sets the
// start, the second the end (a day before the start starts again from it); Confirm needs both.
// Months count from 0 (January), as the toolkit's month grid does.
class DateRangePickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the dashboard's state")

    Q_PROPERTY(int year READ year NOTIFY monthChanged)
    Q_PROPERTY(int month READ month NOTIFY monthChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY monthChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY monthChanged)
    Q_PROPERTY(int focusYear READ focusYear NOTIFY focusDateChanged)
    Q_PROPERTY(int focusMonth READ focusMonth NOTIFY focusDateChanged)
    Q_PROPERTY(int focusDay READ focusDay NOTIFY focusDateChanged)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY rangeChanged)
    Q_PROPERTY(bool complete READ complete NOTIFY rangeChanged)
    // Counts every change of the range, for the day cells' bindings.
    Q_PROPERTY(int revision READ revision NOTIFY rangeChanged)

public:
    enum class DayState { Outside, Disabled, Normal, InRange, Start, End };
    Q_ENUM(DayState)

    explicit DateRangePickerState(QObject *parent = nullptr);

    QDate firstDate() const { return m_first; }
    QDate lastDate() const { return m_last; }
    void setLimits(QDate first, QDate last);
    int year() const { return m_shown.year(); }
    int month() const { return m_shown.month() - 1; }
    QString monthTitle() const;
    bool canGoBack() const;
    bool canGoForward() const;
    QDate focusDate() const { return m_focus; }
    int focusYear() const { return m_focus.year(); }
    int focusMonth() const { return m_focus.month() - 1; }
    int focusDay() const { return m_focus.day(); }
    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    QString rangeText() const;
    bool complete() const { return m_start.isValid() && m_end.isValid(); }
    int revision() const { return m_revision; }

    // Starts the picker on a range in force (or none): its days picked, its end's month shown.
    void open(QDate start, QDate end);
    void pick(QDate day);

    Q_INVOKABLE void pickDay(int year, int month, int day) { pick(QDate(year, month + 1, day)); }
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    // Moves the focus by days (arrows: ±1, ±7), keeping it within the limits and showing its month.
    Q_INVOKABLE void moveFocus(int days);
    Q_INVOKABLE void pickFocused() { pick(m_focus); }
    // How a day is drawn in the grid of `shownMonth`; `revision` only ties the caller's binding to
    // the range.
    Q_INVOKABLE DayState dayState(int year, int month, int day, int shownMonth, int revision) const;
    Q_INVOKABLE bool isFocusDay(int year, int month, int day) const { return QDate(year, month + 1, day) == m_focus; }

signals:
    void monthChanged();
    void focusDateChanged();
    void rangeChanged();

private:
    bool selectable(QDate day) const { return day.isValid() && day >= m_first && day <= m_last; }
    void show(QDate day);
    void setFocus(QDate day);

    QDate m_first{2020, 1, 1};
    QDate m_last = QDate::currentDate();
    QDate m_shown;
    QDate m_focus;
    QDate m_start;
    QDate m_end;
    int m_revision = 0;
};

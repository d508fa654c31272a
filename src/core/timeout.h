#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <stdexcept>

class Clock;

// The error a bounded wait ends with when its time runs out; what() is the caller's message.
class TimeoutError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace timeout_detail {

// Where a bounded wait and the work it waits for meet: whichever settles first wins.
class Race : public QObject
{
    Q_OBJECT

public:
    bool settled = false;
    bool timedOut = false;
    std::exception_ptr error;

    void settle() { settled = true; emit finished(); }

signals:
    void finished();
};

} // namespace timeout_detail

// Waits for `task` at most `ms` milliseconds of the process clock (Clock::instance). Rethrows the
// task's error; throws TimeoutError(`message`) when the time runs out first. A time-out only ends
// the waiting: the work itself runs on to its end, and its result is then dropped.
QCoro::Task<> withTimeout(QCoro::Task<> task, int ms, QString message);
// As above, on `clock`'s time (a screen's own clock seam).
QCoro::Task<> withTimeout(QCoro::Task<> task, int ms, QString message, Clock &clock);

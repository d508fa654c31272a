#pragma once

#include <QCoroTask>
#include <QObject>

#include <any>

// The end of one showing of a dialog that can be shown again, with the showing's own result, for
// the one coroutine that waits for it.
//
// A dialog must not let that wait listen to a signal of the dialog itself, nor read the result
// from the dialog once woken: the wait is handed the signal through the event loop, so when a
// showing ends and the next one ends as well before the first hand-over arrived, the dialog's
// signal reaches the first wait twice (the second arrival resumes a wait that has finished and
// been freed), and the first wait would read the second showing's result. Each showing therefore
// gets one of these: it ends once, keeps its result, and goes away after its wait was handed it.
class OneShowing : public QObject
{
    Q_OBJECT

public:
    explicit OneShowing(QObject *parent);

    // The showing's result, in a later turn of the event loop, once end() was called; never when
    // the showing's owner is destroyed first.
    QCoro::Task<std::any> ended();
    // Ends the showing once with `result` (later calls do nothing) and lets the object go after
    // its hand-over.
    void end(std::any result);

    // The result as `T`, or `T{}` when the showing ended with another kind of result or none.
    template<typename T>
    static T resultAs(const std::any &result)
    {
        const T *value = std::any_cast<T>(&result);
        return value ? *value : T{};
    }

signals:
    void finished();

private:
    bool m_ended = false;
    std::any m_result;
};

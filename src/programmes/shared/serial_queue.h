#pragma once

#include <QObject>

#include <coroutine>
#include <deque>

// Runs asynchronous work one piece at a time, in the order it was asked for: a programme judges
// each shot only after the judgement of the shot before it has been stored, however close
// together the shots arrive, and completes an attempt only after every shot before the end.
//
//   SerialQueue::Turn turn = co_await queue.turn();   // waits for the work asked for earlier
//   ... co_await the work ...                         // the turn ends when `turn` goes
class SerialQueue
{
public:
    SerialQueue() = default;
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    // Holds the queue until it is destroyed or released.
    class Turn
    {
    public:
        explicit Turn(SerialQueue *queue) : m_queue(queue) {}
        Turn(Turn &&other) noexcept : m_queue(other.m_queue) { other.m_queue = nullptr; }
        Turn &operator=(Turn &&) = delete;
        ~Turn() { release(); }
        void release()
        {
            if (m_queue)
                m_queue->next();
            m_queue = nullptr;
        }

    private:
        SerialQueue *m_queue;
    };

    // Trivially destructible: g++ 12 may destroy an awaiter made inside co_await twice.
    struct Awaiter
    {
        SerialQueue *queue;
        bool await_ready() const noexcept { return !queue->m_busy && (queue->m_busy = true); }
        void await_suspend(std::coroutine_handle<> waiting) const { queue->m_waiting.push_back(waiting); }
        Turn await_resume() const noexcept { return Turn(queue); }
    };

    // The caller's turn, after every turn asked for before it has ended.
    Awaiter turn() { return Awaiter{this}; }
    // Whether a turn is held or waited for.
    bool busy() const { return m_busy; }
    int waiting() const { return int(m_waiting.size()); }

private:
    // Hands the queue to the next waiter in a microtask (never inside the releasing coroutine's
    // own frame), or frees it.
    void next();

    QObject m_context;
    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};

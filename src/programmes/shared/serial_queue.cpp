#include "programmes/shared/serial_queue.h"

#include "core/queued_call.h"

void SerialQueue::next()
{
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    const std::coroutine_handle<> waiting = m_waiting.front();
    m_waiting.pop_front();
    // The queue stays busy: the turn passes straight to the waiter.
    queueMicrotask(&m_context, [waiting] { waiting.resume(); });
}

#include "core/one_showing.h"

#include <QCoroSignal>
#include <QPointer>

OneShowing::OneShowing(QObject *parent) : QObject(parent) {}

QCoro::Task<std::any> OneShowing::ended()
{
    QPointer<OneShowing> self(this);
    if (!m_ended) {
        // Subscribed at once (a task runs up to its first wait), before the caller can end it.
        auto finishing = qCoro(this, &OneShowing::finished);
        co_await std::move(finishing);
    }
    // Still here: the deletion is posted behind the hand-over.
    std::any result = self ? m_result : std::any();
    co_return result;
}

void OneShowing::end(std::any result)
{
    if (m_ended)
        return;
    m_ended = true;
    m_result = std::move(result);
    emit finished();
    deleteLater();
}

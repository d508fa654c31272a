/*
 * Lets a task and a clock timer race over a shared Race object, where the first to settle decides
 * the outcome. runToEnd drives the task without being awaited, while withTimeout waits for the
 * finished signal and then returns or throws.
 */
#include "core/timeout.h"

#include "core/clock.h"

#include <QCoroSignal>

#include <memory>

namespace {

// Runs the work to its end, whether or not anyone still waits for it.
QCoro::Task<> runToEnd(QCoro::Task<> task, std::shared_ptr<timeout_detail::Race> race)
{
    try {
        co_await std::move(task);
        if (race->settled)
            co_return;
    } catch (...) {
        if (race->settled)
            co_return;
        race->error = std::current_exception();
    }
    race->settle();
}

} // namespace

QCoro::Task<> withTimeout(QCoro::Task<> task, int ms, QString message)
{
    return withTimeout(std::move(task), ms, std::move(message), Clock::instance());
}

QCoro::Task<> withTimeout(QCoro::Task<> task, int ms, QString message, Clock &clock)
{
    // Shared ownership keeps the object alive for runToEnd after a time-out has ended this wait.
    auto race = std::make_shared<timeout_detail::Race>();
    runToEnd(std::move(task), race);
    // A task that finishes without suspending has already emitted its signal, so waiting for it
    // now would miss it.
    if (!race->settled) {
        auto timer = clock.singleShot(ms, [race] {
            if (race->settled)
                return;
            race->timedOut = true;
            race->settle();
        });
        co_await qCoro(race.get(), &timeout_detail::Race::finished);
    }
    if (race->timedOut)
        throw TimeoutError(message.toStdString());
    if (race->error)
        std::rethrow_exception(race->error);
}

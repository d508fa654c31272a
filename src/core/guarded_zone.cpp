#include "core/guarded_zone.h"

#include "core/secret_redaction.h"
#include "core/startup_log.h"

#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace GuardedZone {

namespace {

QCoro::Task<> runGuarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaught(std::current_exception());
    }
}

} // namespace

void reportUncaught(const QString &error, const QString &stackTrace)
{
    // An error text may quote a command or a form that carries a password or PIN.
    logStep(QStringLiteral("UNCAUGHT ERROR: ") + redactSecrets(error));
    logStep(stackTrace);
}

void reportUncaught(std::exception_ptr error)
{
    reportUncaught(errorText(error), currentStackTrace());
}

QString errorText(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

QString currentStackTrace()
{
    std::array<void *, 64> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    std::unique_ptr<char *, decltype(&std::free)> symbols(backtrace_symbols(frames.data(), count), &std::free);
    QStringList lines;
    for (int i = 1; i < count; ++i) // frame 0 is this function
        lines << QStringLiteral("#%1 %2").arg(i - 1).arg(symbols ? QString::fromLocal8Bit(symbols.get()[i])
                                                                 : QStringLiteral("?"));
    return lines.join(QLatin1Char('\n'));
}

void guarded(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (...) {
        reportUncaught(std::current_exception());
    }
}

void spawn(QCoro::Task<> task)
{
    // The wrapper runs on by itself once its first suspension returns here.
    (void)runGuarded(std::move(task));
}

} // namespace GuardedZone

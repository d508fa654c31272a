#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>

// The last net under the application's own asynchronous work. Every coroutine started without an
// awaiting caller and every callback run through `guarded` ends here when it fails: the handler
// writes "UNCAUGHT ERROR: <error>" and the stack trace to the start-up step log, nothing else,
// and the process goes on.
namespace GuardedZone {

// Reports an error that nothing else caught.
void reportUncaught(const QString &error, const QString &stackTrace);
void reportUncaught(std::exception_ptr error);

// The text form of a caught exception ("unknown error" for a non-standard one).
QString errorText(std::exception_ptr error);
// The calling thread's stack, one frame per line.
QString currentStackTrace();

// Runs `fn`, catching anything it throws into the zone's handler.
void guarded(const std::function<void()> &fn);

// Starts `task` without an awaiting caller; a failure goes to the zone's handler.
void spawn(QCoro::Task<> task);

} // namespace GuardedZone

#pragma once

#include <QCoroTask>

class ApplicationRoot;
class QQmlApplicationEngine;

// The asynchronous start of the application once the composition root exists: logger, SQLite,
// error boundary, keep-awake lock, fonts, support contact, window placement, then the window with
// the root view. Raises when the window cannot be created.
QCoro::Task<> startApplication(QQmlApplicationEngine *engine, ApplicationRoot *root);

// A request to end from outside (SIGTERM, SIGINT, `signal`), which no one is there to answer: a
// scoring screen saves its session once more, for a bounded time, logs the shots it could not
// store, and quits; any other screen ends as closing the window does. Before the window stands
// there is nothing to save.
void endOnRequest(QQmlApplicationEngine &engine, ApplicationRoot &root, int signal);

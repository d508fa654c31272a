#pragma once

#include <QCoroTask>

class ApplicationRoot;
class QQmlApplicationEngine;

// The asynchronous start of the application once the composition root exists: logger, SQLite,
// error boundary, keep-awake lock, fonts, support contact, window placement, then the window with
// the root view. Raises when the window cannot be created.
QCoro::Task<> startApplication(QQmlApplicationEngine *engine, ApplicationRoot *root);

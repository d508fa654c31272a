#pragma once

// The process's Qt messages (qDebug to qFatal, the libraries' categories and Qt's own) routed for a
// person at a terminal: debug and info lines go to "app.log" alone, warnings and worse to "app.log"
// and to standard error, each text on standard error once per run (a warning repeated at every
// shot is said once there; the log keeps every one). Installed by `main` before anything logs. The
// logger's own mirror of its entries (tarvex.core at debug, off by default) goes to standard error
// alone: written back into the log it would double every entry, and loop on a failing write.
void routeQtMessages();

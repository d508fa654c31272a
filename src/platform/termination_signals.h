#pragma once

#include <QObject>

class QSocketNotifier;

// The requests to end that reach the process as signals: SIGTERM (a session's log-out, a service
// manager, `kill`) and SIGINT (Ctrl+C in a terminal). Their handler only writes the signal's
// number into a pipe; `received` is emitted on the event loop of the thread that made the object,
// where the application ends as its own Exit ends it. One object at a time; while it exists the
// two signals no longer end the process by themselves, and its destruction gives them back their
// default action.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False when the pipe or the handlers could not be set up (the signals then keep their
    // default action).
    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void received(int signal);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};

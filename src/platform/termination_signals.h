#pragma once

#include <QObject>

class QSocketNotifier;

// The requests to end that reach the process as signals: SIGTERM (a session's log-out, a service
// manager, `kill`) and SIGINT (Ctrl+C in a terminal). Their handler only writes the signal's
// number into a pipe; `received` is emitted on the event loop of the thread that made the object,
// where the application ends as its own Exit ends it. One object at a time; while it exists the
// two signals no longer end the process by themselves, and its destruction gives them back their
// default action, unless the process ignores them from then on (ignoreFurther).
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False when the pipe or the handlers could not be set up (the signals then keep their
    // default action).
    bool isInstalled() const { return m_notifier != nullptr; }

    // The application has begun to end (its event loop has returned): a further request to end
    // could only cut that end short, its writes and the removal of its lock half done. From now to
    // the end of the process the two signals are ignored, also after this object is gone.
    void ignoreFurther();

signals:
    void received(int signal);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
    bool m_ignoring = false;
};

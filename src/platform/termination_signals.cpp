/*
 * Turns SIGTERM and SIGINT into a Qt signal on the event loop. The handler writes one byte to a
 * socket pair, the notifier on the other end wakes the loop, and readPending() empties the pair.
 * The descriptors are file-level because a plain signal handler cannot reach the object; -1 marks
 * that no pair is open.
 */
#include "platform/termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The two ends of the pipe: the handler writes into [0], the notifier reads [1].
int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT};

void onSignal(int signal)
{
    // write() may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe drops the byte: the requests already in it end the application as well.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &number, 1);
    errno = saved;
}

bool setAction(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(signal, &action, nullptr) == 0;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // An open pair belongs to another object: this one stays without a notifier, and its
    // destructor then changes nothing.
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        return;
    for (const int signal : kSignals) {
        if (!setAction(signal, &onSignal)) {
            for (const int other : kSignals)
                setAction(other, SIG_DFL);
            ::close(g_pipe[0]);
            ::close(g_pipe[1]);
            g_pipe[0] = g_pipe[1] = -1;
            return;
        }
    }
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    if (!m_ignoring) {
        // The handler goes before the descriptors close, so that it cannot write to a closed one.
        for (const int signal : kSignals)
            setAction(signal, SIG_DFL);
    }
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::ignoreFurther()
{
    m_ignoring = true;
    for (const int signal : kSignals)
        setAction(signal, SIG_IGN);
}

void TerminationSignals::readPending()
{
    unsigned char number = 0;
    // Several signals may be waiting; the non-blocking read fails once the pair is empty, which
    // ends the loop.
    while (::read(g_pipe[1], &number, 1) == 1)
        emit received(number);
}

// The requests to end that come as signals: taken while the object lives and handed to the event
// loop in their order, their default action back once it is gone; once the application has begun
// to end (ignoreFurther), ignored to the end of the process, also after the object is gone.

#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QList>

#include <gtest/gtest.h>
#include <wait.h>

#include <csignal>

namespace {

void (*actionOf(int signal))(int)
{
    struct sigaction action {};
    ::sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

} // namespace

TEST(TerminationSignals, ASignalIsTakenWhileItLivesAndIgnoredOnceTheEndHasBegun)
{
    {
        TerminationSignals termination;
        ASSERT_TRUE(termination.isInstalled());
        QList<int> received;
        QObject::connect(&termination, &TerminationSignals::received, [&received](int signal) { received.append(signal); });
        ASSERT_EQ(::raise(SIGINT), 0);
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
        EXPECT_EQ(received, (QList<int>{SIGINT, SIGTERM}));
    }
    EXPECT_EQ(actionOf(SIGINT), SIG_DFL);
    EXPECT_EQ(actionOf(SIGTERM), SIG_DFL);

    {
        TerminationSignals termination;
        ASSERT_TRUE(termination.isInstalled());
        bool received = false;
        QObject::connect(&termination, &TerminationSignals::received, [&received](int) { received = true; });
        termination.ignoreFurther();
        // Any number of them: the process goes on, and nothing more is asked of it.
        for (const int signal : {SIGINT, SIGINT, SIGTERM})
            ASSERT_EQ(::raise(signal), 0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(received);
    }
    EXPECT_EQ(actionOf(SIGINT), SIG_IGN) << "also after the object is gone";
    EXPECT_EQ(actionOf(SIGTERM), SIG_IGN);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

#pragma once

#include <QString>
#include <QStringList>

// The steps of the scoring screen's disposal by name, in their order (for the guard's log lines
// and tests).
inline const QStringList &screenDisposalSteps()
{
    static const QStringList steps{
        QStringLiteral("stop observing the life cycle"), QStringLiteral("cancel timers"),
        QStringLiteral("dispose the finals controllers"), QStringLiteral("dispose the link"),
        QStringLiteral("close the message log"),         QStringLiteral("dispose the rhythm countdown"),
    };
    return steps;
}

// What the scoring screen's guarded steps call first: each step of its disposal, by the names of
// screenDisposalSteps(), and the mode change ("mode change") before it disposes. The application
// hands none in. Tests hand in one that raises for a chosen step, to show that the step's failure
// is reported and that the steps after it still run.
class GuardedStepProbe
{
public:
    virtual ~GuardedStepProbe() = default;

    virtual void enter(const QString &step) = 0;
};

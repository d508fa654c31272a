#pragma once

#include <QString>

// What the scoring screen's guarded steps call first: each step of its disposal, by the names of
// HomeScreenState::disposalSteps(), and the mode change ("mode change") before it disposes. The
// application hands none in. Tests hand in one that raises for a chosen step, to show that the
// step's failure is reported and that the steps after it still run.
class GuardedStepProbe
{
public:
    virtual ~GuardedStepProbe() = default;

    virtual void enter(const QString &step) = 0;
};

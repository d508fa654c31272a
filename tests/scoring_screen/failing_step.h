#pragma once

#include "scoring_screen/guarded_step_probe.h"

#include <stdexcept>

// Makes the scoring screen's guarded step of the given name raise ("failure injected into <name>");
// every other step passes.
class FailingStep final : public GuardedStepProbe
{
public:
    QString failing;

    void enter(const QString &step) override
    {
        if (step == failing)
            throw std::runtime_error(("failure injected into " + step).toStdString());
    }
};

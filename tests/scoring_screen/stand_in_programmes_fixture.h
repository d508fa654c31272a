#pragma once

#include "scoring_screen/programme_registry.h"
#include "scoring_screen/stand_in_programmes.h"

// The programmes as the composition root registers them, for screens made in tests.
inline const ProgrammeRegistry &standInProgrammes()
{
    static const ProgrammeRegistry registry = [] {
        ProgrammeRegistry made;
        addStandInProgrammes(made);
        return made;
    }();
    return registry;
}

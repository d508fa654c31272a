/*
 * Looks up the mode's factory and makes a new programme, owned by the caller.
 */
#include "scoring_screen/programme_registry.h"

std::unique_ptr<Programme> ProgrammeRegistry::create(MatchMode mode, const ProgrammeContext &context) const
{
    const auto found = m_factories.find(mode);
    return found == m_factories.end() ? nullptr : found->second(context);
}

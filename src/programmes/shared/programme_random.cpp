/*
 * Draws numbers from one seeded engine, so the order of the calls affects every result.
 */
#include "programmes/shared/programme_random.h"

ProgrammeRandom ProgrammeRandom::fromEntropy()
{
    std::random_device device;
    return ProgrammeRandom((std::uint64_t(device()) << 32) ^ device());
}

double ProgrammeRandom::unit()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}

int ProgrammeRandom::between(int lo, int hi)
{
    // Nothing is drawn here, so the engine does not advance.
    if (hi <= lo)
        return lo;
    return std::uniform_int_distribution<int>(lo, hi)(m_engine);
}

/*
 * Seeds a generator from 64 bits of system entropy and draws bounded integers.
 */
#include "core/random_source.h"

#include <QRandomGenerator>

RandomSource RandomSource::fromEntropy()
{
    return RandomSource(QRandomGenerator::system()->generate64());
}

int RandomSource::bounded(int bound)
{
    if (bound <= 0)
        return 0;
    // The distribution includes both ends, hence bound - 1: a bound of 6 draws 0 to 5.
    return std::uniform_int_distribution<int>(0, bound - 1)(m_engine);
}

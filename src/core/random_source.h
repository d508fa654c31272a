#pragma once

#include <QList>

#include <cstdint>
#include <random>
#include <utility>

// Pseudo-random draws: a final drawn when none was named, an opponent picked on a setup screen,
// the developer simulator's shots, a programme's virtual shots. One generator per user, handed in by whoever owns it: the
// composition root seeds it from the system's entropy, a test with a number of its own, so a test
// sees the same draws on every run.
class RandomSource
{
public:
    explicit RandomSource(std::uint64_t seed) : m_engine(seed) {}
    // A generator seeded from the system's entropy source.
    static RandomSource fromEntropy();

    // A whole number in [0, bound); 0 when bound is not positive.
    int bounded(int bound);
    // A whole number in [low, high], both included; low when high is not above it.
    int between(int low, int high)
    {
        return high <= low ? low : std::uniform_int_distribution<int>(low, high)(m_engine);
    }
    // Uniform in [0, 1).
    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }

    // The list in a uniformly random order (Fisher-Yates).
    template <typename T>
    void shuffle(QList<T> &list)
    {
        for (qsizetype i = list.size() - 1; i > 0; --i)
            std::swap(list[i], list[bounded(int(i) + 1)]);
    }

private:
    std::mt19937_64 m_engine;
};

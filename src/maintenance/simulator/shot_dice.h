#pragma once

#include <QList>

#include <cstdint>
#include <random>
#include <utility>

// The random draws of the developer shot simulator. The composition root seeds it from the
// system's entropy; a test gives a seed of its own and sees the same shots on every run.
class ShotDice
{
public:
    explicit ShotDice(std::uint64_t seed) : m_engine(seed) {}
    static ShotDice fromEntropy() { return ShotDice(std::random_device{}() | (std::uint64_t(std::random_device{}()) << 32)); }

    // Uniform in [0, 1).
    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }
    // Uniform in [low, high], both included.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }

    // The list in a uniformly random order (Fisher-Yates).
    template <typename T>
    void shuffle(QList<T> &list)
    {
        for (qsizetype i = list.size() - 1; i > 0; --i)
            std::swap(list[i], list[between(0, int(i))]);
    }

private:
    std::mt19937_64 m_engine;
};

#pragma once

#include <cstdint>
#include <random>

// The draws of a programme (Rediz Id's virtual shots and their time cost). One generator handed in
// by its owner: the composition root seeds it from the system's entropy, a test with a number of
// its own, so that a test sees the same draws on every run.
class ProgrammeRandom
{
public:
    explicit ProgrammeRandom(std::uint64_t seed) : m_engine(seed) {}
    static ProgrammeRandom fromEntropy();

    // Uniform in [0, 1).
    double unit();
    // A whole number drawn uniformly from lo to hi, both included; lo when hi < lo.
    int between(int lo, int hi);

private:
    std::mt19937_64 m_engine;
};

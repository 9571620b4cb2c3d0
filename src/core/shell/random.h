#pragma once

#include <cstdint>
#include <random>

namespace wc {

// The one source of random numbers: seeded from the clock at start-up, from a fixed seed in tests and
// with --seed on the command line. Pass it by reference to whatever needs randomness.
class Random
{
public:
    explicit Random(uint64_t seed = 1) : m_engine(seed) { }
    static Random FromClock();

    void Seed(uint64_t seed) { m_engine.seed(seed); }
    // Uniform integer in [0, n) (0 when n <= 0), like the run-time library's Random(n).
    int32_t Below(int32_t n);
    // Uniform real in [0, 1).
    double Unit();
    // A seed for a further generator (for work split across threads).
    uint64_t NextSeed() { return m_engine(); }

private:
    std::mt19937_64 m_engine;
};

} // namespace wc

#pragma once
// A small, fully specified random generator (xoshiro256**, seeded by splitmix64), so that a
// template's Seed gives the same galaxy with every compiler and standard library.
#include <cstdint>

class TRandom {
public:
    explicit TRandom(uint64_t Seed) {
        for (uint64_t& Word : State) {
            Seed += 0x9E3779B97F4A7C15ull;
            uint64_t Z = Seed;
            Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
            Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
            Word = Z ^ (Z >> 31);
        }
    }
    uint64_t Next() {
        const uint64_t Result = Rotl(State[1] * 5, 7) * 9;
        const uint64_t T = State[1] << 17;
        State[2] ^= State[0];
        State[3] ^= State[1];
        State[1] ^= State[2];
        State[0] ^= State[3];
        State[2] ^= T;
        State[3] = Rotl(State[3], 45);
        return Result;
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Between(double Low, double High) { return Low + (High - Low) * Unit(); }
    // Uniform in [0, Bound), Bound > 0.
    uint64_t Below(uint64_t Bound) { return Next() % Bound; }

private:
    static uint64_t Rotl(uint64_t X, int K) { return (X << K) | (X >> (64 - K)); }
    uint64_t State[4];
};

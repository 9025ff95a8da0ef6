#pragma once
#include <cstdint>
#include <random>

// The game's one random source. Seeded for tests, the scenario runner and the
// level bot; seeded from the clock in the game.
class Random {
public:
    static void InitState(uint64_t seed);
    // An integer from [minInclusive, maxExclusive); never yields maxExclusive.
    // When max <= min the result is min.
    static int Range(int minInclusive, int maxExclusive);
    // A real from [min, max]; both ends may come up.
    static float Range(float minInclusive, float maxInclusive);
    // A real from [0, 1].
    static float value() { return Range(0.f, 1.f); }
    static std::mt19937_64& Engine();
};

#include "platform/Random.h"

namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(1);
    return gen;
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().seed(seed); }
std::mt19937_64& Random::Engine() { return Gen(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Plain modulo of a 64-bit draw: the bias over spans this small is nil, and
    // unlike the standard distributions it gives the same numbers everywhere.
    return int(int64_t(minInclusive) + int64_t(Gen()() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // 2^24 + 1 equally likely steps, the last one landing exactly on max.
    constexpr uint64_t steps = (1u << 24);
    uint64_t k = Gen()() % (steps + 1);
    float t = float(double(k) / double(steps));
    return minInclusive + (maxInclusive - minInclusive) * t;
}

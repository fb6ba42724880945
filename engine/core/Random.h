// A seedable random source (Mersenne Twister). Ranges follow the usual game convention:
// integer ranges exclude the maximum, float ranges include both ends.
#pragma once
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : gen(seed) {}
    void InitState(uint32_t seed) { gen.seed(seed); }
    int Range(int minInclusive, int maxExclusive);   // min when the range is empty
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 gen;
};

}  // namespace engine

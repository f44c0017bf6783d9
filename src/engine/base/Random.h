#pragma once
// The run's one random generator; seeded for deterministic runs.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed) { Engine().seed(seed); }
  /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
  }
  /// Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<uint32_t> bits(0, 1u << 24);
    return minInclusive + (maxInclusive - minInclusive) * float(bits(Engine())) / float(1u << 24);
  }

 private:
  static std::mt19937_64& Engine() {
    static std::mt19937_64 engine(0x1ABB1ADEULL);
    return engine;
  }
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <random>

#include "platform/Random.h"

namespace engine {

// mt19937_64 with our own mapping to ranges: the standard distributions differ between
// library versions, this mapping does not, so a seed replays the same session anywhere.
class SeededRandom : public platform::Random {
  public:
    explicit SeededRandom(std::uint64_t seed = 1) { this->seed(seed); }

    void seed(std::uint64_t seed) override;
    int range(int minInclusive, int maxExclusive) override;
    float range(float minInclusive, float maxInclusive) override;
    float value() override;

    std::uint64_t currentSeed() const { return seed_; }

  private:
    std::mt19937_64 engine_;
    std::uint64_t seed_ = 0;
};

}  // namespace engine

// The random numbers of `reach` and `simulate`: xoshiro256** seeded through splitmix64, the
// same numbers for the same seed on every run and every machine.
#pragma once

#include <cstdint>

namespace cqtool {

class Random {
  public:
    explicit Random(uint64_t seed);
    uint64_t next();
    // Uniform in [0, bound), bound >= 1, without modulo bias.
    uint32_t below(uint32_t bound);

  private:
    uint64_t s_[4];
};

}  // namespace cqtool

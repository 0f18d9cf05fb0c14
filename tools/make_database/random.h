// The fixed sequence of pseudo-random numbers the synthetic families are drawn from: the
// same seed gives the same data base on every machine and every run.
#pragma once
#include <cstdint>

namespace make_database {

class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed) { }
    // 0 to limit - 1; limit must be positive.
    int below(int limit)
    {
        state_ = state_ * 1664525U + 1013904223U;
        return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(limit));
    }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint32_t state_;
};

} // namespace make_database

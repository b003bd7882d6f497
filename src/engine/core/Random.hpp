#pragma once

#include <cstdint>

namespace quorvale::engine {

// The engine's only source of chance: texture variants, crate weapons, store alternatives, sounds.
class IRandom {
public:
    virtual ~IRandom() = default;
    // Uniform in [0, 1).
    virtual double random() = 0;
    // A whole number from 0 to count - 1 (0 when count < 1).
    int index(int count);
};

// A seeded generator that gives the same sequence on every machine (SplitMix64, 53-bit fractions).
class SeededRandom final : public IRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 0) : state_(seed) {}
    double random() override;
    void seed(std::uint64_t seed) { state_ = seed; }

private:
    std::uint64_t state_;
};

}  // namespace quorvale::engine

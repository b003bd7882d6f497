/*
 * Turns a seeded state into repeatable fractions, and fractions into indexes.
 */
#include "engine/core/Random.hpp"

namespace quorvale::engine {

int IRandom::index(int count) {
    if (count < 1) return 0;
    const int i = static_cast<int>(random() * count);
    // Guards against a product that reaches count.
    return i < count ? i : count - 1;
}

double SeededRandom::random() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 53 bits, so the result stays below 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

}  // namespace quorvale::engine

#pragma once

#include <vector>

#include "SoundRecipe.hpp"

namespace quorvale::bake {

// Renders sound recipes to mono samples from -1 to 1. Everything is computed from the recipe alone
// (noise comes from a generator started at the voice's seed), so a recipe always gives the same
// samples.
class Synthesiser {
public:
    static constexpr int kSampleRate = 22050;

    // An effect: round(seconds() * kSampleRate) samples. A music loop: the same count, with every
    // note's tail carried round to the start so that the last sample leads straight into the first.
    static std::vector<float> render(const SoundRecipe& recipe);
};

}  // namespace quorvale::bake

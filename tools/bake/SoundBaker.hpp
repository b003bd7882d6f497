#pragma once

#include <filesystem>

#include "Output.hpp"

namespace quorvale::bake {

// Bakes content/sounds/<name>.json (sound recipes, see SoundRecipe.hpp) into assets/sounds/<name>.wav:
// 16-bit PCM, mono, Synthesiser::kSampleRate Hz.
class SoundBaker {
public:
    SoundBaker(std::filesystem::path soundsFolder, Output& output);
    void bake();

private:
    std::filesystem::path folder_;
    Output& output_;
};

}  // namespace quorvale::bake

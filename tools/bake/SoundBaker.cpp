/*
 * Turns each sound recipe into a WAV file for the output: the file's place, extension and name are
 * checked first, then the recipe is read, rendered to samples and encoded. The first file that
 * breaks a rule throws.
 */
#include "SoundBaker.hpp"

#include "BakeError.hpp"
#include "SoundRecipe.hpp"
#include "Source.hpp"
#include "Synthesiser.hpp"
#include "WavFile.hpp"

namespace fs = std::filesystem;

namespace quorvale::bake {

SoundBaker::SoundBaker(fs::path soundsFolder, Output& output) : folder_(std::move(soundsFolder)), output_(output) {}

void SoundBaker::bake() {
    for (const std::string& file : Source::listFiles(folder_)) {
        const fs::path path = folder_ / file;
        if (file.find('/') != std::string::npos || path.extension() != ".json") {
            throw BakeError(path.string() + ": content/sounds holds only <name>.json sound recipes");
        }
        // stem drops the last extension only, so "hit.2.json" becomes "hit.2.wav".
        const std::string name = path.stem().string();
        if (!Source::plainName(name)) {
            throw BakeError(path.string() + ": sound names may hold only letters, digits, '_', '-' and '.'");
        }
        const SoundRecipe recipe = SoundRecipe::read(path);
        output_.add("assets/sounds/" + name + ".wav",
                    WavFile::encode(Synthesiser::render(recipe), Synthesiser::kSampleRate), path.string());
    }
}

}  // namespace quorvale::bake

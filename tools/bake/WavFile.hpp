#pragma once

#include <string>
#include <vector>

namespace quorvale::bake {

// The bytes of a RIFF WAVE file: 16-bit PCM, one channel.
class WavFile {
public:
    // samples run from -1 to 1 (values outside are clipped).
    static std::string encode(const std::vector<float>& samples, int sampleRate);
};

}  // namespace quorvale::bake

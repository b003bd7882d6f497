/*
 * Builds a WAVE file in memory: a 44-byte header whose sizes follow from the sample count, then
 * the samples, each number written low byte first.
 */
#include "WavFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorvale::bake {

namespace {

// Shifting gives this byte order on any host: 0x1234 in two bytes becomes 34 12.
void little(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string WavFile::encode(const std::vector<float>& samples, int sampleRate) {
    constexpr int kChannels = 1, kBits = 16, kBlock = kChannels * kBits / 8;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * kBlock);
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    // The RIFF size leaves out its own four bytes and the tag before it: 44 - 8 = 36.
    little(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    little(out, 16, 4);  // format chunk size
    little(out, 1, 2);   // PCM
    little(out, kChannels, 2);
    little(out, static_cast<std::uint32_t>(sampleRate), 4);
    little(out, static_cast<std::uint32_t>(sampleRate * kBlock), 4);
    little(out, kBlock, 2);
    little(out, kBits, 2);
    out += "data";
    little(out, dataSize, 4);
    for (float sample : samples) {
        // Scaling by 32767 keeps 1.0 inside 16 bits; -1.0 becomes -32767.
        const long value = std::lround(std::clamp(static_cast<double>(sample), -1.0, 1.0) * 32767.0);
        little(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xFFFF, 2);
    }
    return out;
}

}  // namespace quorvale::bake

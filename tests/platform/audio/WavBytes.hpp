/*
 * Builds sine-tone WAV files in memory for tests: makeWavMs turns a duration into a frame count
 * for makeWav, which appends the header and then the samples to one string.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace quorvale::test {

// A PCM WAV file of a sine tone: rate Hz, 1 or 2 channels, 8 or 16 bits, frames sample frames.
inline std::string makeWav(int rate, int channels, int bits, std::uint32_t frames, double toneHz = 440.0) {
    const std::uint32_t bytesPerSample = static_cast<std::uint32_t>(bits / 8);
    const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * bytesPerSample;
    std::string out;
    // Shifting puts the lowest byte first, as RIFF needs, whatever the host's byte order.
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&out](std::uint32_t v) {
        for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    out += "RIFF";
    // Counts what follows this field: 4 bytes of WAVE, 24 of fmt chunk, 8 of data header, then the
    // samples.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * static_cast<std::uint32_t>(channels) * bytesPerSample);
    u16(static_cast<std::uint32_t>(channels) * bytesPerSample);
    u16(static_cast<std::uint32_t>(bits));
    out += "data";
    u32(dataBytes);
    for (std::uint32_t f = 0; f < frames; ++f) {
        const double s = 0.5 * std::sin(2.0 * M_PI * toneHz * f / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                // 8-bit WAV samples are unsigned around 128, so this half-amplitude tone stays
                // within 64 to 192.
                out.push_back(static_cast<char>(static_cast<std::uint8_t>(128 + std::lround(s * 127))));
            } else {
                u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))));
            }
        }
    }
    return out;
}

// ms of tone at 44.1 kHz, mono, 16 bits.
inline std::string makeWavMs(double ms, int rate = 44100) {
    // 100 ms at 44100 Hz gives 4410 frames, or 8820 data bytes.
    return makeWav(rate, 1, 16, static_cast<std::uint32_t>(std::lround(ms * rate / 1000.0)));
}

}  // namespace quorvale::test

/*
 * Holds one decoded chunk until destruction and turns a time into a byte offset on a frame
 * boundary, so that a play can start inside the samples.
 */
#include "platform/audio/SoundData.hpp"

#include <SDL_mixer.h>

#include <cmath>
#include <utility>

namespace quorvale::platform {

SoundData::SoundData(std::string name, double lengthMs, Mix_Chunk* chunk, int frequency, int frameBytes)
    : name_(std::move(name)), lengthMs_(lengthMs), chunk_(chunk), frequency_(frequency), frameBytes_(frameBytes) {}

SoundData::~SoundData() {
    // Safe after the mixer has closed: the mixer then holds no channels to halt.
    if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
}

std::size_t SoundData::byteSize() const { return chunk_ != nullptr ? chunk_->alen : 0; }

std::uint32_t SoundData::byteOffsetAt(double ms) const {
    if (chunk_ == nullptr || frameBytes_ <= 0 || !(ms > 0.0)) return 0;
    const std::uint32_t frames = chunk_->alen / static_cast<std::uint32_t>(frameBytes_);
    // At 22050 Hz with 2-byte frames, 100.03 ms falls in frame 2205, at byte 4410.
    const double frame = std::floor(ms * frequency_ / 1000.0);
    // Compared as a double, because a very late time would not fit the 32-bit cast below.
    if (frame >= static_cast<double>(frames)) return frames * static_cast<std::uint32_t>(frameBytes_);
    return static_cast<std::uint32_t>(frame) * static_cast<std::uint32_t>(frameBytes_);
}

}  // namespace quorvale::platform

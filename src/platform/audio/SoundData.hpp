#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace quorvale::platform {

// One decoded sound, shared by every channel that plays it and freed with its last holder.
//
// The samples are kept in the mixer's format (16-bit mono at the mixer's rate), so a sound costs
// rate x 2 bytes a second while it is loaded: at 22,050 Hz, 44,100 bytes a second, about 2.6 MB a
// minute. A sound made by the null backend keeps only its length and holds no samples.
class SoundData {
public:
    // Takes ownership of chunk (may be null: length only). frameBytes: bytes of one sample frame.
    SoundData(std::string name, double lengthMs, Mix_Chunk* chunk, int frequency, int frameBytes);
    ~SoundData();
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    const std::string& name() const { return name_; }
    double lengthMs() const { return lengthMs_; }
    // Bytes of decoded samples held in memory.
    std::size_t byteSize() const;
    bool hasSamples() const { return chunk_ != nullptr; }

    // For the backends: the decoded chunk and its format.
    Mix_Chunk* chunk() const { return chunk_; }
    int frequency() const { return frequency_; }
    int frameBytes() const { return frameBytes_; }
    // The byte offset of the sample frame at ms (rounded down, clamped to the end of the samples).
    std::uint32_t byteOffsetAt(double ms) const;

private:
    std::string name_;
    double lengthMs_;
    Mix_Chunk* chunk_;
    int frequency_;
    int frameBytes_;
};

}  // namespace quorvale::platform

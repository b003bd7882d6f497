#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quorvale::platform {

class SoundData;

// SDL's audio subsystem and SDL_mixer opened at a fixed format: 16-bit mono at the given rate. Our
// sounds are baked as 16-bit mono at 22,050 Hz, so by default the mixer mixes them as they are and
// SDL converts the mix to whatever the hardware wants: a decoded sound costs rate x 2 bytes a second.
// The mixer counts its openings, so several devices may be open at once; they share one format.
class MixerDevice {
public:
    static constexpr int kDefaultFrequency = 22050;
    static constexpr int kChannels = 1;

    enum class Driver {
        System,  // the system's audio device
        Dummy,   // SDL's "dummy" driver: no sound, but the mixer's decoders work
    };

    // The opened device, or nullptr with the reason in error.
    static std::unique_ptr<MixerDevice> open(Driver driver, std::string& error, int frequency = kDefaultFrequency);
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int frameBytes() const { return frameBytes_; }

    // Decodes WAV, OGG or MP3 bytes into the mixer's format. keepSamples false keeps only the length.
    // nullptr with a message in error when the bytes are not a sound the mixer reads.
    std::shared_ptr<SoundData> decode(std::string_view bytes, const std::string& name, bool keepSamples,
                                      std::string& error) const;

private:
    MixerDevice() = default;
    int frequency_ = 0;
    int channels_ = 0;
    int frameBytes_ = 0;
};

}  // namespace quorvale::platform

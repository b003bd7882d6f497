#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.hpp"

namespace quorvale::platform {

class MixerDevice;

// Sound without a device, for tests and for machines that have none. Sounds are decoded as the mixer
// would (through SDL_mixer on SDL's "dummy" driver) to learn their length, then only the length is
// kept. Channels keep time on the runtime's clock: a channel ends by itself when its playing time is
// up, its position follows the clock, pausing holds both. The channel count is limited as on a mixer.
class NullAudioBackend final : public AudioBackend {
public:
    explicit NullAudioBackend(Runtime& runtime, int channels = kDefaultChannels);
    ~NullAudioBackend() override;

    std::string name() const override { return "null"; }
    std::shared_ptr<SoundData> loadSound(std::string_view bytes, const std::string& name) override;
    std::shared_ptr<AudioChannel> play(const std::shared_ptr<SoundData>& sound, double startMs, double volume,
                                       int repeatCount) override;
    void stopAll() override;
    int channelCount() const override { return static_cast<int>(slots_.size()); }
    int busyChannelCount() const override;

    // False when the mixer's decoders could not be opened: then only WAV files load.
    bool decodesCompressed() const { return decoder_ != nullptr; }

private:
    class Channel;
    std::shared_ptr<SoundData> measureWav(std::string_view bytes, const std::string& name);
    std::shared_ptr<Channel> release(int slot);
    std::shared_ptr<Channel> takeChannel(const std::shared_ptr<SoundData>& sound, double startMs, int repeatCount,
                                         double volume, int slot);

    Runtime& runtime_;
    std::unique_ptr<MixerDevice> decoder_;
    std::vector<std::shared_ptr<Channel>> slots_;
    std::vector<std::shared_ptr<Channel>> pool_;  // channels kept for later plays
};

}  // namespace quorvale::platform

#pragma once

#include <SDL_stdinc.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.hpp"

namespace quorvale::platform {

class MixerDevice;

// Sound through SDL_mixer: decoded chunks played on mixer channels, so that any number of sounds,
// music included, play at once up to the channel count.
//
// A play from a start position plays a view into the decoded samples from the frame at that position;
// when that pass ends the mixer goes straight on (on its own thread, without a gap) with the whole
// sound for the passes left. Endless plays use the mixer's own endless loop. Positions follow the
// runtime's clock from the start of the play. The mixer reports the end of a channel on its audio
// thread; the backend only notes it there and calls the completion functions on the loop thread, from
// update() on each "enterFrame".
//
// One SdlMixerBackend can exist at a time (the mixer's end report is process-wide).
class SdlMixerBackend final : public AudioBackend {
public:
    // Opens the system's audio device, or returns nullptr with the reason in error.
    static std::unique_ptr<SdlMixerBackend> open(Runtime& runtime, int channels, std::string& error);
    ~SdlMixerBackend() override;

    std::string name() const override { return "sdl-mixer"; }
    std::shared_ptr<SoundData> loadSound(std::string_view bytes, const std::string& name) override;
    std::shared_ptr<AudioChannel> play(const std::shared_ptr<SoundData>& sound, double startMs, double volume,
                                       int repeatCount) override;
    void stopAll() override;
    int channelCount() const override { return static_cast<int>(slots_.size()); }
    int busyChannelCount() const override;
    void update() override;

private:
    class Channel;
    SdlMixerBackend(Runtime& runtime, std::unique_ptr<MixerDevice> device, int channels);
    static void SDLCALL onChannelFinished(int index);
    void channelFinished(int index);
    std::shared_ptr<Channel> takeChannel(const std::shared_ptr<SoundData>& sound, double startMs, int repeatCount,
                                         double volume);

    Runtime& runtime_;
    std::unique_ptr<MixerDevice> device_;

    // Shared with the audio thread. Lock order: the mixer's audio lock, then mutex_. So the loop thread
    // never calls into the mixer while it holds mutex_.
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Channel>> slots_;  // by mixer channel; empty once the mixer is done with it
    std::vector<std::shared_ptr<Channel>> ended_;  // done in the mixer, waiting for update()

    // Loop thread only: channels kept for later plays, and the other half of ended_'s pair.
    std::vector<std::shared_ptr<Channel>> pool_;
    std::vector<std::shared_ptr<Channel>> spareEnded_;

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale::platform

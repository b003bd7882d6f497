#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quorvale::platform {

class AudioChannel;
class Runtime;
class SoundData;

// The platform's sound output: decodes sounds and plays them on a limited set of channels, several
// at once (music, loops and effects alike).
//
// Repeat count, as every play() takes it: the number of passes in total.
//   - 0 and 1 both play the sound once (0 reads as "no repeats");
//   - N > 1 plays N passes;
//   - kRepeatForever (or any negative count) repeats until the channel is stopped.
// The first pass starts at the start position; every later pass plays the whole sound from its start.
// So a play from startMs of N passes ends after N x length - startMs of playing time. A caller whose
// own "endless" is a huge count (such as 2147483646) should pass kRepeatForever instead.
//
// Everything here runs on the loop thread, and so do the completion functions of the channels.
// A backend must not outlive the Runtime it was made with.
class AudioBackend {
public:
    static constexpr int kRepeatForever = -1;
    static constexpr int kDefaultChannels = 32;

    // The number of passes a repeat count plays: at least 1, or 0 for endless.
    static int passCount(int repeatCount) { return repeatCount < 0 ? 0 : (repeatCount < 1 ? 1 : repeatCount); }

    // The SDL_mixer backend when an audio device opens, else the null backend. QUORVALE_AUDIO=null
    // asks for the null backend whatever the machine has.
    static std::unique_ptr<AudioBackend> create(Runtime& runtime, int channels = kDefaultChannels);

    virtual ~AudioBackend() = default;

    // "sdl-mixer" or "null", for the log.
    virtual std::string name() const = 0;

    // Decodes the bytes of a WAV, OGG or MP3 file. nullptr when they are not a sound the backend reads;
    // lastError() then says why.
    virtual std::shared_ptr<SoundData> loadSound(std::string_view bytes, const std::string& name) = 0;

    // Plays the sound from startMs (clamped to its length) at volume 0..1 for repeatCount (above).
    // nullptr when no channel is free or the sound cannot be played here; lastError() then says why.
    virtual std::shared_ptr<AudioChannel> play(const std::shared_ptr<SoundData>& sound, double startMs, double volume,
                                               int repeatCount) = 0;

    // Stops every channel (without completion).
    virtual void stopAll() = 0;

    virtual int channelCount() const = 0;
    // Channels in use (playing or paused).
    virtual int busyChannelCount() const = 0;

    // Delivers what the audio thread reported since the last call. The backend calls it on every
    // "enterFrame" of its runtime; a caller may call it more often.
    virtual void update() {}

    const std::string& lastError() const { return lastError_; }

protected:
    // Keeps the message for lastError() and, when log is true, writes it to the log.
    void fail(std::string message, bool log = true);

private:
    std::string lastError_;
};

}  // namespace quorvale::platform

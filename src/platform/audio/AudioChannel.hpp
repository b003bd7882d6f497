#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/PlaybackTimeline.hpp"

namespace quorvale::platform {

class Clock;
class SoundData;

// One play of a sound on a backend's channel, as AudioBackend::play() returns it.
//
// The channel plays on even when its caller drops the handle; the backend keeps it until it ends.
// It ends either by itself, after its last pass, or by stop(). Only an end by itself calls the
// completion function, exactly once, on the loop thread (from the runtime's loop turn, never from the
// audio thread and never inside play()). Once ended, every operation is harmless and does nothing.
// A channel must not be used after its backend is gone; the backend's destruction stops it.
class AudioChannel {
public:
    virtual ~AudioChannel() = default;
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    const std::shared_ptr<SoundData>& sound() const { return sound_; }
    // The backend's channel number, -1 when it holds none.
    int slot() const { return slot_; }
    // The repeat count as given to play() (see AudioBackend).
    int repeatCount() const { return repeatCount_; }

    // Milliseconds from the start of the sound: [0, length) while it plays, frozen while paused or
    // after stop(), the sound's length once it has ended by itself.
    double positionMs() const;

    // 0..1; applies at once while it plays.
    double volume() const { return volume_; }
    void setVolume(double volume);

    // pause() holds the channel where it is; resume() plays on from there. The time paused does not
    // count towards the end.
    void pause();
    void resume();
    // Ends the channel without calling the completion function. A second call does nothing.
    void stop();

    bool isPlaying() const { return !ended_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Ended by itself or by stop().
    bool hasEnded() const { return ended_; }
    bool wasStopped() const { return stopped_; }

    // Called once when the channel ends by itself. The function may stop, play or drop channels.
    void setOnComplete(std::function<void()> onComplete) { onComplete_ = std::move(onComplete); }

    // Clamps to 0..1; anything that is not a number becomes 0.
    static double clampVolume(double volume);

protected:
    AudioChannel(std::shared_ptr<SoundData> sound, double startMs, int repeatCount, double volume, const Clock& clock,
                 int slot);

    // What the backend does to its output. Called only while the channel has not ended.
    virtual void outputVolume(double volume) = 0;
    virtual void outputPause() = 0;
    virtual void outputResume() = 0;
    virtual void outputStop() = 0;

    // A backend that keeps its channels for reuse starts one afresh for a new play, as the constructor
    // would. Only for a channel nobody else holds any more: a handle still held would follow the new play.
    void restart(std::shared_ptr<SoundData> sound, double startMs, int repeatCount, double volume, int slot);
    // A kept channel lets go of its last sound, so that it does not keep the samples alive.
    void releaseSound() { sound_.reset(); }

    // The backend reports the end by itself: marks the channel ended and calls the completion function.
    void finish();
    // The backend goes away: ends the channel as stopped, without touching the output.
    void detach();

    std::uint64_t nowMs() const;
    const PlaybackTimeline& timeline() const { return timeline_; }
    void setSlot(int slot) { slot_ = slot; }

private:
    std::shared_ptr<SoundData> sound_;
    const Clock* clock_;
    int slot_;
    int repeatCount_;
    double volume_;
    PlaybackTimeline timeline_;
    std::function<void()> onComplete_;
    bool paused_ = false;
    bool ended_ = false;
    bool stopped_ = false;
};

}  // namespace quorvale::platform

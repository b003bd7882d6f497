/*
 * Keeps the state of one play apart from the device: a timeline fed with clock readings gives the
 * position, and the output hooks pass changes on to the backend. A play ends through finish(),
 * which calls the completion function, or through detach(), which drops it and is also the first
 * half of stop(). After either, ended_ blocks further pausing, resuming and ending until restart()
 * clears it.
 */
#include "platform/audio/AudioChannel.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Clock.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/SoundData.hpp"

namespace quorvale::platform {

AudioChannel::AudioChannel(std::shared_ptr<SoundData> sound, double startMs, int repeatCount, double volume,
                           const Clock& clock, int slot)
    : sound_(std::move(sound)),
      clock_(&clock),
      slot_(slot),
      repeatCount_(repeatCount),
      volume_(clampVolume(volume)),
      // Without a sound: a channel made ahead for a pool, idle until its first restart().
      timeline_(sound_ ? sound_->lengthMs() : 0, startMs, AudioBackend::passCount(repeatCount), clock.nowMs()) {}

void AudioChannel::restart(std::shared_ptr<SoundData> sound, double startMs, int repeatCount, double volume, int slot) {
    sound_ = std::move(sound);
    slot_ = slot;
    repeatCount_ = repeatCount;
    volume_ = clampVolume(volume);
    // Reads sound_ because the parameter has been moved from. Unlike in the constructor, it must
    // not be null here.
    timeline_ = PlaybackTimeline(sound_->lengthMs(), startMs, AudioBackend::passCount(repeatCount), clock_->nowMs());
    onComplete_ = nullptr;
    paused_ = false;
    ended_ = false;
    stopped_ = false;
}

double AudioChannel::clampVolume(double volume) {
    if (!(volume > 0.0)) return 0.0;  // negative or not a number
    return std::min(volume, 1.0);
}

std::uint64_t AudioChannel::nowMs() const { return clock_->nowMs(); }

double AudioChannel::positionMs() const {
    // An ended channel's timeline is frozen and no longer reads the clock.
    return ended_ ? timeline_.positionMs(0) : timeline_.positionMs(nowMs());
}

void AudioChannel::setVolume(double volume) {
    volume_ = clampVolume(volume);
    if (!ended_) outputVolume(volume_);
}

void AudioChannel::pause() {
    if (ended_ || paused_) return;
    paused_ = true;
    timeline_.pause(nowMs());
    outputPause();
}

void AudioChannel::resume() {
    if (ended_ || !paused_) return;
    paused_ = false;
    timeline_.resume(nowMs());
    outputResume();
}

void AudioChannel::stop() {
    if (ended_) return;
    // Marks the end before the hook runs, so anything the hook sets off already sees an ended
    // channel.
    detach();
    outputStop();
}

void AudioChannel::finish() {
    if (ended_) return;
    ended_ = true;
    paused_ = false;
    timeline_.freezeAtEnd();
    // Runs from a local copy with the member already cleared, so the function may set another one
    // or drop handles. No member is touched after the call.
    auto onComplete = std::move(onComplete_);
    onComplete_ = nullptr;
    if (onComplete) onComplete();
}

void AudioChannel::detach() {
    if (ended_) return;
    ended_ = true;
    stopped_ = true;
    paused_ = false;
    timeline_.freeze(nowMs());
    // Drop the function now: it may hold the channel's owner.
    onComplete_ = nullptr;
}

}  // namespace quorvale::platform

/*
 * Plays one sound on the backend and keeps what a play needs besides the backend's channel: the
 * kept position, the passes left, and the volume and mute components. A playback begins in
 * start(), which drops the old one, settles the position, asks the backend for a new one and arms
 * the timer for the loop function. It ends through finished() when the last pass runs out, or
 * through stop(); both lead to end(), which marks the channel removed and sends COMPLETE.
 * generation_ grows at each start and end, so that finished() and the wrap timer can ignore a
 * callback of an earlier play.
 */
#include "app/sound/SoundClipChannel.hpp"

#include <algorithm>
#include <cmath>

#include "app/core/Trace.hpp"
#include "app/sound/SoundClip.hpp"
#include "app/sound/SoundClipEvent.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioChannel.hpp"
#include "platform/audio/SoundData.hpp"

namespace quorvale {

namespace {

std::mt19937& processRandom() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

}  // namespace

SoundClipChannel::SoundClipChannel(platform::AudioBackend& backend, std::shared_ptr<platform::SoundData> sound,
                                   std::string name, int type, int numLoops, double startPosition,
                                   SoundCallback onComplete, SoundCallback onLoop, platform::Runtime* runtime,
                                   SoundRandom random)
    : backend_(backend),
      runtime_(runtime != nullptr ? *runtime : platform::Runtime::get()),
      random_(std::move(random)),
      sound_(std::move(sound)),
      name_(std::move(name)),
      type_(type),
      numLoops_(resolveLoops(numLoops, type)),
      position_(startPosition),
      onComplete_(std::move(onComplete)),
      onLoop_(std::move(onLoop)) {}

SoundClipChannel::~SoundClipChannel() { dropPlayback(); }

int SoundClipChannel::resolveLoops(int numLoops, int type) {
    if (numLoops == SoundDefines::DEFAULT_LOOPS) return defaultLoops(type);
    return numLoops < SoundDefines::DEFAULT_LOOPS ? 0 : numLoops;
}

int SoundClipChannel::repeatCountFor(int numLoops) {
    if (numLoops < 0) return platform::AudioBackend::kRepeatForever;
    return std::max(1, numLoops);
}

bool SoundClipChannel::isPlaying() const {
    if (removed_ || paused_ || !sound_) return false;
    // A play the backend refused counts as playing until its timer runs, so resume(true) in
    // between does not start it a second time.
    return playback_ ? playback_->isPlaying() : failTimer_ != 0;
}

double SoundClipChannel::finalVolume() const {
    // Type and sound volumes are stored unclamped and just the product is limited: 2.0 x 0.8 x 0.5
    // gives 0.8, while 2.0 x 0.8 x 1 gives 1.
    return platform::AudioChannel::clampVolume(typeVolume_ * soundVolume_ * channelVolume_);
}

double SoundClipChannel::outputVolume() const {
    return (typeMuted_ || soundMuted_ || channelMuted_) ? 0.0 : finalVolume();
}

void SoundClipChannel::applyVolume() {
    if (playback_) playback_->setVolume(outputVolume());
}

void SoundClipChannel::setVolume(double volume) {
    channelVolume_ = platform::AudioChannel::clampVolume(volume);
    applyVolume();
}

void SoundClipChannel::mute(bool muted) {
    channelMuted_ = muted;
    applyVolume();
}

void SoundClipChannel::setVolumeComponents(double typeVolume, double soundVolume, double channelVolume) {
    if (typeVolume != -1) typeVolume_ = typeVolume;
    if (soundVolume != -1) soundVolume_ = soundVolume;
    if (channelVolume != -1) channelVolume_ = platform::AudioChannel::clampVolume(channelVolume);
    applyVolume();
}

void SoundClipChannel::setMuteComponents(bool typeMuted, bool soundMuted, bool channelMuted) {
    typeMuted_ = typeMuted;
    soundMuted_ = soundMuted;
    channelMuted_ = channelMuted;
    applyVolume();
}

void SoundClipChannel::reuse(int numLoops, double startPosition, SoundCallback onComplete, SoundCallback onLoop) {
    numLoops_ = resolveLoops(numLoops, type_);
    position_ = startPosition;
    onComplete_ = std::move(onComplete);
    onLoop_ = std::move(onLoop);
    channelMuted_ = false;
    channelVolume_ = 1.0;
    paused_ = false;
    restartOnResume_ = false;
    // With the flag cleared, start() does not call adoptChannel(), and a late callback of the last
    // play is held off by its generation number alone, which end() has moved past.
    removed_ = false;
}

void SoundClipChannel::setOnLoopComplete(SoundCallback onLoop) { onLoop_ = std::move(onLoop); }

void SoundClipChannel::setOnComplete(SoundCallback onComplete) { onComplete_ = std::move(onComplete); }

void SoundClipChannel::setNumLoops(int numLoops) {
    const int loops = resolveLoops(numLoops, type_);
    // An unchanged count leaves the playback alone. A new one counts from the current pass: 3 set
    // during any pass plays the rest of that pass and two whole ones.
    if (loops == numLoops_) return;
    numLoops_ = loops;
    if (paused_) {
        // The held playback still has the old repeat count, so resume() must replace it instead of
        // continuing it.
        restartOnResume_ = true;
    } else if (playback_ && playback_->isPlaying()) {
        position_ = playback_->positionMs();
        start();
    }
}

void SoundClipChannel::play(double volume, double position) {
    if (volume != -1) channelVolume_ = platform::AudioChannel::clampVolume(volume);
    position_ = position;
    start();
}

void SoundClipChannel::start() {
    dropPlayback();
    paused_ = false;
    restartOnResume_ = false;
    if (!sound_) return;  // waiting for its sound
    auto self = shared_from_this();
    // An ended channel rejoins its clip before the backend is asked, so that outputVolume() below
    // already uses the clip's current type and sound state.
    if (removed_) {
        removed_ = false;
        if (auto clip = clip_.lock()) clip->adoptChannel(self);
    }

    const double length = sound_->lengthMs();
    if (position_ == SoundDefines::RANDOM_POSITION && length > 0) {
        std::uniform_real_distribution<double> pick(0.0, length);
        position_ = pick(random_ ? *random_ : processRandom());
        // Rounding can make the distribution return its upper bound, which would leave nothing of
        // the first pass to play.
        if (position_ >= length) position_ = 0.0;
    }
    // Written as a negation so that NaN also becomes 0, as does RANDOM_POSITION when the sound has
    // no length.
    if (!(position_ > 0.0)) position_ = 0.0;
    position_ = std::min(position_, std::max(0.0, length));

    const std::uint64_t generation = ++generation_;
    playback_ = backend_.play(sound_, position_, outputVolume(), repeatCountFor(numLoops_));
    // The functions below hold the channel itself: it stops its playback and cancels its timers before
    // it goes (dropPlayback), and two words fit in a function without an allocation.
    if (!playback_) {
        Trace::line("sound Failed to create channel " + name_);
        failTimer_ = runtime_.callLater(0, [this, generation] {
            failTimer_ = 0;
            finished(generation);
        });
        return;
    }
    playback_->setOnComplete([this, generation] { finished(generation); });
    // Counts the starts over, not the passes: 3 loops give 2, while 0 and 1 both give 0.
    wrapsLeft_ = numLoops_ < 0 ? -1 : std::max(1, numLoops_) - 1;
    // A 3000 ms sound started at 1000 starts over after 2000 ms, then every 3000 ms.
    armWrap(length - position_);
}

void SoundClipChannel::armWrap(double firstWrapInMs) {
    if (wrapTimer_ != 0) runtime_.cancel(wrapTimer_);
    wrapTimer_ = 0;
    // A sound without length must not get here: its next start over would always be due at once,
    // endlessly for an endless play.
    if (wrapsLeft_ == 0 || !playback_ || !sound_ || !(sound_->lengthMs() > 0.0)) return;
    nextWrapMs_ = static_cast<double>(runtime_.nowMs()) + std::max(0.0, firstWrapInMs);
    scheduleWrap();
}

void SoundClipChannel::scheduleWrap() {
    // The exact time stays fractional in nextWrapMs_ and is rounded up just for the timer, so
    // rounding does not add up: 1333.4 is due at 1334, and a 333.4 ms sound's next one, 1666.8, at
    // 1667. The small subtraction keeps 2000.0000001 from becoming 2001.
    const auto due = static_cast<std::uint64_t>(std::ceil(nextWrapMs_ - 1e-6));
    const std::uint64_t generation = generation_;
    wrapTimer_ = runtime_.schedule(due, [this, generation] {
        if (generation_ != generation) return;
        auto channel = shared_from_this();  // alive through the loop function
        channel->wrapTimer_ = 0;
        if (channel->wrapsLeft_ > 0) --channel->wrapsLeft_;
        channel->nextWrapMs_ += channel->sound_->lengthMs();
        // Scheduled before the loop function runs, so that a function which stops or restarts the
        // channel finds this timer and cancels it.
        if (channel->wrapsLeft_ != 0) channel->scheduleWrap();
        auto onLoop = channel->onLoop_;
        if (onLoop) onLoop();
    });
}

void SoundClipChannel::dropPlayback() {
    if (wrapTimer_ != 0) runtime_.cancel(wrapTimer_);
    if (failTimer_ != 0) runtime_.cancel(failTimer_);
    wrapTimer_ = 0;
    failTimer_ = 0;
    // playback_ is emptied before the call, so code reached from stop() finds no playback here.
    if (auto playback = std::move(playback_)) playback->stop();
}

void SoundClipChannel::pause() {
    if (removed_ || paused_) return;
    if (!sound_) {
        paused_ = true;  // a waiting play: held until resume()
    } else if (playback_ && playback_->isPlaying()) {
        position_ = playback_->positionMs();
        playback_->pause();
        // The runtime's clock runs on while the sound is held, so the timer would fire too early;
        // resume() arms it again from the held position.
        if (wrapTimer_ != 0) runtime_.cancel(wrapTimer_);
        wrapTimer_ = 0;
        paused_ = true;
    } else if (failTimer_ != 0) {
        // A play the backend refused: resume() asks again.
        runtime_.cancel(failTimer_);
        failTimer_ = 0;
        paused_ = true;
    }
}

void SoundClipChannel::resume(bool forcePlay) {
    if (removed_ && !forcePlay) return;
    if (paused_) {
        paused_ = false;
        if (!sound_) return;
        if (playback_ && playback_->isPaused() && !restartOnResume_) {
            playback_->setVolume(outputVolume());
            playback_->resume();
            // Held at 1200 of 3000 ms, the sound starts over 1800 ms from now.
            armWrap(sound_->lengthMs() - playback_->positionMs());
        } else {
            start();
        }
        return;
    }
    if (forcePlay && !isPlaying()) start();
}

void SoundClipChannel::attachSound(std::shared_ptr<platform::SoundData> sound) {
    if (removed_ || sound_ || !sound) return;
    sound_ = std::move(sound);
    if (paused_) {
        restartOnResume_ = true;
        return;
    }
    start();
}

void SoundClipChannel::finished(std::uint64_t generation) {
    if (generation != generation_ || removed_) return;
    if (wrapTimer_ != 0) runtime_.cancel(wrapTimer_);
    wrapTimer_ = 0;
    // Cleared before the completion function runs, which then sees a channel that is not playing,
    // at position 0, and can play it again.
    playback_.reset();
    position_ = 0.0;
    auto self = shared_from_this();
    auto onComplete = onComplete_;
    if (onComplete) onComplete();
    // The completion function may have played or stopped the channel itself.
    if (generation == generation_ && !removed_) end();
}

void SoundClipChannel::stop() {
    paused_ = false;
    // Set before the check below, so an ended channel loses its own count too.
    numLoops_ = defaultLoops(type_);
    if (removed_) return;
    end();
}

void SoundClipChannel::end() {
    // Listeners may drop their references to the channel during the event; this one keeps it alive
    // until the dispatch returns. The state is set first, so they see a removed channel.
    auto self = shared_from_this();
    dropPlayback();
    ++generation_;
    removed_ = true;
    paused_ = false;
    restartOnResume_ = false;
    SoundClipEvent event(SoundClipEvent::COMPLETE);
    dispatchEvent(event);
}

}  // namespace quorvale

/*
 * Works out elapsed time, position and time left from the clock values callers pass in; it keeps
 * no timer of its own. Playing time is a banked sum plus the stretch since the last start or
 * resume. Pausing banks that stretch and resuming opens a new one. Freezing overrides both and is
 * final.
 */
#include "platform/audio/PlaybackTimeline.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvale::platform {

PlaybackTimeline::PlaybackTimeline(double lengthMs, double startMs, int passes, std::uint64_t nowMs)
    : length_(std::max(0.0, lengthMs)), passes_(std::max(0, passes)), resumedAt_(nowMs) {
    start_ = std::isfinite(startMs) ? std::clamp(startMs, 0.0, length_) : 0.0;
}

double PlaybackTimeline::elapsedMs(std::uint64_t nowMs) const {
    // A reading earlier than resumedAt_ would wrap round in the unsigned subtraction, so it adds
    // no time.
    if (paused_ || frozen_ || nowMs < resumedAt_) return banked_;
    return banked_ + static_cast<double>(nowMs - resumedAt_);
}

double PlaybackTimeline::timelineMs(std::uint64_t nowMs) const { return start_ + elapsedMs(nowMs); }

double PlaybackTimeline::positionMs(std::uint64_t nowMs) const {
    if (frozen_) return frozenPosition_;
    if (length_ <= 0.0) return 0.0;
    double t = timelineMs(nowMs);
    // With length 1000, start 400 and 2 passes, 1600 ms of playing reaches 2000 and gives 1000,
    // where fmod would give 0.
    if (passes_ > 0 && t >= length_ * passes_) return length_;
    return std::fmod(t, length_);
}

double PlaybackTimeline::remainingMs(std::uint64_t nowMs) const {
    if (frozen_) return 0.0;
    if (passes_ == 0) return std::numeric_limits<double>::max();
    return std::max(0.0, length_ * passes_ - timelineMs(nowMs));
}

void PlaybackTimeline::pause(std::uint64_t nowMs) {
    if (paused_ || frozen_) return;
    banked_ = elapsedMs(nowMs);
    paused_ = true;
}

void PlaybackTimeline::resume(std::uint64_t nowMs) {
    if (!paused_ || frozen_) return;
    paused_ = false;
    resumedAt_ = nowMs;
}

void PlaybackTimeline::freeze(std::uint64_t nowMs) {
    if (frozen_) return;
    frozenPosition_ = positionMs(nowMs);
    banked_ = elapsedMs(nowMs);
    frozen_ = true;
    paused_ = false;
}

void PlaybackTimeline::freezeAtEnd() {
    if (frozen_) return;
    frozenPosition_ = length_;
    frozen_ = true;
    paused_ = false;
}

}  // namespace quorvale::platform

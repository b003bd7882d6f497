#pragma once

#include <cstdint>

namespace quorvale::platform {

// Where a playing channel is in its sound, worked out from the clock.
//
// The passes of a play lie end to end on one time line: the first starts at the start position, each
// later one at the start of the sound. So with t = start + playing time, the position is t modulo the
// length, and a play of P passes ends when t reaches P x length. Paused time does not count.
class PlaybackTimeline {
public:
    PlaybackTimeline() = default;
    // passes: the number of passes in total, 0 for endless. startMs is clamped to [0, length]; a start
    // at the very end makes the first pass empty.
    PlaybackTimeline(double lengthMs, double startMs, int passes, std::uint64_t nowMs);

    double lengthMs() const { return length_; }
    double startMs() const { return start_; }
    bool endless() const { return passes_ == 0; }
    int passes() const { return passes_; }

    // Playing time since the start, without the paused stretches.
    double elapsedMs(std::uint64_t nowMs) const;
    // Position in the sound: [0, length) while playing, the length once a finite play is over.
    double positionMs(std::uint64_t nowMs) const;
    // Playing time left until the last pass ends; a very large number for an endless play.
    double remainingMs(std::uint64_t nowMs) const;

    bool paused() const { return paused_; }
    void pause(std::uint64_t nowMs);
    void resume(std::uint64_t nowMs);
    // Stops the clock for good at the current position (a stopped channel keeps it).
    void freeze(std::uint64_t nowMs);
    // Stops the clock for good at the end of the play (a channel that ended by itself).
    void freezeAtEnd();

private:
    double timelineMs(std::uint64_t nowMs) const;

    double length_ = 0.0;
    double start_ = 0.0;
    int passes_ = 1;
    std::uint64_t resumedAt_ = 0;  // clock time when it last started or resumed
    double banked_ = 0.0;          // playing time before that
    bool paused_ = false;
    bool frozen_ = false;
    double frozenPosition_ = 0.0;
};

}  // namespace quorvale::platform

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::engine {

// One recorded play of a level: the gestures at their tick numbers, the random seed and the level.
//
// The text form, one line an entry ('#' starts a comment line; blank lines are ignored):
//
//   run 1                       format version, first
//   level floor1/test01         the level's path under assets/levels, without ".xml"
//   checksum 9f3a51c2e07b44d1   FNV-1a 64 of the baked level file, so a changed level is noticed
//   seed 42
//   ticks 900                   (optional) how many ticks the replay runs at most
//   12 press 40 452             tick, then the gesture: press/lift with a point in world units,
//   12 swipe right 20 moved     swipe with its key, strength and touch phase
//   30 lift 40 452
//
// Ticks never go backwards; several gestures of one tick keep their order.
struct RunEvent {
    enum class Kind { Press, Lift, Swipe };
    long tick = 0;
    Kind kind = Kind::Press;
    double x = 0;
    double y = 0;
    std::string direction;
    double strength = 0;
    std::string phase = "moved";

    bool operator==(const RunEvent&) const = default;
};

struct RunFile {
    static constexpr int kVersion = 1;
    // Bounds on what a run file may hold.
    static constexpr std::size_t kMaxEvents = 200000;
    static constexpr long kMaxTicks = 10L * 60 * 63;  // ten minutes of play

    std::string level;
    std::uint64_t checksum = 0;
    std::uint64_t seed = 0;
    long ticks = 0;  // 0: until the outcome is known
    std::vector<RunEvent> events;

    // The text form.
    std::string text() const;
    // Reads the text form; on a fault, nullopt and the reason with its line in error.
    static std::optional<RunFile> parse(std::string_view text, std::string& error);

    // A level name is a relative path of letters, digits, "_", "-" and "/" (no "..").
    static bool isLevelName(std::string_view name);
    // FNV-1a 64 of bytes.
    static std::uint64_t checksumOf(std::string_view bytes);

    bool operator==(const RunFile&) const = default;
};

}  // namespace quorvale::engine

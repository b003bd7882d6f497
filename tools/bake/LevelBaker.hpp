#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "Output.hpp"

namespace quorvale::bake {

// Bakes content/levels/** into assets/levels/** (same relative paths). Files that are not XML (the
// recorded runs beside the levels) are copied unchanged. A level is written in the level format the
// engine reads, and everything in it passes through as written except monster routes.
//
// In the engine's format a monster's path is the text of its `movement` child: steps separated by
// "|", each "x,y,r" (level units; r is kept by the engine but unused, and written 0). A walking monster
// takes one step per 16 ms tick and goes back to the first step after the last; a teleporting monster
// (type "3") stays on a step for as many ticks as the step repeats and jumps when the next one differs.
// In our sources a monster may have, in place of `movement`, a `route` of waypoints:
//
//   <monster type="0" x="300" y="400">
//     <route speed="2">                      default speed of every leg: level units per tick (> 0)
//       <point x="300" y="400" wait="30"/>   wait: ticks to stand still on arrival (whole, default 0)
//       <point x="500" y="400" speed="4"/>   speed: of the leg that leaves this point
//       <point x="500" y="300"/>
//     </route>
//   </monster>
//
// A walking monster's route (every type but "3") is a closed loop: point 0 to point 1, ..., the last
// point back to point 0. Each leg is walked in steps of its speed along the straight line, ending
// exactly on its target (the last step of a leg may be shorter); a leg of length zero adds no step.
// Arriving on a point, the monster stands there for its wait: the point is repeated wait more times.
// The path begins with point 0 and its wait (1 + wait copies) and ends with the last step of the
// closing leg before point 0, so going round from the end to the start is one ordinary step and point
// 0's wait is stood on every return. A route of one point is that point, 1 + wait times.
// A teleporting monster's route has no legs: each point is written 1 + wait times, in order, and the
// loop goes back to point 0 by itself. Its speeds are not used (but must be valid when written).
//
// Every step is computed from the start of its leg (start + speed * k * direction, in double
// precision), never by adding steps up. Numbers are written as the shortest decimal text that reads back
// as the same double, without exponent ("300", "312.5").
//
// Refused, naming the file and line: malformed XML; a route with no point, with anything but points
// in it, or with attributes other than speed; a point with attributes other than x, y, speed and wait,
// with x or y missing or not a number; a speed that is not a number above 0; a leg of a walking route
// with no speed (neither the route's nor its starting point's); a wait that is not a whole number 0 or
// more; a monster with both a movement and a route, or with two routes; a path of more than
// kMaxPathSteps steps. A monster with neither movement nor route is left as it is.
class LevelBaker {
public:
    static constexpr std::size_t kMaxPathSteps = 20000;
    // The monster type that teleports between its points instead of walking.
    static constexpr const char* kTeleportingType = "3";

    LevelBaker(std::filesystem::path levelsFolder, Output& output);
    void bake();

    // One level's source text in the engine's format; path names the file in error messages.
    static std::string bakeLevel(const std::filesystem::path& path, const std::string& text);

private:
    std::filesystem::path folder_;
    Output& output_;
};

}  // namespace quorvale::bake

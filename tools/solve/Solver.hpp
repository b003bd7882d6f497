#pragma once

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless/RunFile.hpp"
#include "engine/headless/Simulation.hpp"

namespace quorvale::solve {

// The moves the search chooses from at each decision point, each a short gesture sequence that starts
// at the decision tick (a press, a swipe on the next tick, a lift on the one after, as a thumb does).
enum class Move : std::uint8_t {
    Wait,      // no gesture
    RunRight,  // press, strong swipe right, lift: runs on after the lift
    RunLeft,
    Jump,       // press, swipe top, lift: straight up (a lantern or a shadow is left upward)
    JumpRight,  // press, swipe top_right, lift: a diagonal jump that runs on
    JumpLeft,
    LeapRight,  // swipe top_right alone: jumps without the press's stop, keeping the run's speed
    LeapLeft,
    Stop,  // press and lift: stands still (a walk or a run ends)
    Drop,  // press, swipe bottom, lift: through a one-way platform, or a fast fall
};
inline constexpr int kMoveCount = 10;
std::string_view moveName(Move move);

// The gestures of a list of moves, one move every decisionTicks ticks from tick 0.
std::vector<engine::RunEvent> gesturesOf(const std::vector<Move>& moves, int decisionTicks);

struct SolveOptions {
    // Collect everything: every gem, scroll and hourglass before the gate (the gate opens only once
    // every gem is taken, so without it the gems are needed anyway).
    bool collectEverything = false;
    std::uint64_t seed = 1;
    // The level clock in seconds: the run must reach the gate before it runs out.
    int timeLimit = 180;
    // Ticks between decision points (3 at least: a move's gestures take three ticks).
    int decisionTicks = 8;
    // Candidates kept at each decision point.
    int beamWidth = 48;
    // Positions closer than this (world units) count as the same state.
    double cellSize = 8;
    // Of the beam, the candidates chosen for the places least visited rather than for progress.
    int explorers = 16;
    // The side of the places whose visits are counted (world units; the ninja is about 56 wide).
    double placeSize = 48;
    // The search stops when no candidate found a new footing (or took something) for this many ticks.
    long stallTicks = 600;
    // The search gives up after simulating this many candidates...
    long maxCandidates = 2'000'000;
    // ...or after this many seconds of wall time (0: no limit). Only the candidate budget keeps the
    // answer the same on every machine: this one is a safety stop, and a search it stops fails.
    double maxSeconds = 0;
    // Threads that play candidates at once; the answer is the same for any number.
    int threads = 1;
    // Ticks the written run plays past the gate.
    long gateMargin = 30;
};

struct SolveResult {
    enum class Status {
        Found,
        Exhausted,    // every candidate died or timed out
        Stalled,      // no new footing was found for stallTicks
        OutOfBudget,  // the candidate budget was spent
        OutOfTime,    // the wall-time safety stop
        Unplayable,   // the level cannot be loaded (see error)
        Unverified,   // the run found did not win when replayed from its file form: the engine's fault
    };
    Status status = Status::Unplayable;
    engine::RunFile run;                // when found: the run, replayed and verified
    engine::SimulationOutcome outcome;  // when found: its replay
    std::vector<Move> moves;            // when found: the moves, one per decision point
    long candidates = 0;                // candidates simulated by the search
    long simplifications = 0;           // replays spent making the found run shorter
    int depth = 0;                      // decision points searched
    std::string error;

    bool found() const { return status == Status::Found; }
    // One line about how the search ended.
    std::string summary() const;
};

// Finds a run that wins a level by a beam search over moves: every decision point extends each kept
// candidate by every move, plays each extension from the start in a fresh simulation (the engine cannot
// be copied), and keeps a few distinct states: most by progress (pick-ups taken, then the distance to
// the nearest one left or to the open gate), the explorers by the places least visited. The run found
// is shortened (moves it does not need become waits) and verified by a replay of its file form. Nothing
// in the choices reads the clock, so the same level, seed and options always give the same run.
class Solver {
public:
    // gameConfig must outlive the solver. levelName is the name written into the run.
    Solver(const pugi::xml_node& gameConfig, std::string levelName, std::string levelText);

    SolveResult solve(const SolveOptions& options) const;

private:
    pugi::xml_node config_;
    std::string levelName_;
    std::string levelText_;
};

}  // namespace quorvale::solve

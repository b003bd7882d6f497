#pragma once

#include <map>

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/controls/ScriptedGestureSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/engine/PlatformerEngine.hpp"
#include "engine/headless/NullWorldView.hpp"
#include "engine/headless/RunFile.hpp"
#include "engine/headless/RunRecorder.hpp"
#include "platform/Juggler.hpp"

namespace quorvale::engine {

// How a replayed run ended.
struct SimulationOutcome {
    enum class End { Gate, Died, TimeOver, RunOut };
    End end = End::RunOut;
    long ticks = 0;  // ticks played
    long gateTick = -1;
    std::string death;  // "killed_by_monster" or "killed_by_falling"
    int gems = 0;
    int gemsTotal = 0;
    int scrolls = 0;
    int kills = 0;
    // Kills by the monsters' type ids.
    std::map<std::string, int> killsByType;
    int lives = 0;
    int timeLeft = 0;  // whole seconds

    bool reachedGate() const { return end == End::Gate; }
    // A short report, one fact a line.
    std::string text() const;
};

// One level played headless from a recorded run: the engine on the null view, the run's gestures at
// their ticks, its seed, and a clock that moves 16 ms a tick. It keeps the level clock and opens the
// gate when the last gem is taken, as the level controller does. Nothing in it reads the wall clock, so
// a run gives the same outcome on every machine.
class Simulation {
public:
    static constexpr double kTickSeconds = 0.016;

    struct Options {
        // The level's time limit in seconds; -1 for none.
        int timeLimit = 180;
        int lives = 1;
        double assetScale = 2;
        // The level's 0-based place in the game (its backdrop theme and first-use hints follow it).
        int globalLevelIndex = 0;
        NullWorldView::Timing view;
        // Replaces the null view (the real level view, for screenshots), and the container it draws in.
        WorldViewFactory viewFactory;
        std::shared_ptr<platform::DisplayObjectContainer> container;
    };

    // The level's text is checked against the run's checksum: a run of another version of the level
    // fails with a clear message instead of passing or failing by luck.
    bool load(const pugi::xml_node& gameConfig, const std::string& levelText, const RunFile& run, std::string& error,
              const Options& options);
    bool load(const pugi::xml_node& gameConfig, const std::string& levelText, const RunFile& run, std::string& error) {
        return load(gameConfig, levelText, run, error, Options{});
    }

    // One tick: the run's gestures of this tick, the render, the level clock, the engine's clock.
    // False once the outcome is known (or the run's ticks are played).
    bool step();
    // Plays to the end.
    const SimulationOutcome& play();
    const SimulationOutcome& outcome() const { return outcome_; }

    long tick() const { return tick_; }
    PlatformerEngine& engine() { return *engine_; }
    ScriptedGestureSource& gestures() { return gestures_; }
    platform::Juggler& clock() { return clock_; }
    LevelUserData& userData() { return userData_; }
    // Called after every tick (traces, screenshots).
    std::function<void(long tick)> afterTick;

private:
    void finish(SimulationOutcome::End end);

    platform::Juggler clock_;
    SeededRandom random_;
    ScriptedGestureSource gestures_;
    RunFile run_;
    std::unique_ptr<RunPlayer> player_;
    std::unique_ptr<pugi::xml_document> level_;
    LevelUserData userData_;
    std::unique_ptr<PlatformerEngine> engine_;
    SimulationOutcome outcome_;
    long tick_ = 0;
    double remainingMs_ = 0;
    bool countdown_ = true;
    bool over_ = false;
    bool reachedExit_ = false;
};

}  // namespace quorvale::engine

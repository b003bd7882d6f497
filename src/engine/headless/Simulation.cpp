/*
 * Plays a recorded run through the real engine, tick by tick, and collects the outcome. Loading
 * verifies the level text, builds the engine around this object's clock, random source and gesture
 * source, and hooks listeners that count pickups and kills. Each step then delivers gestures,
 * renders, runs down the time limit and advances the clock before it looks for an end. The first
 * end reported is final. A successful load must come before stepping.
 */
#include "engine/headless/Simulation.hpp"

#include <cmath>
#include <sstream>

#include "engine/core/LevelIssues.hpp"
#include "engine/engine/EngineEventPositions.hpp"
#include "engine/entities/Monster.hpp"
#include "engine/level/LevelConfig.hpp"
#include "engine/level/LevelLocationConfig.hpp"
#include "engine/world/WorldModel.hpp"

namespace quorvale::engine {

std::string SimulationOutcome::text() const {
    std::ostringstream out;
    // Indexed by the End enum, so the order must match Gate, Died, TimeOver, RunOut.
    static const char* const kEnds[] = {"reached the gate", "died", "time over", "run ended"};
    out << "outcome: " << kEnds[static_cast<int>(end)] << "\n";
    if (gateTick >= 0) out << "gate at tick: " << gateTick << "\n";
    if (!death.empty()) out << "death: " << death << "\n";
    out << "ticks: " << ticks << "\n"
        << "gems: " << gems << "/" << gemsTotal << "\n"
        << "scrolls: " << scrolls << "\n"
        << "kills: " << kills << "\n"
        << "lives: " << lives << "\n"
        << "time left: " << timeLeft << " s\n";
    return out.str();
}

bool Simulation::load(const pugi::xml_node& gameConfig, const std::string& levelText, const RunFile& run,
                      std::string& error, const Options& options) {
    if (run.checksum != RunFile::checksumOf(levelText)) {
        error = "the level " + run.level + " changed since this run was recorded (checksum differs): record it again";
        return false;
    }
    // The player keeps a reference to its run, so it is given this member copy and not the
    // caller's object.
    run_ = run;
    random_.seed(run.seed);
    level_ = std::make_unique<pugi::xml_document>();
    if (!level_->load_buffer(levelText.data(), levelText.size())) {
        error = "the level " + run.level + " is not valid XML";
        return false;
    }
    LevelConfig config(run.level, "");
    // Text without a level root element leaves the config empty and ends in the start location
    // error below.
    config.deserializeLocations(level_->child("level"), options.assetScale);
    const LevelLocationConfig* start = config.getLocationById(config.startLocationId());
    if (!start || !start->physicsXML()) {
        error = "the level " + run.level + " has no start location";
        return false;
    }

    // The setup points at members of this object and the listeners capture this, so the Simulation
    // must stay at its address while the engine lives. Those members are declared before engine_
    // and so are destroyed after it.
    EngineSetup setup;
    setup.context.clock = &clock_;
    setup.context.random = &random_;
    setup.context.constants.ASSETS_SCALE_FACTOR = options.assetScale;
    // Taps are recorded in world units: no screen scale, no offset.
    setup.context.constants.SCREEN_SCALE_FACTOR = 1;
    setup.gameConfig = gameConfig;
    setup.gestures = &gestures_;
    setup.viewFactory = options.viewFactory ? options.viewFactory : NullWorldView::factory(clock_, options.view);

    userData_ = LevelUserData{};
    userData_.lives = options.lives;
    userData_.levelId = run.level;
    userData_.globalLevelIndex = options.globalLevelIndex;
    countdown_ = options.timeLimit != -1;
    // Without a countdown this is -1000, which does no harm because step reads it only when
    // countdown_ is set.
    remainingMs_ = options.timeLimit * 1000.0;
    userData_.time = countdown_ ? options.timeLimit : 0;
    userData_.levelTime = options.timeLimit;

    engine_ = std::make_unique<PlatformerEngine>(std::move(setup));
    engine_->addEventListener(EngineEvents::GEM_COLLECTED, this, [this](platform::Event&) {
        ++outcome_.gems;
        if (--userData_.gemsToCollect == 0) engine_->openGates();
    });
    engine_->addEventListener(EngineEvents::SCROLL_COLLECTED, this, [this](platform::Event&) { ++outcome_.scrolls; });
    engine_->addEventListener(EngineEvents::MONSTER_KILLED, this, [this](platform::Event& event) {
        ++outcome_.kills;
        if (const auto* data = event.dataAs<MonsterKilledData>()) ++outcome_.killsByType[data->type];
    });
    engine_->addEventListener(EngineEvents::HOURGLASS_COLLECTED, this,
                              [this](platform::Event&) { remainingMs_ += PlatfromerConstants::HOURGLASS_TIME_VALUE; });
    // Only sets a flag; step ends the run once the tick has been counted.
    engine_->addEventListener(EngineEvents::REACHED_EXIT, this, [this](platform::Event&) { reachedExit_ = true; });
    // Ends the run inside the event, so a death outranks an exit reached in the same tick: step
    // finds over_ set and returns before it looks at reachedExit_.
    engine_->addEventListener(EngineEvents::VEVAD_DEAD, this, [this](platform::Event& event) {
        if (const auto* data = event.dataAs<VevadDeadData>()) outcome_.death = data->type;
        finish(SimulationOutcome::End::Died);
    });
    LevelIssues issues;
    if (!engine_->init(options.container, start->physicsXML(), userData_, &issues)) {
        error = "the level " + run.level + " cannot be played: " + issues.summary();
        return false;
    }
    // The listeners are already attached during init, so whatever they counted there is cleared
    // here.
    outcome_ = {};
    // A kill counts into an entry made here, so that it allocates nothing; finish drops the empty ones.
    for (const Monster* monster : engine_->model()->monsters()) outcome_.killsByType.try_emplace(monster->type(), 0);
    outcome_.gemsTotal = static_cast<int>(engine_->getGemsNumber());
    userData_.gemsToCollect = outcome_.gemsTotal;
    // With no gems, no pickup would ever bring the counter to zero, so the gates open at once.
    if (outcome_.gemsTotal == 0) engine_->openGates();
    player_ = std::make_unique<RunPlayer>(run_, gestures_);
    tick_ = 0;
    over_ = false;
    reachedExit_ = false;
    return true;
}

void Simulation::finish(SimulationOutcome::End end) {
    // Later calls are ignored, so the first cause of the end stands.
    if (over_) return;
    over_ = true;
    outcome_.end = end;
    outcome_.ticks = tick_;
    outcome_.lives = userData_.lives;
    outcome_.timeLeft = static_cast<int>(userData_.time);
    std::erase_if(outcome_.killsByType, [](const auto& entry) { return entry.second == 0; });
    if (end == SimulationOutcome::End::Gate) outcome_.gateTick = tick_;
}

bool Simulation::step() {
    if (over_ || !engine_) return false;
    player_->deliver(tick_);
    engine_->render(1);
    // The level clock stops once the exit is reached, so the remaining time no longer falls.
    if (countdown_ && !engine_->model()->vevad()->reachedExit) {
        remainingMs_ -= kTickSeconds * 1000;
        // Rounds up to whole seconds: from 180 s, 62 ticks leave 179.008 and show 180, and 63
        // ticks leave 178.992 and show 179. The tiny subtraction keeps rounding error just above a
        // whole second from adding one.
        userData_.time = std::max(0.0, std::ceil(remainingMs_ / 1000 - 1e-9));
    }
    clock_.advanceTime(kTickSeconds);
    ++tick_;
    // Gets the number of ticks played, so the first call passes 1. It also runs for the last tick,
    // before a gate, time-out or run-out end is entered in the outcome.
    if (afterTick) afterTick(tick_);
    if (over_) return false;
    // The order ranks ends that fall on one tick: the gate beats the time-out, which beats the end
    // of the run. kMaxTicks caps runs that give no ticks, at 37800 ticks or 604.8 s of play.
    if (reachedExit_) {
        finish(SimulationOutcome::End::Gate);
    } else if (countdown_ && remainingMs_ <= 0) {
        engine_->timeIsOver();
        finish(SimulationOutcome::End::TimeOver);
    } else if ((run_.ticks > 0 && tick_ >= run_.ticks) || tick_ >= RunFile::kMaxTicks) {
        finish(SimulationOutcome::End::RunOut);
    }
    return !over_;
}

const SimulationOutcome& Simulation::play() {
    while (step()) {
    }
    return outcome_;
}

}  // namespace quorvale::engine

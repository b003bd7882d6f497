// The engine's tick, headless: a shipped level replaying its recorded run on the null view, one tick
// per iteration (gestures, movements, collisions, rules, the clock), on the largest level file and on
// the level whose started world holds the most entities. A counting allocator reports the heap
// allocations per tick after the level has started, and the share of ticks that allocate at all.
//
// BM_EngineTickWithView plays the same run on the real level view: per iteration one tick, the view's
// update (camera, culling, removals) and one frame drawn at 1280x720 into an offscreen window (Mesa's
// CPU OpenGL), with the level's shipped art where it exists.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "CountingAllocator.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "engine/headless/Simulation.hpp"
#include "engine/level/LevelConfig.hpp"
#include "engine/level/LevelLocationConfig.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Files.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Window.hpp"
#include "view/LevelDisplay.hpp"
#include "view/WorldView.hpp"

namespace {

// The whole file, or "" when it cannot be read.
std::string readFile(const std::filesystem::path& path) {
    return quorvale::platform::Files::read(path).value_or(std::string());
}

}  // namespace

namespace {

using namespace quorvale::engine;
namespace fs = std::filesystem;

struct Level {
    std::string name;
    std::string text;
    RunFile run;
    std::uintmax_t bytes = 0;
};

// Every baked level that has a run, in a fixed order.
std::vector<Level> shippedLevels() {
    const fs::path levels = fs::path(QUORVALE_BAKED_CONTENT) / "assets/levels";
    std::vector<Level> found;
    for (const auto& entry : fs::recursive_directory_iterator(levels)) {
        if (entry.path().extension() != ".xml") continue;
        fs::path runPath = entry.path();
        runPath.replace_extension(".run");
        if (!fs::exists(runPath)) continue;
        std::string error;
        auto run = RunFile::parse(readFile(runPath), error);
        if (!run) continue;
        found.push_back({fs::relative(entry.path(), levels).string(), readFile(entry.path()), *run, entry.file_size()});
    }
    std::sort(found.begin(), found.end(), [](const Level& a, const Level& b) { return a.name < b.name; });
    return found;
}

void loadConfig(pugi::xml_document& config) {
    const std::string text = quorvale::TEAEncryption::inflateXml(
        readFile(fs::path(QUORVALE_BAKED_CONTENT) / "assets/config/gameConfig.xml"));
    config.load_string(text.c_str());
}

// The entities the engine's world holds once the level has started; 0 when it does not load.
std::size_t entitiesOf(const pugi::xml_document& config, const Level& level) {
    Simulation simulation;
    std::string error;
    if (!simulation.load(config, level.text, level.run, error)) return 0;
    return simulation.engine().model()->entities().size();
}

enum class Pick { Largest, MostEntities };

struct Picked {
    Level level;
    std::size_t entities = 0;
};

Picked pickLevel(Pick pick) {
    pugi::xml_document config;
    loadConfig(config);
    Picked best;
    std::uintmax_t bytes = 0;
    for (Level& level : shippedLevels()) {
        const std::size_t entities = entitiesOf(config, level);
        const bool better = pick == Pick::Largest ? level.bytes > bytes : entities > best.entities;
        if (!better) continue;
        bytes = level.bytes;
        best = {std::move(level), entities};
    }
    return best;
}

// The picked level and the game configuration; nullptr (the benchmark skipped) without a level.
const Picked* prepare(benchmark::State& state, pugi::xml_document& config, Pick pick) {
    static const Picked largest = pickLevel(Pick::Largest);
    static const Picked crowded = pickLevel(Pick::MostEntities);
    const Picked& picked = pick == Pick::Largest ? largest : crowded;
    loadConfig(config);
    if (!picked.level.text.empty()) return &picked;
    state.SkipWithError("no shipped level with a run");
    return nullptr;
}

void BM_EngineTick(benchmark::State& state, Pick pick) {
    pugi::xml_document config;
    const Picked* picked = prepare(state, config, pick);
    if (!picked) return;
    const Level& level = picked->level;
    auto simulation = std::make_unique<Simulation>();
    std::string error;
    const auto restart = [&] {
        simulation = std::make_unique<Simulation>();
        if (!simulation->load(config, level.text, level.run, error)) state.SkipWithError(error.c_str());
        for (int i = 0; i < 60; ++i) simulation->step();  // past the start
    };
    restart();
    long long ticks = 0;
    long long counted = 0;
    long long allocatingTicks = 0;
    for (auto _ : state) {
        const long long before = static_cast<long long>(bench::allocations.load(std::memory_order_relaxed));
        if (!simulation->step()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
            continue;
        }
        const long long made = static_cast<long long>(bench::allocations.load(std::memory_order_relaxed)) - before;
        counted += made;
        if (made > 0) ++allocatingTicks;
        ++ticks;
    }
    state.SetLabel(level.name + ", " + std::to_string(picked->entities) + " entities");
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    // Ticks where something happens (a pick-up, a kill, a weapon) allocate for their events; the others
    // allocate nothing.
    state.counters["allocs/tick"] = ticks ? static_cast<double>(counted) / static_cast<double>(ticks) : 0.0;
    state.counters["allocating ticks %"] =
        ticks ? 100.0 * static_cast<double>(allocatingTicks) / static_cast<double>(ticks) : 0.0;
}
BENCHMARK_CAPTURE(BM_EngineTick, largest_level, Pick::Largest);
BENCHMARK_CAPTURE(BM_EngineTick, most_entities, Pick::MostEntities);

void BM_EngineTickWithView(benchmark::State& state) {
    pugi::xml_document config;
    const Picked* picked = prepare(state, config, Pick::Largest);
    if (!picked) return;
    const Level& level = picked->level;
    quorvale::view::LevelDisplay display;
    std::string error;
    if (!display.open(QUORVALE_BAKED_CONTENT, 2, 1280, 720, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    pugi::xml_document levelDocument;
    levelDocument.load_string(level.text.c_str());
    LevelConfig levelConfig(level.run.level, "");
    levelConfig.deserializeLocations(levelDocument.child("level"), 2);
    Rect camera;
    if (const auto* start = levelConfig.getLocationById(levelConfig.startLocationId())) camera = start->camera();
    std::unique_ptr<Simulation> simulation;
    const auto restart = [&] {
        simulation.reset();
        simulation = std::make_unique<Simulation>();
        Simulation::Options options;
        options.viewFactory =
            quorvale::view::WorldView::factory(display.context(simulation->clock(), camera.width, camera.height));
        options.container = display.container();
        if (!simulation->load(config, level.text, level.run, error, options)) state.SkipWithError(error.c_str());
        for (int i = 0; i < 60; ++i) simulation->step();
    };
    restart();
    long long ticks = 0;
    for (auto _ : state) {
        if (!simulation->step()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
            continue;
        }
        display.window().renderFrame();
        display.window().present();
        ++ticks;
    }
    simulation.reset();
    state.SetLabel(level.name + (display.loadedFolders().empty() ? " (no level art)" : ""));
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineTickWithView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

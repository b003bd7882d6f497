// The engine's tick, headless: the largest shipped level replaying its recorded run on the null view,
// one tick per iteration (gestures, movements, collisions, rules, the clock). A counting allocator
// reports the heap allocations per tick after the level has started, and the share of ticks that
// allocate at all.
//
// BM_EngineTickWithView plays the same run on the real level view: per iteration one tick, the view's
// update (camera, culling, removals) and one frame drawn at 1280x720 into an offscreen window (Mesa's
// CPU OpenGL), with the level's shipped art where it exists.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "CountingAllocator.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "engine/headless/Simulation.hpp"
#include "platform/Files.hpp"
#include "engine/level/LevelConfig.hpp"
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
};

// The largest baked level that has a run.
Level largestLevel() {
    const fs::path levels = fs::path(QUORVALE_BAKED_CONTENT) / "assets/levels";
    Level best;
    std::uintmax_t size = 0;
    for (const auto& entry : fs::recursive_directory_iterator(levels)) {
        if (entry.path().extension() != ".xml") continue;
        fs::path runPath = entry.path();
        runPath.replace_extension(".run");
        if (!fs::exists(runPath) || entry.file_size() <= size) continue;
        std::string error;
        auto run = RunFile::parse(readFile(runPath), error);
        if (!run) continue;
        size = entry.file_size();
        best = {fs::relative(entry.path(), levels).string(), readFile(entry.path()), *run};
    }
    return best;
}

void loadConfig(pugi::xml_document& config) {
    const std::string text = quorvale::TEAEncryption::inflateXml(
        readFile(fs::path(QUORVALE_BAKED_CONTENT) / "assets/config/gameConfig.xml"));
    config.load_string(text.c_str());
}

// The largest level and the game configuration; nullptr (the benchmark skipped) without a level.
const Level* prepare(benchmark::State& state, pugi::xml_document& config) {
    static const Level level = largestLevel();
    loadConfig(config);
    if (!level.text.empty()) return &level;
    state.SkipWithError("no shipped level with a run");
    return nullptr;
}

void BM_EngineTick(benchmark::State& state) {
    pugi::xml_document config;
    const Level* shipped = prepare(state, config);
    if (!shipped) return;
    const Level& level = *shipped;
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
    state.SetLabel(level.name);
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    // Ticks where something happens (a pick-up, a kill, a weapon) allocate for their events; the others
    // allocate nothing.
    state.counters["allocs/tick"] = ticks ? static_cast<double>(counted) / static_cast<double>(ticks) : 0.0;
    state.counters["allocating ticks %"] =
        ticks ? 100.0 * static_cast<double>(allocatingTicks) / static_cast<double>(ticks) : 0.0;
}
BENCHMARK(BM_EngineTick);

void BM_EngineTickWithView(benchmark::State& state) {
    pugi::xml_document config;
    const Level* shipped = prepare(state, config);
    if (!shipped) return;
    const Level& level = *shipped;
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

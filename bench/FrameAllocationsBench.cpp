// Heap allocations per frame on the first screen: the whole game, headless as `quorvale --headless`
// runs it (offscreen OpenGL, the manual clock at 17 ms a frame, our baked content, a fresh storage
// folder), started until its first screen shows and has settled, then counted frame by frame.
//
// The counting allocator (OurAllocations.hpp) charges each allocation of the loop thread to ours or
// theirs.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "DesktopSetup.hpp"
#include "OurAllocations.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/main/Main.hpp"
#include "platform/Runtime.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"

namespace {

using namespace quorvale;

// The game at its first screen, made once for the program.
struct Game {
    std::filesystem::path storage;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::unique_ptr<platform::Runtime> runtime;
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1280, 720);
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::AudioBackend> audio;
    std::unique_ptr<Main> main;

    Game() {
        char pattern[] = "/tmp/quorvale-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) fail("no storage folder");
        storage = pattern;
        setenv("QUORVALE_STORAGE", pattern, 1);
        setenv("QUORVALE_CONTENT", QUORVALE_BAKED_CONTENT, 0);
        runtime = std::make_unique<platform::Runtime>(clock);
        stage->setColor(0x0b0820);
        std::string error;
        window = platform::Window::create(stage, {}, &error);
        if (!window) fail("no window: " + error);
        window->attach(*runtime);
        audio = platform::AudioBackend::create(*runtime);
        main = std::make_unique<Main>(desktopSetup(*runtime, stage, audio.get()));
        auto panels = [] { return CommonManager::instance().panelManager(); };
        for (int i = 0; i < 3000 && (panels() == nullptr || panels()->getTopPanel() == nullptr); ++i) frame();
        if (panels() == nullptr || panels()->getTopPanel() == nullptr) fail("the first screen never showed");
        // Its opening transition, the music's start and the caches of the first frames settle.
        for (int i = 0; i < 300; ++i) frame();
    }

    ~Game() {
        main.reset();
        audio.reset();
        window.reset();
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(storage, ec);
    }

    void frame() { runtime->advance(17); }

    [[noreturn]] static void fail(const std::string& why) {
        std::fprintf(stderr, "FrameAllocationsBench: %s\n", why.c_str());
        std::exit(1);
    }
};

Game& game() {
    static Game g;
    return g;
}

void BM_FirstScreenFrame(benchmark::State& state) {
    Game& g = game();
    bench::resetCount();
    for (auto _ : state) {
        bench::startCounting();
        g.frame();
        bench::stopCounting();
    }
    const double frames = static_cast<double>(state.iterations());
    const bench::AllocationCount made = bench::counted();
    state.counters["allocs/frame"] = static_cast<double>(made.total) / frames;
    state.counters["ours/frame"] = static_cast<double>(made.ours) / frames;
    state.counters["theirs/frame"] = static_cast<double>(made.theirs()) / frames;
    state.SetLabel(g.window->rendererName());
}

BENCHMARK(BM_FirstScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1000);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

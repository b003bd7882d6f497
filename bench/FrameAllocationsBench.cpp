// Heap allocations per frame on the first screen: the whole game, headless as `quorvale --headless`
// runs it (offscreen OpenGL, the manual clock at 17 ms a frame, our baked content, a fresh storage
// folder), started until its first screen shows and has settled, then counted frame by frame.
// Then, in the same game, the level select once it has settled (the story passed with a click).
//
// The counting allocator stands in for the C library's malloc family in this program and counts the
// calls made on the loop thread while frames are measured. Each counted allocation is charged to
// whoever asked for it: the first caller on its stack that is neither the allocator nor the C or C++
// runtime library. Ours when that caller is in this program (every layer of the game is linked into
// it), theirs when it is in another library (SDL, the GL driver, ...).

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "DesktopSetup.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/main/Main.hpp"
#include "platform/Runtime.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"
#include "toolkit/panels/KivPanel.hpp"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

// With QUORVALE_ALLOC_SITES set, the program also keeps where our allocations come from (a few frames
// of each caller's stack, as offsets into this program) and prints them, most frequent first, for
// addr2line.
constexpr int kSiteFrames = 24;
constexpr int kMaxSites = 512;
struct Site {
    std::uintptr_t frames[kSiteFrames];
    std::uint64_t count;
};
Site gSites[kMaxSites];
int gSiteCount = 0;
bool gKeepSites = false;

std::atomic<bool> gCounting{false};
pthread_t gLoopThread;
thread_local bool tInCount = false;
std::uint64_t gTotal = 0;
std::uint64_t gOurs = 0;
const void* gProgramBase = nullptr;

bool isRuntimeLibrary(const char* path) {
    if (path == nullptr) return false;
    const char* name = std::strrchr(path, '/');
    name = name != nullptr ? name + 1 : path;
    return std::strncmp(name, "libc.so", 7) == 0 || std::strncmp(name, "libstdc++.so", 12) == 0 ||
           std::strncmp(name, "libgcc_s.so", 11) == 0;
}

void keepSite(void* const* frames, int n) {
    Site site{};
    for (int i = 0; i < kSiteFrames && i < n; ++i) {
        site.frames[i] = reinterpret_cast<std::uintptr_t>(frames[i]) - reinterpret_cast<std::uintptr_t>(gProgramBase);
    }
    for (int i = 0; i < gSiteCount; ++i) {
        if (std::memcmp(gSites[i].frames, site.frames, sizeof site.frames) == 0) {
            ++gSites[i].count;
            return;
        }
    }
    if (gSiteCount == kMaxSites) return;
    site.count = 1;
    gSites[gSiteCount++] = site;
}

void printSites(const char* benchmark, double frames) {
    if (!gKeepSites) return;
    std::sort(gSites, gSites + gSiteCount, [](const Site& a, const Site& b) { return a.count > b.count; });
    std::fprintf(stderr, "%s: our allocation sites (count a frame, then program offsets)\n", benchmark);
    for (int i = 0; i < gSiteCount; ++i) {
        std::fprintf(stderr, "%8.3f", static_cast<double>(gSites[i].count) / frames);
        for (auto frame : gSites[i].frames) std::fprintf(stderr, " 0x%zx", static_cast<std::size_t>(frame));
        std::fprintf(stderr, "\n");
    }
    gSiteCount = 0;
}

void countAllocation() {
    if (!gCounting.load(std::memory_order_relaxed) || tInCount || !pthread_equal(pthread_self(), gLoopThread))
        return;
    tInCount = true;
    ++gTotal;
    void* frames[48];
    const int n = backtrace(frames, 48);
    // frames[0] is this function, frames[1] the allocator entry point.
    for (int i = 2; i < n; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) == 0) break;
        if (info.dli_fbase == gProgramBase) {
            ++gOurs;
            if (gKeepSites) keepSite(frames + i, n - i);
            break;
        }
        if (!isRuntimeLibrary(info.dli_fname)) break;
    }
    tInCount = false;
}

}  // namespace

extern "C" {
void* malloc(size_t size) {
    countAllocation();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    countAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
    countAllocation();
    return __libc_realloc(block, size);
}
void* memalign(size_t alignment, size_t size) {
    countAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    countAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    countAllocation();
    void* block = __libc_memalign(alignment, size);
    if (block == nullptr && size != 0) return ENOMEM;
    *out = block;
    return 0;
}
void free(void* block) { __libc_free(block); }
}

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
        main = std::make_unique<Main>(desktopSetup(*runtime, stage, audio.get(), PlayOptions{}));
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
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    static std::shared_ptr<platform::DisplayObject> top() {
        auto* panels = CommonManager::instance().panelManager();
        return panels != nullptr ? panels->getTopPanel() : nullptr;
    }
    static std::string topName() {
        auto* panel = dynamic_cast<KivPanel*>(top().get());
        return panel != nullptr ? panel->panelName() : "(none)";
    }
    void click(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        runtime->handleSdlEvent(e);
        e = SDL_Event{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        runtime->handleSdlEvent(e);
        frames(2);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        runtime->handleSdlEvent(e);
        frames(60);
    }
    void waitFor(const std::string& panel, int limit) {
        for (int i = 0; i < limit && topName() != panel; ++i) frame();
        if (topName() != panel) fail("waited for " + panel + ", on " + topName());
    }

    // From the story (a click lets it end) to the level select, settled.
    void toLevelSelect() {
        if (topName() != "PanelNames.level_select") {
            click(640, 360);
            waitFor("PanelNames.level_select", 1200);
        }
        frames(600);
    }

    [[noreturn]] static void fail(const std::string& why) {
        std::fprintf(stderr, "FrameAllocationsBench: %s\n", why.c_str());
        std::exit(1);
    }
};

Game& game() {
    static Game g;
    return g;
}

// Counts the frames of the benchmark's iterations.
void countFrames(benchmark::State& state, Game& g, const char* name) {
    gLoopThread = pthread_self();
    void* warmUp[1];
    backtrace(warmUp, 1);  // loads the unwinder before anything is counted
    gTotal = gOurs = 0;
    for (auto _ : state) {
        gCounting.store(true, std::memory_order_relaxed);
        g.frame();
        gCounting.store(false, std::memory_order_relaxed);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(gTotal) / frames;
    state.counters["ours/frame"] = static_cast<double>(gOurs) / frames;
    state.counters["theirs/frame"] = static_cast<double>(gTotal - gOurs) / frames;
    state.SetLabel(g.window->rendererName() + " " + Game::topName());
    printSites(name, frames);
}

void BM_FirstScreenFrame(benchmark::State& state) { countFrames(state, game(), "BM_FirstScreenFrame"); }
BENCHMARK(BM_FirstScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1000);

void BM_LevelSelectFrame(benchmark::State& state) {
    Game& g = game();
    g.toLevelSelect();
    countFrames(state, g, "BM_LevelSelectFrame");
}
BENCHMARK(BM_LevelSelectFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);


}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Dl_info self{};
    dladdr(reinterpret_cast<const void*>(&game), &self);
    gProgramBase = self.dli_fbase;
    gKeepSites = std::getenv("QUORVALE_ALLOC_SITES") != nullptr;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Quorvale on the desktop.
//
//   quorvale                                  opens the game window
//   quorvale --window 1024x768                opens it at that size (also headless; the setting
//                                             window_size does the same; by default 1280x720)
//   quorvale --headless --frames N --screenshot out.png
//                                             runs N frames offscreen on a stepped clock (17 ms a
//                                             frame) and writes the last one
//
// Developer options (not for players):
//   --record-run FILE    writes the gestures of every level played to FILE (a run file), replayable
//                        with quorvale-sim or --replay-run
//   --replay-run FILE    plays the levels with the gestures of a recorded run instead of the mouse
//   --seed N             the levels' random seed (by default a new one for every play)
//   --frame-stats        at exit, prints the frames' times (the time from one frame's start to the
//                        next: median, p99, longest) and the heap allocations a frame made through
//                        operator new on the loop thread
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "DesktopSetup.hpp"
#include "app/main/Main.hpp"
#include "app/main/WindowSize.hpp"
#include "platform/Files.hpp"
#include "platform/Heap.hpp"
#include "platform/Runtime.hpp"
#include "platform/Settings.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"

using namespace quorvale;

namespace {

// Set on the loop thread for --frame-stats: its operator new calls are counted.
thread_local bool tCountAllocations = false;
std::uint64_t gAllocations = 0;

}  // namespace

// The allocations are counted here, where every C++ allocation of the program passes. The sanitizer
// builds keep their own operators, which check each new against its delete.
#ifndef __SANITIZE_ADDRESS__
constexpr bool kAllocationsCounted = true;

// These operators pair malloc with free themselves; the compiler cannot see that through the new and
// delete names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (tCountAllocations) ++gAllocations;
    for (;;) {
        if (void* p = std::malloc(size ? size : 1)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#else
constexpr bool kAllocationsCounted = false;
#endif

namespace {

// --frame-stats: every frame's time and the allocations between frame starts, printed when it ends with
// the run.
class FrameStats {
public:
    explicit FrameStats(platform::Runtime& runtime) : runtime_(runtime) {
        runtime.addEventListener(platform::Runtime::ENTER_FRAME, this, [this](platform::Event&) { onFrame(); });
        tCountAllocations = true;
    }
    ~FrameStats() {
        tCountAllocations = false;
        runtime_.removeEventListener(platform::Runtime::ENTER_FRAME, this);
        print();
    }
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

private:
    void onFrame() {
        tCountAllocations = false;  // the record of the frame is not its allocation
        const auto now = std::chrono::steady_clock::now();
        if (started_) {
            ms_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        } else {
            allocationsAtStart_ = gAllocations;
            started_ = true;
        }
        last_ = now;
        allocationsAtLast_ = gAllocations;
        tCountAllocations = true;
    }
    void print() {
        if (ms_.empty()) {
            std::printf("frame stats: fewer than two frames\n");
            return;
        }
        std::vector<double> sorted = ms_;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&](double q) {
            const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
            return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
        };
        std::printf("frame stats: %zu frames, median %.2f ms, p99 %.2f ms, longest %.2f ms", sorted.size(), at(0.5),
                    at(0.99), sorted.back());
        if (kAllocationsCounted) {
            const auto made = static_cast<double>(allocationsAtLast_ - allocationsAtStart_);
            std::printf(", %.2f allocations a frame\n", made / static_cast<double>(sorted.size()));
        } else {
            std::printf(" (allocations not counted in a sanitizer build)\n");
        }
    }

    platform::Runtime& runtime_;
    std::vector<double> ms_;
    std::chrono::steady_clock::time_point last_;
    bool started_ = false;
    std::uint64_t allocationsAtStart_ = 0;
    std::uint64_t allocationsAtLast_ = 0;
};

struct Options {
    bool headless = false;
    int frames = 120;
    std::string screenshot;
    std::optional<std::string> window;
    bool frameStats = false;
    PlayOptions play;
};

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            auto v = value();
            char* end = nullptr;
            long n = v ? std::strtol(v->c_str(), &end, 10) : -1;
            if (!v || end == v->c_str() || *end != '\0' || n < 1 || n > 1000000) {
                std::cerr << "quorvale: --frames needs a whole number from 1 to 1000000\n";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (arg == "--screenshot") {
            auto v = value();
            if (!v || v->empty()) {
                std::cerr << "quorvale: --screenshot needs a file name\n";
                return std::nullopt;
            }
            o.screenshot = *v;
        } else if (arg == "--window") {
            o.window = value().value_or("");
        } else if (arg == "--record-run") {
            auto v = value();
            if (!v || v->empty()) {
                std::cerr << "quorvale: --record-run needs a file name\n";
                return std::nullopt;
            }
            o.play.recordRunTo = *v;
        } else if (arg == "--replay-run") {
            auto v = value();
            auto text = v ? platform::Files::read(*v) : std::nullopt;
            if (!text) {
                std::cerr << "quorvale: --replay-run needs a readable run file\n";
                return std::nullopt;
            }
            std::string error;
            o.play.replay = engine::RunFile::parse(*text, error);
            if (!o.play.replay) {
                std::cerr << "quorvale: " << *v << ": " << error << "\n";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            auto v = value();
            char* end = nullptr;
            unsigned long long n = v ? std::strtoull(v->c_str(), &end, 10) : 0;
            if (!v || end == v->c_str() || *end != '\0' || n == 0) {
                std::cerr << "quorvale: --seed needs a whole number above 0\n";
                return std::nullopt;
            }
            o.play.seed = n;
        } else if (arg == "--frame-stats") {
            o.frameStats = true;
        } else {
            std::cerr << "quorvale: unknown option '" << arg << "'\n"
                      << "usage: quorvale [--headless] [--frames N] [--screenshot out.png] [--window WxH]\n"
                      << "                [--record-run FILE] [--replay-run FILE] [--seed N] [--frame-stats]\n";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    platform::configureHeap();
    auto options = parse(argc, argv);
    if (!options) return 2;
    if (options->headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    std::shared_ptr<platform::Clock> clock;
    if (options->headless) {
        clock = std::make_shared<platform::ManualClock>();
    } else {
        clock = std::make_shared<platform::RealClock>();
    }
    platform::Runtime runtime(clock);

    // The stage takes the window's size, one unit a pixel; a window resized later letterboxes it.
    std::string error;
    const WindowSize size = chooseWindowSize(options->window, platform::Settings::get("window_size", ""), &error);
    if (!error.empty()) std::cerr << "quorvale: " << error << "\n";
    auto stage = std::make_shared<platform::Stage>(size.width, size.height);
    stage->setColor(0x0b0820);
    platform::WindowOptions windowOptions;
    windowOptions.width = size.width;
    windowOptions.height = size.height;
    auto window = platform::Window::create(stage, windowOptions, &error);
    if (!window) {
        std::cerr << "quorvale: cannot open a window: " << error << "\n";
        return 1;
    }
    window->attach(runtime);
    auto audio = platform::AudioBackend::create(runtime);
    // Prints when it goes out of scope, after the run.
    std::optional<FrameStats> frameStats;
    if (options->frameStats) frameStats.emplace(runtime);

    return Main::run(desktopSetup(runtime, stage, audio.get(), options->play), [&](Main& game) {
        if (!options->headless) return game.endRun(runtime.run());
        return game.runHeadless(options->frames, 17, [&] {
            if (!options->screenshot.empty() && !window->saveScreenshot(options->screenshot, &error)) {
                std::cerr << "quorvale: cannot write the screenshot: " << error << "\n";
                return 1;
            }
            return 0;
        });
    });
}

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
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "DesktopSetup.hpp"
#include "app/main/Main.hpp"
#include "app/main/WindowSize.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "platform/Settings.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"

using namespace quorvale;

namespace {

struct Options {
    bool headless = false;
    int frames = 120;
    std::string screenshot;
    std::optional<std::string> window;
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
        } else {
            std::cerr << "quorvale: unknown option '" << arg << "'\n"
                      << "usage: quorvale [--headless] [--frames N] [--screenshot out.png] [--window WxH]\n"
                      << "                [--record-run FILE] [--replay-run FILE] [--seed N]\n";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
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

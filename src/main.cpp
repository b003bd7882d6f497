// Quorvale on the desktop.
//
//   quorvale                                  opens the game window
//   quorvale --headless --frames N --screenshot out.png
//                                             runs N frames offscreen on a stepped clock (17 ms a
//                                             frame) and writes the last one
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <cxxabi.h>

#include <typeinfo>

#include "analytics/AnalyticsManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/main/Main.hpp"
#include "app/net/KivNetConnection.hpp"
#include "online/Crittercism.hpp"
#include "online/ZIVAdsManager.hpp"
#include "platform/Runtime.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"
#include "play/MainClip.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"
#include "toolkit/panels/KivPanelManager.hpp"

using namespace quorvale;

namespace {

struct Options {
    bool headless = false;
    int frames = 120;
    std::string screenshot;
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
        } else {
            std::cerr << "quorvale: unknown option '" << arg << "'\n"
                      << "usage: quorvale [--headless] [--frames N] [--screenshot out.png]\n";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace

std::string className(const platform::DisplayObject& object) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : typeid(object).name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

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

    auto stage = std::make_shared<platform::Stage>(1280, 720);
    stage->setColor(0x0b0820);
    std::string error;
    auto window = platform::Window::create(stage, {}, &error);
    if (!window) {
        std::cerr << "quorvale: cannot open a window: " << error << "\n";
        return 1;
    }
    window->attach(runtime);
    auto audio = platform::AudioBackend::create(runtime);

    MainSetup setup;
    setup.runtime = &runtime;
    setup.stage = stage;
    setup.audio = audio.get();
    setup.fullScreenWidth = static_cast<int>(stage->stageWidth());
    setup.fullScreenHeight = static_cast<int>(stage->stageHeight());
    setup.osText = SDL_GetPlatform();
    setup.manufacturer = "Desktop";
    auto* audioBackend = audio.get();
    setup.createRoot = [audioBackend] { return std::make_shared<MainClip>(audioBackend); };
    setup.crashReporting = &Crittercism::getInstance();
    setup.createRewardedVideo = [] { return std::make_unique<ZIVAdsManager>(); };
    setup.createAnalytics = [] { return std::make_unique<AnalyticsManager>(); };
    setup.createPanelManager = [stage] {
        auto panels = std::make_unique<KivPanelManager>(stage);
        panels->setNetConnection(&KivNetConnection::instance(), [] { return KivNetConnection::instance().isConnected(); });
        return panels;
    };
    setup.createFlumpAnimation = [] {
        return std::make_unique<KivFlumpAnimationMaster>(CommonManager::instance().assetManager());
    };
    setup.topScreenName = [] {
        auto* panels = CommonManager::instance().panelManager();
        auto top = panels != nullptr ? panels->getTopPanel() : nullptr;
        return top ? className(*top) : std::string();
    };

    try {
        Main game(std::move(setup));
        if (options->headless) {
            for (int i = 0; i < options->frames; ++i) runtime.advance(17);
            if (!options->screenshot.empty() && !window->saveScreenshot(options->screenshot, &error)) {
                std::cerr << "quorvale: cannot write the screenshot: " << error << "\n";
                return 1;
            }
            return 0;
        }
        try {
            return runtime.run();
        } catch (const std::exception& e) {
            game.handleGlobalErrors(e.what());
            std::cerr << "quorvale: uncaught error: " << e.what() << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "quorvale: uncaught error during start-up: " << e.what() << "\n";
        return 1;
    }
}

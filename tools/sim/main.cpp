// quorvale-sim LEVEL RUN [--time SECONDS] [--lives N] [--trace] [--stamp] [--screenshot FILE --at TICK]
//
// Replays a recorded run of a level headless and prints the outcome: whether and at which tick the
// ninja reached the gate, gems, scrolls, kills, lives and time left. Exits 0 when the run reaches the
// gate, 1 when it does not, 2 for a wrong command line, files that cannot be read, or a level that
// quorvale-validate refuses (the simulator plays only what the game would).
//
// LEVEL is a baked level file (assets/levels/...); RUN its run file (see RunFile.hpp for the format).
// The game configuration is the baked one (QUORVALE_CONTENT or the build's content folder).
//   --trace       prints the ninja's position, speed, contact and state at every tick
//   --stamp       writes the level's current checksum into the run file (after the level was changed
//                 on purpose and the run still wins), then replays it
//   --screenshot FILE --at TICK
//                 replays with the real level view in a 1280x720 window (offscreen without a display),
//                 the level's asset folders loaded from the baked content folder, and writes the
//                 picture after tick TICK (after the last tick when the run ends sooner) as a PNG.
//                 Missing art draws nothing: the picture then shows what exists.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "LevelValidator.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/core/Vocabulary.hpp"
#include "engine/headless/Simulation.hpp"
#include "engine/level/LevelConfig.hpp"
#include "engine/level/LevelLocationConfig.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Files.hpp"
#include "platform/display/Sprite.hpp"
#include "view/LevelDisplay.hpp"
#include "view/WorldView.hpp"

namespace fs = std::filesystem;
using namespace quorvale::engine;

namespace {

int usage(const std::string& why) {
    std::cerr << "quorvale-sim: " << why
              << "\nusage: quorvale-sim LEVEL RUN [--time SECONDS] [--lives N] [--trace] [--stamp]"
                 " [--screenshot FILE --at TICK]\n";
    return 2;
}

bool wholeNumber(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && *end == '\0' && end != text;
}

// One line of --trace: the ninja at the end of a tick.
void printTrace(Simulation& simulation, long tick) {
    const Vevad& v = *simulation.engine().model()->vevad();
    const auto contact = v.collisionCurrent();
    std::cout << tick << " x " << formatNumber(v.position().x) << " y " << formatNumber(v.position().y) << " vy "
              << formatNumber(v.velocityY()) << " " << (contact ? contactName(*contact) : "unset") << " "
              << Vevad::positionStateName(v.positionStateId()) << " key " << simulation.engine().keyPressed() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    Simulation::Options options;
    bool trace = false;
    bool stamp = false;
    std::string screenshot;
    long at = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long value = 0;
        if (arg == "--trace") {
            trace = true;
        } else if (arg == "--stamp") {
            stamp = true;
        } else if ((arg == "--time" || arg == "--lives" || arg == "--at") && i + 1 < argc) {
            if (!wholeNumber(argv[++i], value) || value < -1 || value > 100000)
                return usage(arg + " takes a whole number");
            if (arg == "--time") options.timeLimit = static_cast<int>(value);
            if (arg == "--lives") options.lives = static_cast<int>(value);
            if (arg == "--at") at = value;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return usage("unknown option " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) return usage("a level and a run file are needed");
    if (screenshot.empty() != (at < 0)) return usage("--screenshot and --at go together");

    const char* content = std::getenv("QUORVALE_CONTENT");
    const fs::path contentFolder = content ? content : QUORVALE_BAKED_CONTENT;
    const fs::path configPath = contentFolder / "assets/config/gameConfig.xml";
    pugi::xml_document config;
    try {
        const std::string text = quorvale::validate::readConfigText(configPath);
        if (!config.load_buffer(text.data(), text.size())) {
            std::cerr << configPath.string() << ": not valid XML\n";
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 2;
    }

    const std::optional<std::string> levelText = quorvale::platform::Files::read(files[0]);
    const std::optional<std::string> runText = quorvale::platform::Files::read(files[1]);
    if (!levelText) return usage(files[0] + ": cannot be read");
    if (!runText) return usage(files[1] + ": cannot be read");
    // The validator's faults, not just the engine's: a level the game would not ship is not replayed.
    const auto faults = quorvale::validate::LevelValidator(config).checkLevelText(files[0], *levelText);
    if (!faults.empty()) {
        for (const auto& fault : faults) std::cerr << fault.text() << "\n";
        std::cerr << "quorvale-sim: " << files[0] << " is not a valid level\n";
        return 2;
    }
    std::string error;
    auto run = RunFile::parse(*runText, error);
    if (!run) {
        std::cerr << files[1] << ": " << error << "\n";
        return 2;
    }
    if (stamp) {
        run->checksum = RunFile::checksumOf(*levelText);
        if (!quorvale::platform::Files::writeAtomic(files[1], run->text()))
            return usage(files[1] + ": cannot be written");
    }

    // The display (its assets and animation service) outlives the simulation, whose level view uses them
    // until the engine is destroyed.
    quorvale::view::LevelDisplay display;
    Simulation simulation;
    bool pictured = false;
    if (!screenshot.empty()) {
        if (!display.open(contentFolder, options.assetScale, 1280, 720, error)) {
            std::cerr << "quorvale-sim: cannot open a window: " << error << "\n";
            return 2;
        }
        // The camera of the level's start location sets the screen scale, as in the game.
        pugi::xml_document level;
        Rect camera;
        if (level.load_buffer(levelText->data(), levelText->size())) {
            LevelConfig levelConfig(run->level, "");
            levelConfig.deserializeLocations(level.child("level"), options.assetScale);
            if (const auto* start = levelConfig.getLocationById(levelConfig.startLocationId()))
                camera = start->camera();
        }
        options.viewFactory =
            quorvale::view::WorldView::factory(display.context(simulation.clock(), camera.width, camera.height));
        options.container = display.container();
        simulation.afterTick = [&, trace](long tick) {
            if (trace) printTrace(simulation, tick);
            if (tick == at && !pictured) pictured = display.screenshot(screenshot, error);
        };
    }
    if (!simulation.load(config, *levelText, *run, error, options)) {
        std::cerr << files[1] << ": " << error << "\n";
        return 1;
    }
    if (trace && screenshot.empty()) simulation.afterTick = [&simulation](long tick) { printTrace(simulation, tick); };
    const SimulationOutcome& outcome = simulation.play();
    if (!screenshot.empty() && !pictured && !display.screenshot(screenshot, error)) {
        std::cerr << "quorvale-sim: cannot write the screenshot: " << error << "\n";
        return 2;
    }
    std::cout << "level: " << run->level << "\n" << outcome.text();
    return outcome.reachedGate() ? 0 : 1;
}

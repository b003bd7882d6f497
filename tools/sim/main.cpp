// quorvale-sim LEVEL RUN [--time SECONDS] [--lives N] [--trace] [--stamp] [--screenshot FILE --at TICK]
//
// Replays a recorded run of a level headless and prints the outcome: whether and at which tick the
// ninja reached the gate, gems, scrolls, kills, lives and time left. Exits 0 when the run reaches the
// gate, 1 when it does not, 2 for a wrong command line or files that cannot be read.
//
// LEVEL is a baked level file (assets/levels/...); RUN its run file (see RunFile.hpp for the format).
// The game configuration is the baked one (QUORVALE_CONTENT or the build's content folder).
//   --trace       prints the ninja's position, speed, contact and state at every tick
//   --stamp       writes the level's current checksum into the run file (after the level was changed
//                 on purpose and the run still wins), then replays it
//   --screenshot  draws the level at a tick: needs the level view, which the game does not have yet
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "LevelValidator.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/core/Vocabulary.hpp"
#include "engine/headless/Simulation.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"

namespace fs = std::filesystem;
using namespace quorvale::engine;

namespace {

bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
}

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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    Simulation::Options options;
    bool trace = false;
    bool stamp = false;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long value = 0;
        if (arg == "--trace") {
            trace = true;
        } else if (arg == "--stamp") {
            stamp = true;
        } else if ((arg == "--time" || arg == "--lives" || arg == "--at") && i + 1 < argc) {
            if (!wholeNumber(argv[++i], value) || value < -1 || value > 100000) return usage(arg + " takes a whole number");
            if (arg == "--time") options.timeLimit = static_cast<int>(value);
            if (arg == "--lives") options.lives = static_cast<int>(value);
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return usage("unknown option " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) return usage("a level and a run file are needed");
    if (!screenshot.empty()) {
        std::cerr << "quorvale-sim: --screenshot needs the level view, which is not built yet\n";
        return 2;
    }

    const char* content = std::getenv("QUORVALE_CONTENT");
    const fs::path configPath = fs::path(content ? content : QUORVALE_BAKED_CONTENT) / "assets/config/gameConfig.xml";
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

    std::string levelText;
    std::string runText;
    if (!readFile(files[0], levelText)) return usage(files[0] + ": cannot be read");
    if (!readFile(files[1], runText)) return usage(files[1] + ": cannot be read");
    std::string error;
    auto run = RunFile::parse(runText, error);
    if (!run) {
        std::cerr << files[1] << ": " << error << "\n";
        return 2;
    }
    if (stamp) {
        run->checksum = RunFile::checksumOf(levelText);
        std::ofstream out(files[1], std::ios::binary | std::ios::trunc);
        out << run->text();
        if (!out) return usage(files[1] + ": cannot be written");
    }

    Simulation simulation;
    if (!simulation.load(config, levelText, *run, error, options)) {
        std::cerr << files[1] << ": " << error << "\n";
        return 1;
    }
    if (trace) {
        simulation.afterTick = [&simulation](long tick) {
            const Vevad& v = *simulation.engine().model()->vevad();
            const auto contact = v.collisionCurrent();
            std::cout << tick << " x " << formatNumber(v.position().x) << " y " << formatNumber(v.position().y) << " vy "
                      << formatNumber(v.velocityY()) << " " << (contact ? contactName(*contact) : "unset") << " "
                      << Vevad::positionStateName(v.positionStateId()) << " key " << simulation.engine().keyPressed()
                      << "\n";
        };
    }
    const SimulationOutcome& outcome = simulation.play();
    std::cout << "level: " << run->level << "\n" << outcome.text();
    return outcome.reachedGate() ? 0 : 1;
}

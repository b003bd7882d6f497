// quorvale-solve LEVEL --out RUN [--all-gems] [--seed N] [--time S] [--budget SECONDS]
//                [--budget-candidates N] [--beam W] [--explorers N] [--step K] [--jobs N] [--level NAME]
//
// Searches the gestures of a winning run of a level headless and writes it as a run file (see
// RunFile.hpp), replayed and verified first. Exits 0 with the run written, 1 when no run was found within
// the budget, 2 for a wrong command line, files that cannot be read or written, or a level that cannot be
// played.
//
// LEVEL is a baked level file (assets/levels/...); the run names it by its path under assets/levels
// (or --level NAME). The game configuration is the baked one (QUORVALE_CONTENT or the build's content
// folder).
//   --all-gems           collect everything on the way: every gem, scroll and hourglass
//   --seed N             the run's random seed (1)
//   --time S             the level clock: the gate must be reached within S seconds of play (180)
//   --budget-candidates  gives up after simulating N candidates (2000000); the same level, seed and
//                        options always give the same run
//   --budget SECONDS     a wall-time safety stop (600): a search it stops fails
//   --beam W, --step K   candidates kept per decision point (48), ticks between decision points (8)
//   --explorers N        of the beam, the candidates kept for the places least visited (16)
//   --jobs N             threads that play candidates (one a core); the run is the same for any N
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <thread>

#include "LevelValidator.hpp"
#include "Solver.hpp"
#include "platform/Files.hpp"

namespace fs = std::filesystem;
using quorvale::engine::RunFile;
using quorvale::platform::Files;
using namespace quorvale::solve;

namespace {

int usage(const std::string& why) {
    std::cerr << "quorvale-solve: " << why
              << "\nusage: quorvale-solve LEVEL --out RUN [--all-gems] [--seed N] [--time S] [--budget SECONDS]"
                 " [--budget-candidates N] [--beam W] [--explorers N] [--step K] [--jobs N] [--level NAME]\n";
    return 2;
}

bool wholeNumber(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && *end == '\0' && end != text && out >= min && out <= max;
}

// The level's path under the last "levels" folder, without ".xml": floor1/test01.
std::string levelNameOf(const fs::path& path) {
    fs::path name;
    for (const fs::path& part : path.lexically_normal()) {
        if (part == "levels")
            name.clear();
        else
            name /= part;
    }
    name.replace_extension();
    return name.generic_string();
}

}  // namespace

int main(int argc, char** argv) {
    std::string levelPath;
    std::string outPath;
    std::string levelName;
    SolveOptions options;
    options.maxSeconds = 600;
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The options that take a whole number: the name, the range, and where it goes.
    struct NumberOption {
        const char* name;
        long min;
        long max;
        std::function<void(long)> set;
    };
    const NumberOption numbers[] = {
        {"--seed", 0, std::numeric_limits<long>::max(), [&](long v) { options.seed = static_cast<std::uint64_t>(v); }},
        {"--time", 1, 600, [&](long v) { options.timeLimit = static_cast<int>(v); }},
        {"--budget", 1, 86400, [&](long v) { options.maxSeconds = static_cast<double>(v); }},
        {"--budget-candidates", 1, 1'000'000'000, [&](long v) { options.maxCandidates = v; }},
        {"--beam", 1, 10000, [&](long v) { options.beamWidth = static_cast<int>(v); }},
        {"--explorers", 0, 10000, [&](long v) { options.explorers = static_cast<int>(v); }},
        {"--jobs", 1, 256, [&](long v) { options.threads = static_cast<int>(v); }},
        {"--step", 3, 120, [&](long v) { options.decisionTicks = static_cast<int>(v); }},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const auto number =
            std::find_if(std::begin(numbers), std::end(numbers), [&](const NumberOption& o) { return arg == o.name; });
        if (number != std::end(numbers) && hasValue) {
            long value = 0;
            if (!wholeNumber(argv[++i], number->min, number->max, value))
                return usage(arg + " takes a whole number from " + std::to_string(number->min) + " to " +
                             std::to_string(number->max));
            number->set(value);
        } else if (arg == "--all-gems") {
            options.collectEverything = true;
        } else if (arg == "--out" && hasValue) {
            outPath = argv[++i];
        } else if (arg == "--level" && hasValue) {
            levelName = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return usage("unknown option " + arg + (hasValue ? "" : " (or its value is missing)"));
        } else if (levelPath.empty()) {
            levelPath = arg;
        } else {
            return usage("one level at a time");
        }
    }
    if (levelPath.empty()) return usage("a level is needed");
    if (outPath.empty()) return usage("--out RUN is needed");
    if (levelName.empty()) levelName = levelNameOf(levelPath);
    if (!RunFile::isLevelName(levelName)) return usage("\"" + levelName + "\" is not a level name: give --level NAME");

    const char* content = std::getenv("QUORVALE_CONTENT");
    const fs::path configPath = fs::path(content ? content : QUORVALE_BAKED_CONTENT) / "assets/config/gameConfig.xml";
    pugi::xml_document config;
    try {
        const std::string text = quorvale::validate::readConfigText(configPath);
        if (!config.load_buffer(text.data(), text.size())) return usage(configPath.string() + ": not valid XML");
    } catch (const std::exception& error) {
        return usage(error.what());
    }
    const auto levelText = Files::read(levelPath);
    if (!levelText) return usage(levelPath + ": cannot be read");

    const Solver solver(config, levelName, *levelText);
    const SolveResult result = solver.solve(options);
    std::cout << "level: " << levelName << "\n" << result.summary() << "\n";
    if (result.status == SolveResult::Status::Unplayable) return 2;
    if (!result.found()) return 1;

    std::string moves;
    for (std::size_t i = 0; i < result.moves.size(); ++i)
        if (result.moves[i] != Move::Wait)
            moves +=
                "# " + std::to_string(i * options.decisionTicks) + " " + std::string(moveName(result.moves[i])) + "\n";
    const std::string text = "# Found by quorvale-solve" + std::string(options.collectEverything ? " --all-gems" : "") +
                             ", seed " + std::to_string(options.seed) + ". Moves:\n" + moves + result.run.text();
    if (!Files::writeAtomic(outPath, text)) return usage(outPath + ": cannot be written");
    std::cout << result.outcome.text();
    return 0;
}

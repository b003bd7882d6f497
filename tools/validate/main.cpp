// quorvale-validate [--config GAMECONFIG] [--floors FLOORS.xml] [--floor FLOOR.xml]... [--count-warnings] LEVEL.xml...
//
// Checks levels (and floor files) against the game configuration: every rule the engine relies on when
// it loads a level, and what would load but could not be played. Prints each fault as
// "file:line: <element>: message", and each warning (what plays but is likely not meant: an open side
// of a level, a platform nothing collides with) with "warning: " before its message. Exits 0 when
// everything is valid, warnings or not, 1 when anything is not, 2 for a wrong command line. The
// configuration defaults to the baked one (assets/config/gameConfig.xml of the content folder,
// QUORVALE_CONTENT or the build's). --count-warnings prints only how many warnings there are (the build
// uses it, so a bake shows faults and not the same list of warnings every time).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "LevelValidator.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    using namespace quorvale::validate;
    fs::path config;
    std::vector<fs::path> floors;
    fs::path floorsList;
    std::vector<fs::path> levels;
    bool countWarnings = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--config" || arg == "--floor") && i + 1 < argc) {
            (arg == "--config" ? config : floors.emplace_back()) = argv[++i];
        } else if (arg == "--floors" && i + 1 < argc) {
            floorsList = argv[++i];
        } else if (arg == "--count-warnings") {
            countWarnings = true;
        } else if (arg.rfind("--", 0) == 0) {
            std::cerr << "quorvale-validate: unknown option " << arg
                      << "\nusage: quorvale-validate [--config GAMECONFIG] [--floors FLOORS.xml] [--floor "
                         "FLOOR.xml]... [--count-warnings] LEVEL.xml...\n";
            return 2;
        } else {
            levels.emplace_back(arg);
        }
    }
    if (levels.empty() && floors.empty() && floorsList.empty()) {
        std::cerr << "usage: quorvale-validate [--config GAMECONFIG] [--floors FLOORS.xml] [--floor FLOOR.xml]... "
                     "[--count-warnings] LEVEL.xml...\n";
        return 2;
    }
    if (config.empty()) {
        const char* content = std::getenv("QUORVALE_CONTENT");
        config = fs::path(content ? content : QUORVALE_BAKED_CONTENT) / "assets/config/gameConfig.xml";
    }

    pugi::xml_document document;
    try {
        const std::string text = readConfigText(config);
        const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
        if (!parsed) {
            std::cerr << config.string() << ": not valid XML: " << parsed.description() << "\n";
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }

    const LevelValidator validator(document);
    std::vector<Fault> faults = validator.checkGameConfig(config.string());
    for (const fs::path& floor : floors) {
        try {
            const auto found = validator.checkFloorText(floor.string(), readConfigText(floor));
            faults.insert(faults.end(), found.begin(), found.end());
        } catch (const std::exception& error) {
            faults.push_back({floor.string(), 0, "", error.what()});
        }
    }
    if (!floorsList.empty()) {
        try {
            // The floor files lie in floor/ beside the list.
            const auto found = LevelValidator::checkFloorsListText(
                floorsList.string(), readConfigText(floorsList), [&](const std::string& name) -> std::string {
                    const fs::path path = floorsList.parent_path() / "floor" / (name + ".xml");
                    return fs::exists(path) ? readConfigText(path) : std::string();
                });
            faults.insert(faults.end(), found.begin(), found.end());
        } catch (const std::exception& error) {
            faults.push_back({floorsList.string(), 0, "", error.what()});
        }
    }
    std::vector<Fault> warnings;
    for (const fs::path& level : levels) {
        const auto found = validator.checkLevelFile(level, &warnings);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    if (!countWarnings) {
        for (const Fault& warning : warnings) std::cerr << warning.text() << "\n";
    }
    for (const Fault& fault : faults) std::cerr << fault.text() << "\n";
    if (!faults.empty()) {
        std::cerr << faults.size() << " fault(s)\n";
        return 1;
    }
    std::cout << levels.size() << " level(s) valid";
    if (!warnings.empty()) {
        std::cout << ", " << warnings.size() << " warning(s)";
        if (countWarnings) std::cout << " (quorvale-validate without --count-warnings lists them)";
    }
    std::cout << "\n";
    return 0;
}

/*
 * Walks the floors list of a baked content folder, replays each level's recorded run through the
 * headless simulation and formats the results. reportLevels fills a row's settings, describe adds
 * its object counts, and play, which needs the row's url and time limit already set, adds the
 * score and stars. Trouble with a single level goes into that row's fault and the walk continues,
 * while an unreadable floors list or game configuration sets error and ends it. table works from
 * the finished rows alone.
 */
#include "LevelReport.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <sstream>

#include "app/storage/TEAEncryption.hpp"
#include "engine/core/Random.hpp"
#include "engine/headless/RunFile.hpp"
#include "engine/headless/Simulation.hpp"
#include "engine/level/LevelConfig.hpp"
#include "engine/level/LevelLocationConfig.hpp"
#include "platform/Files.hpp"
#include "progress/floors/Levels.hpp"

namespace quorvale::levels {

namespace fs = std::filesystem;

namespace {

// A baked configuration file: compressed or plain.
bool loadConfig(const fs::path& file, pugi::xml_document& doc) {
    auto bytes = platform::Files::read(file);
    if (!bytes) return false;
    // An exception while unpacking and a failed parse both come back as false, like a missing
    // file, so callers have one case to handle.
    try {
        return static_cast<bool>(doc.load_string(TEAEncryption::xmlText(*bytes).c_str()));
    } catch (const std::exception&) {
        return false;
    }
}

// The order here is the order in which a row lists its mechanics; a kind not named here is left
// out of the list.
const std::vector<std::string> kMechanics = {"gem",     "scroll", "hourglass", "crate", "monster",      "monk",
                                             "lantern", "shadow", "switcher",  "door",  "fallDeathArea"};

// Looks at direct children only. Gems and monsters are counted one by one, but each kind is noted
// once: gem, door, gem gives two gems and the mechanics gem, door.
void describe(const pugi::xml_node& physics, LevelRow& row) {
    std::vector<std::string> found;
    for (auto child : physics.children()) {
        std::string name = child.name();
        if (name == "gem") ++row.gems;
        if (name == "monster") ++row.monsters;
        if (std::find(found.begin(), found.end(), name) == found.end()) found.push_back(name);
    }
    for (const auto& kind : kMechanics) {
        if (std::find(found.begin(), found.end(), kind) != found.end()) row.mechanics.push_back(kind);
    }
}

void play(const fs::path& content, const pugi::xml_node& gameConfig, const engine::LevelConfig& config,
          const std::string& levelText, double maxShareOfTime, LevelRow& row) {
    // Swaps the four-character extension: "a/b.xml" gives "a/b.run". The caller has checked that
    // url has at least four characters; with fewer, the unsigned subtraction would wrap.
    const std::string runPath = row.url.substr(0, row.url.size() - 4) + ".run";
    auto runText = platform::Files::read(content / runPath);
    if (!runText) {
        row.fault = "no run " + runPath;
        return;
    }
    std::string error;
    auto run = engine::RunFile::parse(*runText, error);
    if (!run) {
        row.fault = runPath + ": " + error;
        return;
    }
    engine::Simulation simulation;
    engine::Simulation::Options options;
    options.timeLimit = row.timeLimit;
    if (!simulation.load(gameConfig, levelText, *run, error, options)) {
        row.fault = error;
        return;
    }
    const engine::SimulationOutcome& outcome = simulation.play();
    row.reachedGate = outcome.reachedGate();
    row.runSeconds = outcome.ticks * engine::Simulation::kTickSeconds;
    // For example, 3 gems at 10, no scrolls, 20 of time left at 5 and two kills at 50 give 30 +
    // 100 + 100 = 230.
    row.score = outcome.gems * config.gemScore() + outcome.scrolls * config.scrollScore() +
                outcome.timeLeft * config.timeSecondScore();
    for (const auto& [type, kills] : outcome.killsByType) row.score += kills * config.getMonsterKillScore(type);
    // A score equal to the threshold earns the star: 230 against 100, 230 and 300 gives two.
    for (const auto& star : config.stars()) {
        row.starScores.push_back(star.scoreForObtain);
        if (star.scoreForObtain <= row.score) ++row.stars;
    }
    // The first failing test names the fault, so a run that misses the gate is not also reported
    // as slow. With a share of 0.8 and a limit of 60, a run of 50.9 s is over the 48 allowed and
    // is shown as 50 s.
    if (!row.reachedGate) {
        row.fault = "the run does not reach the gate (" + outcome.text() + ")";
    } else if (row.runSeconds > maxShareOfTime * row.timeLimit) {
        row.fault = "the run needs " + std::to_string(static_cast<int>(row.runSeconds)) + " s of " +
                    std::to_string(row.timeLimit);
    } else if (row.stars < 3) {
        row.fault = "the run earns " + std::to_string(row.stars) + " stars";
    }
}

}  // namespace

std::vector<LevelRow> reportLevels(const fs::path& content, double maxShareOfTime, std::string& error) {
    std::vector<LevelRow> rows;
    pugi::xml_document floors, gameConfig;
    if (!loadConfig(content / "assets/config/floors.xml", floors)) {
        error = "no floors list in " + content.string();
        return rows;
    }
    if (!loadConfig(content / "assets/config/gameConfig.xml", gameConfig)) {
        error = "no game configuration in " + content.string();
        return rows;
    }
    for (auto floor : floors.document_element().children("Floor")) {
        FloorConfig floorConfig;
        floorConfig.deserialize(floor);
        pugi::xml_document floorFile;
        if (!loadConfig(content / "assets/config/floor" / (floorConfig.xmlId + ".xml"), floorFile)) continue;
        Levels levels;
        levels.deserialize(floorFile.document_element(), floorConfig.xmlId);
        for (std::size_t i = 0; i < levels.levelIds().size(); ++i) {
            auto settings = levels.settingsAt(static_cast<int>(i));
            LevelRow row;
            row.floor = floorConfig.id;
            row.id = levels.levelIds()[i];
            row.url = settings ? settings->url : "";
            auto levelText = platform::Files::read(content / row.url);
            pugi::xml_document level;
            // The order of the tests matters: levelText is known to hold a value before it is
            // dereferenced.
            if (!settings || row.url.size() < 4 || !levelText ||
                !level.load_buffer(levelText->data(), levelText->size())) {
                row.fault = "the level file " + row.url + " cannot be read";
                rows.push_back(std::move(row));
                continue;
            }
            engine::LevelConfig config(row.id, row.floor);
            config.deserializeLocations(level.child("level"), 2);
            // A new generator with a fixed seed for each level keeps whatever the settings draw
            // from it independent of the levels before and equal between reports.
            engine::SeededRandom random(1);
            config.deserializeSettings(settings->settings(), random);
            row.timeLimit = config.time();
            // Only the start location is described. If it is not found, the counts stay zero and
            // the level is still replayed.
            if (const auto* start = config.getLocationById(config.startLocationId()))
                describe(start->physicsXML(), row);
            play(content, gameConfig.document_element(), config, *levelText, maxShareOfTime, row);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// A heading is written whenever the floor differs from the row before, so rows of one floor must
// stand together; the order A, B, A would print A's heading twice.
std::string table(const std::vector<LevelRow>& rows) {
    std::ostringstream out;
    std::string floor;
    for (const auto& row : rows) {
        if (row.floor != floor) {
            floor = row.floor;
            out << "\n"
                << floor << "\n\n"
                << "| level | gems | monsters | uses | time limit | run | score | stars at | stars |\n"
                << "| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n";
        }
        std::string uses, at;
        for (const auto& m : row.mechanics) uses += (uses.empty() ? "" : ", ") + m;
        for (int s : row.starScores) at += (at.empty() ? "" : "/") + std::to_string(s);
        char run[32];
        std::snprintf(run, sizeof run, "%.1f s", row.runSeconds);
        // The last column holds the star count, or the fault in bold in its place. A row that
        // failed before its replay shows 0.0 s and a score of 0.
        out << "| " << row.id << " | " << row.gems << " | " << row.monsters << " | " << uses << " | " << row.timeLimit
            << " s | " << run << " | " << row.score << " | " << at << " | "
            << (row.fault.empty() ? std::to_string(row.stars) : "**" + row.fault + "**") << " |\n";
    }
    return out.str();
}

}  // namespace quorvale::levels

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvale::levels {

// One shipped level as its recorded run plays it.
struct LevelRow {
    std::string floor;
    std::string id;
    std::string url;
    int gems = 0;
    int monsters = 0;
    // The kinds of objects the level uses beyond platforms, the ninja and the gate, in a fixed order.
    std::vector<std::string> mechanics;
    int timeLimit = 0;
    double runSeconds = 0;
    bool reachedGate = false;
    int score = 0;
    std::vector<int> starScores;
    int stars = 0;
    // What is wrong with the level ("" when nothing is).
    std::string fault;
};

// Every level of every floor of a baked content folder, in floor and level order, each replayed with
// the run beside it on the level's own time limit and scored with its floor's settings. A level is at
// fault when it cannot be read or replayed, its run does not reach the gate, needs more than
// maxShareOfTime of the limit, or earns fewer than three stars.
std::vector<LevelRow> reportLevels(const std::filesystem::path& content, double maxShareOfTime, std::string& error);

// The rows as a Markdown table, by floor.
std::string table(const std::vector<LevelRow>& rows);

}  // namespace quorvale::levels

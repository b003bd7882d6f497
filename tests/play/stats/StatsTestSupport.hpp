// What the level statistics and the games-service commands are tested with: a level built from floor-file
// settings, a games service that records every call, and a floors registry that only tells how many
// levels are open.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "app/api/ISocialManager.hpp"
#include "engine/core/Random.hpp"
#include "engine/level/LevelConfig.hpp"
#include "support/NullServices.hpp"

namespace quorvale::testing {

// A level with the given settings element (as in a floor file).
inline std::shared_ptr<engine::LevelConfig> levelWithSettings(const std::string& id, int globalIndex,
                                                              const std::string& settings) {
    auto level = std::make_shared<engine::LevelConfig>(id, "floor1");
    level->globalIndex = globalIndex;
    pugi::xml_document document;
    if (!document.load_string(settings.c_str())) return level;
    engine::SeededRandom random(1);
    level->deserializeSettings(document.document_element(), random);
    return level;
}

// Every call, as text in order: "score 3=250", "achievement 1", "show achievements", "show leaderboard 7",
// "login".
class RecordingGamesService : public ILeaderBoard {
public:
    std::vector<std::string> calls;
    std::shared_ptr<ICommand> pending;

    bool isSignedIn() const override { return true; }
    void login(std::shared_ptr<ICommand> command) override {
        calls.push_back("login");
        pending = std::move(command);
    }
    void showAchievements() override { calls.push_back("show achievements"); }
    void showLeaderboardByLevelNum(int levelNum) override {
        calls.push_back("show leaderboard " + std::to_string(levelNum));
    }
    void submitScoreByLevelNum(int levelNum, int score) override {
        calls.push_back("score " + std::to_string(levelNum) + "=" + std::to_string(score));
    }
    void submitAchievementByNum(int number) override { calls.push_back("achievement " + std::to_string(number)); }

    std::vector<int> achievements() const {
        std::vector<int> numbers;
        for (const std::string& call : calls)
            if (call.rfind("achievement ", 0) == 0) numbers.push_back(std::stoi(call.substr(12)));
        return numbers;
    }
};

class GamesSocialManager : public ISocialManager {
public:
    RecordingGamesService games;
    ILeaderBoard* leaderBoard() override { return &games; }
};

// A floors registry that answers how many levels are open, and nothing else.
class OpenedLevelsFloors : public NullFloorsManager {
public:
    int opened = 0;
    int numOpenedLevels() const override { return opened; }
};

}  // namespace quorvale::testing

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/api/ISocialManager.hpp"
#include "online/games/IGamesServiceExtension.hpp"

namespace quorvale {

// The games service's leaderboards (one per level, named "<word> <level number>") and the game's five
// achievements. Sign-in happens on demand only: login(command) signs in and runs the command once the
// service has listed the game's leaderboards.
//
// A score or an achievement that cannot reach the service yet (signed out, or signed in before the
// leaderboards are listed) is kept, in the local store under PENDING_KEY, and submitted at the next
// sign-in: for each level only the best score is kept. A level the listed leaderboards do not name
// has no leaderboard, and its score goes nowhere.
//
// Without a games service on the platform every operation does nothing and isSignedIn() is false.
class LeaderboardGoogle : public ILeaderBoard {
public:
    // The five achievement ids registered on the games service, comma-separated, in number order.
    static inline const std::string ACHIEVEMENT_IDS_SETTING = "games_service_achievement_ids";
    static inline const std::string DEFAULT_ACHIEVEMENT_IDS =
        "quorvale_achievement_1,quorvale_achievement_2,quorvale_achievement_3,quorvale_achievement_4,"
        "quorvale_achievement_5";
    static inline const std::string PENDING_KEY = "gamesServicePending";

    explicit LeaderboardGoogle(IGamesServiceExtension& service);
    ~LeaderboardGoogle() override;
    LeaderboardGoogle(const LeaderboardGoogle&) = delete;
    LeaderboardGoogle& operator=(const LeaderboardGoogle&) = delete;

    void initialize(const std::string& login) override;
    bool isAvailable() const override { return available_; }
    bool isSignedIn() const override;
    void login(std::shared_ptr<ICommand> command = nullptr) override;
    void logout() override;
    void showAchievements() override;
    void showLeaderboardByLevelNum(int levelNum) override;
    void showLeaderboard(const std::string& leaderboardID) override;
    void submitScoreByLevelNum(int levelNum, int score) override;
    void submitScore(const std::string& leaderboardID, int score) override;
    void submitAchievementByNum(int achievementNum) override;
    void submitAchievement(const std::string& achievementID) override;
    // Stops listening to the service.
    void destroy();

    // The level number a leaderboard's name gives: its second word, read as a whole number, whatever
    // the spacing ("Level 1", "Level  1", "Level 01"); none for a name without one.
    static std::optional<int> levelNumberOf(const std::string& name);

    // Level number (as decimal text) to leaderboard id, from the last list the service gave.
    const std::map<std::string, std::string>& leaderboardIds() const { return LEADERBOARD_IDS; }
    bool hasPendingCommand() const { return pending_ != nullptr; }
    const std::map<int, int>& keptScores() const { return keptScores_; }
    const std::set<int>& keptAchievements() const { return keptAchievements_; }

private:
    void onSignedIn();
    void onListLoaded(const LeaderboardListData& list);
    void requestList();
    void submitKeptScores();
    void loadKept();
    void saveKept() const;

    IGamesServiceExtension& service_;
    bool available_ = false;
    bool listLoaded_ = false;
    bool listRequested_ = false;
    std::shared_ptr<ICommand> pending_;
    std::map<std::string, std::string> LEADERBOARD_IDS;
    std::map<int, std::string> ACHIEVEMENTS_IDS;
    std::map<int, int> keptScores_;
    std::set<int> keptAchievements_;
};

}  // namespace quorvale

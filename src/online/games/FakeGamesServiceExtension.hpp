#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "online/games/IGamesServiceExtension.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {

// A games service for development and tests: answers after answerMs on the loop as scripted, and
// records every submission and view. It lists the leaderboards "Level 1" to "Level 60" unless told
// otherwise. Scores and achievements sent while signed out are refused, as the real service does.
class FakeGamesServiceExtension final : public IGamesServiceExtension {
public:
    struct Score {
        std::string leaderboardId;
        int score = 0;
        bool operator==(const Score&) const = default;
    };

    // The script.
    bool signInSucceeds = true;
    bool listLoads = true;
    std::uint64_t answerMs = 0;
    std::vector<LeaderboardEntry> leaderboards;

    // What reached the service.
    std::vector<Score> scores;
    std::vector<std::string> achievements;
    std::vector<std::string> views;  // "leaderboard <id>" or "achievements"
    int signIns = 0;
    int listRequests = 0;

    explicit FakeGamesServiceExtension(bool signedIn = false, platform::Runtime& runtime = platform::Runtime::get());
    ~FakeGamesServiceExtension() override;

    bool isSupported() const override { return true; }
    bool isSignedIn() const override { return signedIn_; }
    void signIn() override;
    void signOut() override { signedIn_ = false; }
    void showLeaderboard(const std::string& leaderboardId) override;
    void showAchievements() override;
    void submitScore(const std::string& leaderboardId, int score) override;
    void unlockAchievement(const std::string& achievementId) override;
    void loadLeaderboards() override;

private:
    void later(std::function<void()> answer);

    platform::Runtime& runtime_;
    bool signedIn_;
    std::vector<platform::Runtime::TimerId> timers_;
};

}  // namespace quorvale

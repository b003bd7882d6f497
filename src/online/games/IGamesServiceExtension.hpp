#pragma once

#include <string>
#include <vector>

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// One of the game's leaderboards as the games service lists them: "Level 12" and its id.
struct LeaderboardEntry {
    std::string name;
    std::string id;
};

// The data of GamesServiceEvent::LEADERBOARDS_LOADED.
struct LeaderboardListData {
    std::vector<LeaderboardEntry> leaderboards;
};

// The data of the failure events: what the service said.
struct GamesServiceErrorData {
    std::string message;
};

// What the games-service extension reports, on the loop thread.
struct GamesServiceEvent {
    static inline const std::string SIGN_IN_SUCCEEDED = "gamesService.signInSucceeded";
    static inline const std::string SIGN_IN_FAILED = "gamesService.signInFailed";
    static inline const std::string LEADERBOARD_VIEW_DISMISSED = "gamesService.leaderboardViewDismissed";
    static inline const std::string SCORE_SUBMITTED = "gamesService.scoreSubmitted";
    static inline const std::string SCORE_SUBMISSION_FAILED = "gamesService.scoreSubmissionFailed";
    static inline const std::string LEADERBOARDS_LOADED = "gamesService.leaderboardsLoaded";
    static inline const std::string LEADERBOARDS_FAILED = "gamesService.leaderboardsFailed";
};

// The device's games service (leaderboards and achievements). The service keeps the sign-in state;
// its answers arrive later as GamesServiceEvent events.
class IGamesServiceExtension : public platform::EventDispatcher {
public:
    ~IGamesServiceExtension() override = default;
    // Whether the service exists on this platform; when it does not, nothing else is called.
    virtual bool isSupported() const = 0;
    virtual bool isSignedIn() const = 0;
    virtual void signIn() = 0;
    virtual void signOut() = 0;
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
    virtual void showAchievements() = 0;
    virtual void submitScore(const std::string& leaderboardId, int score) = 0;
    virtual void unlockAchievement(const std::string& achievementId) = 0;
    // Asks for the game's leaderboards: LEADERBOARDS_LOADED or LEADERBOARDS_FAILED follows.
    virtual void loadLeaderboards() = 0;
};

}  // namespace quorvale

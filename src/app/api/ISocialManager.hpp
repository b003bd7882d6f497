#pragma once

#include <memory>

#include "app/api/ICommand.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The games service's leaderboards and achievements. Every operation but login does nothing while the
// player is not signed in.
class ILeaderBoard {
public:
    virtual ~ILeaderBoard() = default;
    virtual bool isSignedIn() const = 0;
    // When not signed in, starts the sign-in and keeps the command, run once after the sign-in has
    // succeeded; when already signed in, does nothing and the command is not run.
    virtual void login(std::shared_ptr<ICommand> command = nullptr) = 0;
    virtual void showAchievements() = 0;
    // Opens the leaderboard of that level number (the global index + 1).
    virtual void showLeaderboardByLevelNum(int levelNum) = 0;
    // Submits the score to the leaderboard of that level number; nothing when there is none.
    virtual void submitScoreByLevelNum(int levelNum, int score) = 0;
    // Unlocks the achievement with that number (1 to 5; nothing for another number).
    virtual void submitAchievementByNum(int number) = 0;
};

// Social-network login, posting and the login reward.
class ISocialManager : public platform::EventDispatcher {
public:
    ~ISocialManager() override = default;
    // The games service, or none while it is not available.
    virtual ILeaderBoard* leaderBoard() { return nullptr; }
    // Whether the player signed in with the social network, and whether anything was posted this run.
    virtual bool loggedIn() const { return false; }
    virtual bool postedThisSession() const { return false; }
};

}  // namespace quorvale

#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "app/api/FacebookGraphObject.hpp"
#include "app/api/ICommand.hpp"
#include "app/api/SocialEvents.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The games service's leaderboards and achievements. Every operation but login does nothing while the
// player is not signed in.
class ILeaderBoard {
public:
    virtual ~ILeaderBoard() = default;
    // Starts the service; the login text is not used by the games service.
    virtual void initialize(const std::string& /*login*/) {}
    // Whether the platform has the games service at all (the screens hide its buttons otherwise).
    virtual bool isAvailable() const { return true; }
    virtual bool isSignedIn() const = 0;
    // When not signed in, starts the sign-in and keeps the command, run once after the sign-in has
    // succeeded; when already signed in, does nothing and the command is not run.
    virtual void login(std::shared_ptr<ICommand> command = nullptr) = 0;
    virtual void logout() {}
    virtual void showAchievements() = 0;
    // Opens the leaderboard of that level number (the global index + 1).
    virtual void showLeaderboardByLevelNum(int levelNum) = 0;
    virtual void showLeaderboard(const std::string& /*leaderboardID*/) {}
    // Submits the score to the leaderboard of that level number; nothing when there is none.
    virtual void submitScoreByLevelNum(int levelNum, int score) = 0;
    virtual void submitScore(const std::string& /*leaderboardID*/, int /*score*/) {}
    // Unlocks the achievement with that number (1 to 5; nothing for another number).
    virtual void submitAchievementByNum(int number) = 0;
    virtual void submitAchievement(const std::string& /*achievementID*/) {}
};

// One reward for a social action: rewardValue of the inventory item rewardName.
struct SocialActionReward {
    // The id of the one-time reward of the first successful login.
    static inline const std::string FACEBOOK_REWARD = "facebook_reward";
    std::string rewardName;
    double rewardValue = 0;
};

// What the social layer did in this run, for the session report.
struct SocialAnalytics {
    bool isFbLogged = false;    // a login succeeded
    bool isWallPosted = false;  // the feed dialog was opened by a direct wall post
};

// Social-network login, posting and the login reward. Events: SocialEvents::LOGGED_IN {status} ends
// every login asked for, SocialEvents::LOGGED_OUT, SocialEvents::GRAPH_POSTED {status}.
class ISocialManager : public platform::EventDispatcher {
public:
    ~ISocialManager() override = default;
    // Starts the social network; called once, right after creation.
    virtual void init() {}
    // Opens the feed dialog, logging in first when needed.
    virtual void postToWall() {}
    // Starts a login; the outcome arrives as SocialEvents::LOGGED_IN.
    virtual void logIn() {}
    // Publishes a story; while logged out it logs in first and publishes it after a successful login
    // (checkLoggedIn false: nothing while logged out).
    virtual void postGraghFacebook(std::shared_ptr<const FacebookGraphObject> /*story*/,
                                   bool /*checkLoggedIn*/ = true) {}
    virtual SocialAnalytics analytics() const { return {}; }
    // Whether the player signed in with the social network, and whether anything was posted this run.
    virtual bool loggedIn() const { return false; }
    virtual bool postedThisSession() const { return analytics().isWallPosted; }
    // Logs out; the outcome arrives as SocialEvents::LOGGED_OUT.
    virtual void logOut() {}
    // Whether the player granted the publishing permission.
    virtual bool hasOGPermission() const { return false; }
    // True once story posting has been switched off for the run (a lost connection).
    virtual bool facebookDisabled() const { return false; }
    // Reads the login reward from the game configuration's socialRewards element.
    virtual void deserializeRewards(const pugi::xml_node& /*xml*/) {}
    // The reward of that id, or nullptr.
    virtual const SocialActionReward* getRewardByID(const std::string& /*socialID*/) const { return nullptr; }
    virtual void loginToLeaderboard() {}
    // The games service, or none while it is not available.
    virtual ILeaderBoard* leaderBoard() { return nullptr; }
};

}  // namespace quorvale

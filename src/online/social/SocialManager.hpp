#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/api/ISocialManager.hpp"
#include "online/games/IGamesServiceExtension.hpp"
#include "online/games/LeaderboardGoogle.hpp"
#include "online/social/FacebookAPI.hpp"
#include "online/social/ISocialExtension.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {

// The game's door to the social network: login and logout, the one-time login reward, level and
// weapon stories (a story asked for while logged out logs in first and is published after a
// successful login), and the games-service leaderboard, created with the manager.
//
// Every login asked for ends with one SocialEvents::LOGGED_IN: the network's answer; false at once
// (on the next loop turn) without the network on the platform; true at once when the network already
// reports a login; false after loginTimeoutMs without an answer. A late answer after the time-out
// still counts: its reward and pending story are carried out and it is sent as well.
//
// On the first successful login ever (no "social_reward_facebook" in the inventory yet) the configured
// "facebook_reward" is granted, with the marker, and the inventory saved; without a configured reward
// nothing is granted and the marker stays 0. The reward and the pending story are handled before any
// listener hears of the login.
class SocialManager : public ISocialManager {
public:
    // The social network's application id.
    static inline const std::string APP_ID_SETTING = "facebook_app_id";
    static inline const std::string DEFAULT_APP_ID = "000000000000000";
    static constexpr std::uint64_t LOGIN_TIMEOUT_MS = 120'000;

    struct Options {
        std::string appId = DEFAULT_APP_ID;
        std::uint64_t loginTimeoutMs = LOGIN_TIMEOUT_MS;
        // The connectivity monitor and its connection check; empty: none.
        platform::EventDispatcher* monitor = nullptr;
        std::function<bool()> isConnected;
    };
    // The application id from the settings, the application's connectivity monitor.
    static Options gameOptions();

    SocialManager(std::unique_ptr<ISocialExtension> social, std::unique_ptr<IGamesServiceExtension> games,
                  Options options, platform::Runtime& runtime = platform::Runtime::get());
    ~SocialManager() override;
    SocialManager(const SocialManager&) = delete;
    SocialManager& operator=(const SocialManager&) = delete;

    void init() override;
    void postToWall() override;
    void logIn() override;
    void postGraghFacebook(std::shared_ptr<const FacebookGraphObject> story, bool checkLoggedIn = true) override;
    SocialAnalytics analytics() const override { return analytics_; }
    bool loggedIn() const override;
    void logOut() override;
    bool hasOGPermission() const override;
    bool facebookDisabled() const override;
    void deserializeRewards(const pugi::xml_node& xml) override;
    const SocialActionReward* getRewardByID(const std::string& socialID) const override;
    void loginToLeaderboard() override {}
    ILeaderBoard* leaderBoard() override { return leaderBoard_.get(); }

    // Stops listening to the wrapper and cancels the waits; the extensions answer nobody afterwards.
    void destroy();

    // Whether the network exists on this platform (the wrapper started).
    bool available() const { return api_ && api_->started(); }
    bool waitingForLogin() const { return waiting_; }
    const FacebookAPI* wrapper() const { return api_.get(); }

private:
    static inline const std::string DELAYED_ACTION_NONE = "delayed_action_none";
    static inline const std::string DELAYED_ACTION_POSTGRAGH = "delayed_action_postgragh";
    static inline const std::string DELAYED_ACTION_POSTWALL = "delayed_action_postwall";

    void startLogin();
    void answerLater(bool status);
    void stopTimers();
    void onLoginAnswer(bool status);
    void grantLoginReward();

    std::unique_ptr<ISocialExtension> social_;
    std::unique_ptr<IGamesServiceExtension> games_;
    Options options_;
    platform::Runtime& runtime_;
    std::unique_ptr<LeaderboardGoogle> leaderBoard_;
    std::unique_ptr<FacebookAPI> api_;
    std::string pendingAction_ = DELAYED_ACTION_NONE;
    std::shared_ptr<const FacebookGraphObject> pendingStory_;
    std::map<std::string, SocialActionReward> rewards_;
    SocialAnalytics analytics_;
    bool waiting_ = false;
    platform::Runtime::TimerId answerTimer_ = 0;
    platform::Runtime::TimerId timeoutTimer_ = 0;
};

}  // namespace quorvale

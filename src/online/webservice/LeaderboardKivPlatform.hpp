#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/api/ISocialManager.hpp"

namespace quorvale {

class AbstractPlatformNetworkCall;
class PlatformCallResult;

// The leaderboard contract on the maker's own game platform. Nothing in the game chooses it: it is
// never signed in and its leaderboard operations do nothing. Made, it sets the web-service settings:
// the game's key "quorvale", the signing salt (the setting SALT_SETTING), the authorization kind
// "stand_alone_app" and the service address (the setting ADDRESS_SETTING, scheme and host, followed
// by the user-authentication service's path; unset while the setting is empty).
//
// It holds the account linking, which none of its operations starts: register the platform user,
// keep its id in the local store, get its token and connect the accounts.
class LeaderboardKivPlatform : public ILeaderBoard {
public:
    static inline const std::string ADDRESS_SETTING = "web_service_address";
    static inline const std::string SALT_SETTING = "web_service_salt";
    static inline const std::string SERVICE_PATH = "ovp/lum/live-v6.20/AuthUser.Api/AuthUserService.svc/";
    static inline const std::string ZEMBRA_KEY = "quorvale";
    // The platform user id is kept under this prefix followed by the login, a key space of its own that
    // no other key of the game's local store uses.
    static inline const std::string USER_ID_KEY_PREFIX = "kivPlatformUser/";

    LeaderboardKivPlatform();
    ~LeaderboardKivPlatform() override;

    void initialize(const std::string& login) override { login_ = login; }
    bool isSignedIn() const override { return false; }
    void login(std::shared_ptr<ICommand> = nullptr) override {}
    void showAchievements() override {}
    void showLeaderboardByLevelNum(int) override {}
    void submitScoreByLevelNum(int, int) override {}
    void submitAchievementByNum(int) override {}

    // Links the login's account with a new platform user: "User/Register" (with rs), its id saved
    // under userIdKey(), "User/GetToken", then "User/ConnectAccounts". done(true) once the service
    // confirmed the link, done(false) as soon as a step fails.
    void linkAccounts(const std::string& rs, std::function<void(bool linked)> done = {});
    // The local-store key of the login's platform user id.
    std::string userIdKey() const { return USER_ID_KEY_PREFIX + login_; }
    const std::string& loginText() const { return login_; }
    // Stops the step under way; done is not called.
    void destroy();

private:
    void run(std::shared_ptr<AbstractPlatformNetworkCall> call);
    void finish(bool linked);
    void onRegistered(const PlatformCallResult& result);
    void onToken(const PlatformCallResult& result);

    std::string login_;
    std::shared_ptr<AbstractPlatformNetworkCall> call_;
    std::function<void(bool)> done_;
};

}  // namespace quorvale

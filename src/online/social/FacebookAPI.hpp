#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/api/FacebookGraphObject.hpp"
#include "online/social/ISocialExtension.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The wrapper of the social-network extension, used by the social manager alone. It turns the
// extension's events into SocialEvents: LOGGED_IN {status} for a login's outcome, LOGGED_OUT,
// GRAPH_POSTED {status} and USER_PROFILE_RECIEVED once the own profile has arrived. It learns whether
// the player granted the publishing permission (asking for it once per login it started), and keeps
// the own profile on the device: only the profile's id goes to telemetry, as the player's identity.
//
// Story posting is switched off for the rest of the run when the connection is lost: on the monitor's
// "disconnected", which other parts of the game also send to have the connection checked again, the
// flag is set only when the connection check then answers offline.
//
// Without the extension on the platform init() leaves the wrapper unstarted: logged out, no
// permission, every operation does nothing and nothing is sent.
class FacebookAPI : public platform::EventDispatcher {
public:
    static inline const std::string READ_PERMISSIONS = "basic_info,email";
    static inline const std::string PUBLISH_PERMISSION = "publish_actions";
    static inline const std::string PERMISSION_QUERY = "SELECT publish_actions FROM permissions WHERE uid=me()";
    // The level story's action path: a confirmed answer on it means the story was published.
    static inline const std::string LEVEL_STORY_PATH = "me/quorvale:conquer";

    // monitor: the connectivity monitor, isConnected: its connection check (both may be empty).
    FacebookAPI(ISocialExtension& extension, platform::EventDispatcher* monitor, std::function<bool()> isConnected);
    ~FacebookAPI() override;
    FacebookAPI(const FacebookAPI&) = delete;
    FacebookAPI& operator=(const FacebookAPI&) = delete;

    void init(const std::string& appId);
    bool started() const { return started_; }
    // Starts a login unless the extension reports an authenticated one; true when one was started.
    bool loginFacebook();
    void logoutFacebook();
    void postFeedFacebook();
    void postGraphFacebook(const FacebookGraphObject& story);
    bool checkLoggedInFacebook() const;

    bool OGPermissionsGranted() const { return permission_; }
    bool disabled() const { return disabled_; }
    const std::optional<SocialUser>& userProfile() const { return profile_; }

    void destroy();

private:
    void onLoggedIn();
    void onRawResponse(const GraphResponseData& response);
    void queryPermission();

    ISocialExtension& extension_;
    platform::EventDispatcher* monitor_;
    std::function<bool()> isConnected_;
    bool started_ = false;
    bool permission_ = false;
    bool forceToLogin_ = false;
    bool disabled_ = false;
    std::optional<SocialUser> profile_;
};

}  // namespace quorvale

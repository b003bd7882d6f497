#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// One user record of the social network: the id, the name and the properties object (email, locale,
// gender, location {name}, birthday_date), null when the network gave none.
struct SocialUser {
    std::string id;
    std::string name;
    nlohmann::json properties;
};

// The data of SocialExtensionEvent::RAW_GRAPH_RESPONSE: the Graph path asked for, the answer's JSON
// text and, where the extension could read one, its list of user records (which may be empty).
struct GraphResponseData {
    std::string path;
    std::string text;
    std::optional<std::vector<SocialUser>> users;
};

// The data of the failure events: the extension's message.
struct SocialExtensionErrorData {
    std::string message;
};

// The texts of the feed dialog.
struct FeedDialog {
    std::string name;
    std::string caption;
    std::string message;
    std::string description;
    std::string link;
    std::string picture;
};

// What the social-network extension reports, on the loop thread.
struct SocialExtensionEvent {
    static inline const std::string DIALOG_CANCELLED = "socialExtension.dialogCancelled";
    static inline const std::string DIALOG_FAILED = "socialExtension.dialogFailed";
    static inline const std::string DIALOG_FINISHED = "socialExtension.dialogFinished";
    static inline const std::string LOGGED_IN = "socialExtension.loggedIn";
    static inline const std::string LOGGED_OUT = "socialExtension.loggedOut";
    static inline const std::string LOGIN_CANCELLED = "socialExtension.loginCancelled";
    static inline const std::string LOGIN_FAILED = "socialExtension.loginFailed";
    static inline const std::string GRAPH_REQUEST_FAILED = "socialExtension.graphRequestFailed";
    static inline const std::string RAW_GRAPH_RESPONSE = "socialExtension.rawGraphResponse";
    static inline const std::string PUBLISH_PERMISSION_FAILED = "socialExtension.publishPermissionFailed";
    static inline const std::string PUBLISH_PERMISSION_UPDATED = "socialExtension.publishPermissionUpdated";
};

// The device's social-network client. Its answers arrive later as SocialExtensionEvent events.
class ISocialExtension : public platform::EventDispatcher {
public:
    ~ISocialExtension() override = default;
    // Whether the extension exists on this platform; when it does not, nothing else is called.
    virtual bool isSupported() const = 0;
    // Whether the social network's app is usable on this device.
    virtual bool isFacebookAvailable() const = 0;
    virtual void init(const std::string& appId) = 0;
    // Whether the current login is authenticated.
    virtual bool isAuthenticated() const = 0;
    // Starts a login asking for the read permissions: LOGGED_IN, LOGIN_CANCELLED or LOGIN_FAILED follows.
    virtual void authenticate(const std::string& readPermissions) = 0;
    virtual void logout() = 0;
    virtual void showFeedDialog(const FeedDialog& dialog) = 0;
    // A Graph request; the answer is a RAW_GRAPH_RESPONSE for the path, or GRAPH_REQUEST_FAILED. May
    // throw when the request cannot start.
    virtual void graphRequest(const std::string& path, const std::string& method, const nlohmann::json& params,
                              const std::string& publishPermission = {}) = 0;
    // The own profile: answered as a RAW_GRAPH_RESPONSE for the path "me".
    virtual void requestOwnProfile() = 0;
    // PUBLISH_PERMISSION_UPDATED or PUBLISH_PERMISSION_FAILED follows.
    virtual void requestPublishPermissions(const std::string& permissions) = 0;
};

}  // namespace quorvale

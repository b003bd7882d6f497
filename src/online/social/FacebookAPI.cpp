/*
 * Turns the social extension's events into the application's SocialEvents and sends logins, feed
 * dialogs and stories the other way. init attaches the listeners and has to come first, since
 * logins and posts do nothing until started_ is set. A login leads to onLoggedIn, which asks for
 * the profile and the publish permission; both answers arrive later in onRawResponse, which fills
 * profile_ and permission_. Outcomes reach callers as events, not as return values.
 */
#include "online/social/FacebookAPI.hpp"

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/SocialEvents.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/net/KivNetConnectionEvent.hpp"
#include "platform/Settings.hpp"

namespace quorvale {

namespace {

const std::string kFeedLinkSetting = "facebook_feed_link";
const std::string kFeedPictureSetting = "facebook_feed_picture";

// The link and picture are read from the settings each time a dialog is built, with the defaults
// used when a setting is absent.
FeedDialog feedDialog() {
    return {"Quorvale",
            "A ninja, a tower and seven floors of shadows",
            "",
            "Run, jump and swing through the tower before the clock runs out.",
            platform::Settings::get(kFeedLinkSetting, "https://quorvale.org/"),
            platform::Settings::get(kFeedPictureSetting, "https://quorvale.org/share.png")};
}

}  // namespace

// The extension is held by reference and used again in the destructor, so it has to outlive this
// object. The monitor may be null.
FacebookAPI::FacebookAPI(ISocialExtension& extension, platform::EventDispatcher* monitor,
                         std::function<bool()> isConnected)
    : extension_(extension), monitor_(monitor), isConnected_(std::move(isConnected)) {}

FacebookAPI::~FacebookAPI() { destroy(); }

// May run more than once, as the destructor calls it again. Clearing monitor_ keeps that second
// call away from a monitor that may be gone by then. started_ stays set, so init does not attach
// the listeners again afterwards.
void FacebookAPI::destroy() {
    extension_.removeAllListeners(this);
    if (monitor_ != nullptr) monitor_->removeAllListeners(this);
    monitor_ = nullptr;
}

void FacebookAPI::init(const std::string& appId) {
    if (started_) return;
    // started_ is still false on this path, so a later init tries again.
    if (!extension_.isSupported()) {
        Trace::line("Facebook Extension is not supported on this platform.");
        return;
    }
    // From here on the listeners are attached even when Facebook is unavailable on the device;
    // only the extension's own init is skipped.
    started_ = true;
    if (extension_.isFacebookAvailable()) {
        extension_.init(appId);
    } else {
        Trace::line("Facebook Extension: Warning: Facebook not supported on this device.");
    }
    // Builds a handler that logs the given text, plus the error message when the event carries
    // one. It keeps only the pointer, so the text has to be a string literal or live as long as
    // the listener.
    auto traced = [](const char* what) {
        return [what](platform::Event& e) {
            const auto* error = e.dataAs<SocialExtensionErrorData>();
            Trace::line(std::string("Facebook Extension: ") + what + (error ? ": " + error->message : std::string()));
        };
    };
    extension_.addEventListener(SocialExtensionEvent::DIALOG_CANCELLED, this, traced("dialog cancelled"));
    extension_.addEventListener(SocialExtensionEvent::DIALOG_FAILED, this, traced("dialog failed"));
    extension_.addEventListener(SocialExtensionEvent::DIALOG_FINISHED, this, traced("dialog finished"));
    extension_.addEventListener(SocialExtensionEvent::LOGGED_IN, this, [this](platform::Event&) { onLoggedIn(); });
    extension_.addEventListener(SocialExtensionEvent::LOGGED_OUT, this,
                                [this](platform::Event&) { dispatchEventWith(SocialEvents::LOGGED_OUT); });
    // A cancelled and a failed login both go out as LOGGED_IN with false, so listeners have to
    // read the data and not rely on the event type alone.
    for (const auto* type : {&SocialExtensionEvent::LOGIN_CANCELLED, &SocialExtensionEvent::LOGIN_FAILED}) {
        extension_.addEventListener(*type, this, [this](platform::Event&) {
            dispatchEventWith(SocialEvents::LOGGED_IN, false, SocialLoginData{false});
        });
    }
    extension_.addEventListener(SocialExtensionEvent::GRAPH_REQUEST_FAILED, this, [this](platform::Event&) {
        dispatchEventWith(SocialEvents::GRAPH_POSTED, false, SocialStatusData{false});
    });
    extension_.addEventListener(SocialExtensionEvent::RAW_GRAPH_RESPONSE, this, [this](platform::Event& e) {
        if (const auto* response = e.dataAs<GraphResponseData>()) onRawResponse(*response);
    });
    // The update event is not taken as a grant: the permission is queried again, and permission_
    // follows that answer.
    extension_.addEventListener(SocialExtensionEvent::PUBLISH_PERMISSION_UPDATED, this,
                                [this](platform::Event&) { queryPermission(); });
    extension_.addEventListener(SocialExtensionEvent::PUBLISH_PERMISSION_FAILED, this,
                                traced("publish permission failed"));
    if (monitor_ != nullptr) {
        // Without an isConnected_ callback, every such event counts as a real loss.
        monitor_->addEventListener(KivNetConnectionEvent::DISCONNECTED, this, [this](platform::Event&) {
            // Everyone may send "disconnected" to have the connection checked: only a real loss counts.
            if (!isConnected_ || !isConnected_()) disabled_ = true;
        });
    }
}

bool FacebookAPI::checkLoggedInFacebook() const { return started_ && extension_.isAuthenticated(); }

// True means only that a login was begun; its result comes as a LOGGED_IN event. forceToLogin_
// marks a login asked for through this method, which lets onRawResponse request the publish
// permission once if it is lacking.
bool FacebookAPI::loginFacebook() {
    if (!started_ || extension_.isAuthenticated()) return false;
    forceToLogin_ = true;
    extension_.authenticate(READ_PERMISSIONS);
    return true;
}

void FacebookAPI::logoutFacebook() {
    if (started_) extension_.logout();
}

void FacebookAPI::postFeedFacebook() {
    if (checkLoggedInFacebook()) extension_.showFeedDialog(feedDialog());
}

// The story's dynamic type selects the parameters, and a story of neither known type is dropped
// without a request. permission_ is not consulted here.
void FacebookAPI::postGraphFacebook(const FacebookGraphObject& story) {
    if (!checkLoggedInFacebook()) return;
    nlohmann::json params;
    if (const auto* level = dynamic_cast<const FacebookLevelGraphObject*>(&story)) {
        params = {{"score", level->score},
                  {"coins", level->coins},
                  {"enemies_defeated", level->enemies_defeated},
                  {"enemies_total", level->enemies_total},
                  {"tower_floor", level->graphObjectUrl},
                  {"scrolls_collected", level->scrolls_collected},
                  {"scrolls_total", level->scrolls_total},
                  {"shurikens", level->shurikens},
                  {"time_remaining", level->time_remaining}};
    } else if (dynamic_cast<const FacebookWeaponGraphObject*>(&story) != nullptr) {
        params = {{"weapon", story.graphObjectUrl}};
    } else {
        return;
    }
    // A request that throws on starting ends here with a trace line, and no GRAPH_POSTED event
    // follows from this catch.
    try {
        extension_.graphRequest(story.graphRequest, "POST", params, PUBLISH_PERMISSION);
    } catch (const std::exception&) {
        Trace::line("3: Facebook Extension: sendOpenGraph ERROR");
    }
}

void FacebookAPI::onLoggedIn() {
    // Listeners hear of the login before the profile is requested, so they should wait for
    // USER_PROFILE_RECIEVED before relying on profile data.
    dispatchEventWith(SocialEvents::LOGGED_IN, false, SocialLoginData{true});
    extension_.requestOwnProfile();
    queryPermission();
}

// The answer comes back to onRawResponse under the path "fql".
void FacebookAPI::queryPermission() {
    try {
        extension_.graphRequest("fql", "GET", {{"q", PERMISSION_QUERY}});
    } catch (const std::exception&) {
        Trace::line("Facebook Extension: the permission query cannot start");
    }
}

void FacebookAPI::onRawResponse(const GraphResponseData& response) {
    // This applies to every path, so permission and story answers also need users to be set,
    // though for them it may be empty.
    if (!response.users) {
        Trace::line("Facebook Extension: an answer for " + response.path + " without users");
        return;
    }
    if (response.path == "me") {
        if (response.users->empty()) {
            Trace::line("Facebook Extension: the own profile came without a user");
            return;
        }
        profile_ = response.users->front();
        // Tracking is skipped without an analytics manager or with an empty id, but the profile
        // event below is sent all the same.
        if (auto* analytics = CommonManager::instance().analyticsManager();
            analytics != nullptr && !profile_->id.empty())
            analytics->platform().trackUserIdentity(profile_->id, "Facebook");
        dispatchEventWith(SocialEvents::USER_PROFILE_RECIEVED, false, SocialStatusData{true});
    } else if (response.path == "fql") {
        // Parsing runs with exceptions off: malformed text yields a discarded value that is not an
        // object, so first stays null and permission_ becomes false. An answer of
        // {"data":[{"publish_actions":1}]} gives true; a 0 or a missing field gives false.
        const auto answer = nlohmann::json::parse(response.text, nullptr, false);
        const nlohmann::json* first = nullptr;
        if (answer.is_object() && answer.contains("data") && answer["data"].is_array() && !answer["data"].empty())
            first = &answer["data"][0];
        permission_ = first != nullptr && first->is_object() && first->value("publish_actions", nlohmann::json()) == 1;
        if (!permission_ && forceToLogin_) {
            // Cleared before the request because a permission update triggers another query; if
            // that one were negative too, a flag still set would prompt the user again.
            forceToLogin_ = false;
            extension_.requestPublishPermissions(PUBLISH_PERMISSION);
        }
    } else if (response.path == LEVEL_STORY_PATH) {
        // An answer to a level story is taken as proof that publishing is allowed, without another
        // query.
        permission_ = true;
        dispatchEventWith(SocialEvents::GRAPH_POSTED, false, SocialStatusData{true});
    } else {
        Trace::line("Facebook Extension: an answer for " + response.path);
    }
}

}  // namespace quorvale

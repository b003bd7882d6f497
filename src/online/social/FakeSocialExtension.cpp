/*
 * Plays the social network in memory. Requests it accepts are noted in public lists and counters,
 * and the answers follow the public script fields. They go through later(), which puts them on the
 * runtime's loop after answerMs, so the caller has control back before its event arrives, even at
 * 0 ms. respond() builds the raw Graph answers on top of that.
 */
#include "online/social/FakeSocialExtension.hpp"

#include <stdexcept>

#include "app/core/Trace.hpp"

namespace quorvale {

FakeSocialExtension::FakeSocialExtension(bool authenticated, platform::Runtime& runtime)
    : runtime_(runtime), authenticated_(authenticated) {}

// Pending answers capture this, so one left scheduled would run on a destroyed object.
FakeSocialExtension::~FakeSocialExtension() {
    for (auto id : timers_) runtime_.cancel(id);
}

SocialUser FakeSocialExtension::madeUpPlayer() {
    return {"100000000000001",
            "Test Player",
            {{"email", "player@example.invalid"},
             {"locale", "en_GB"},
             {"gender", "unspecified"},
             {"location", {{"name", "Nowhere"}}},
             {"birthday_date", "01/01/2000"}}};
}

std::vector<FakeSocialExtension::Request> FakeSocialExtension::requestsTo(const std::string& path) const {
    std::vector<Request> found;
    for (const auto& request : requests) {
        if (request.path == path) found.push_back(request);
    }
    return found;
}

void FakeSocialExtension::later(std::function<void()> answer) {
    // Ids of answers that have already run are dropped first, so the list does not grow with each
    // request.
    std::erase_if(timers_, [this](platform::Runtime::TimerId id) { return !runtime_.isScheduled(id); });
    timers_.push_back(runtime_.callLater(answerMs, std::move(answer)));
}

void FakeSocialExtension::respond(const std::string& path, const std::string& text,
                                  std::optional<std::vector<SocialUser>> users) {
    // Text and users are copied into the answer now, so a script changed during the wait affects
    // later requests only.
    later([this, data = GraphResponseData{path, text, std::move(users)}] {
        dispatchEventWith(SocialExtensionEvent::RAW_GRAPH_RESPONSE, false, data);
    });
}

void FakeSocialExtension::authenticate(const std::string& readPermissions) {
    authentications.push_back(readPermissions);
    // The outcome is fixed when the login starts. Silent schedules nothing: the login is recorded,
    // but no event follows and the caller's own time-out has to act.
    const Answer answer = login;
    if (answer == Answer::Silent) return;
    later([this, answer] {
        switch (answer) {
            case Answer::Succeed:
                // Set before the event, so a listener that asks isAuthenticated() already sees the
                // login.
                authenticated_ = true;
                dispatchEventWith(SocialExtensionEvent::LOGGED_IN);
                break;
            case Answer::Cancel:
                dispatchEventWith(SocialExtensionEvent::LOGIN_CANCELLED);
                break;
            default:
                dispatchEventWith(SocialExtensionEvent::LOGIN_FAILED, false, SocialExtensionErrorData{"login refused"});
                break;
        }
    });
}

void FakeSocialExtension::logout() {
    ++logouts;
    // The state drops at once, while LOGGED_OUT comes later on the loop.
    authenticated_ = false;
    later([this] { dispatchEventWith(SocialExtensionEvent::LOGGED_OUT); });
}

void FakeSocialExtension::showFeedDialog(const FeedDialog& dialog) {
    dialogs.push_back(dialog);
    Trace::line("FakeSocialExtension: feed dialog \"" + dialog.name + "\"");
    later([this] { dispatchEventWith(SocialExtensionEvent::DIALOG_FINISHED); });
}

void FakeSocialExtension::graphRequest(const std::string& path, const std::string& method, const nlohmann::json& params,
                                       const std::string& publishPermission) {
    const auto listed =
        answersListUsers ? std::optional<std::vector<SocialUser>>(std::vector<SocialUser>{}) : std::nullopt;
    // The permission query is answered before the story script is looked at, so Fail and Throw
    // touch stories alone.
    if (path == "fql") {
        requests.push_back({path, method, params, publishPermission});
        nlohmann::json data = nlohmann::json::array();
        // With publishActions 1 the text is {"data":[{"publish_actions":1}]}; without a value it
        // is {"data":[]}.
        if (publishActions) data.push_back({{"publish_actions", *publishActions}});
        respond(path, nlohmann::json{{"data", data}}.dump(), listed);
        return;
    }
    // Thrown before the request is recorded, so a story that cannot start leaves no entry in
    // requests.
    if (story == StoryAnswer::Throw) throw std::runtime_error("the Graph request cannot start");
    requests.push_back({path, method, params, publishPermission});
    Trace::line("FakeSocialExtension: story on " + path);
    if (story == StoryAnswer::Fail) {
        later([this] {
            dispatchEventWith(SocialExtensionEvent::GRAPH_REQUEST_FAILED, false,
                              SocialExtensionErrorData{"story refused"});
        });
        return;
    }
    respond(path, R"({"id":"1"})", listed);
}

void FakeSocialExtension::requestOwnProfile() {
    ++profileRequests;
    // The user list is sent even when profile is empty; answersListUsers has no effect here.
    respond("me", "{}", profile);
}

void FakeSocialExtension::requestPublishPermissions(const std::string& permissions) {
    permissionRequests.push_back(permissions);
    const bool granted = grantsPermission;
    later([this, granted] {
        if (granted) {
            // Changed before the event, so a permission query sent from its listener is answered
            // with 1. A refusal leaves the former value.
            publishActions = 1;
            dispatchEventWith(SocialExtensionEvent::PUBLISH_PERMISSION_UPDATED);
        } else {
            dispatchEventWith(SocialExtensionEvent::PUBLISH_PERMISSION_FAILED, false,
                              SocialExtensionErrorData{"permission refused"});
        }
    });
}

}  // namespace quorvale

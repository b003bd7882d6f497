#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/social/ISocialExtension.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {

// A social network for development and tests: it answers after answerMs on the loop as scripted and
// records every request. Its profile is made up (no real person's data); by default one player.
class FakeSocialExtension final : public ISocialExtension {
public:
    enum class Answer { Succeed, Cancel, Fail, Silent };
    enum class StoryAnswer { Confirm, Fail, Throw };
    struct Request {
        std::string path;
        std::string method;
        nlohmann::json params;
        std::string permission;
    };

    // The script.
    bool supported = true;
    bool facebookAvailable = true;
    Answer login = Answer::Succeed;
    StoryAnswer story = StoryAnswer::Confirm;
    std::uint64_t answerMs = 0;
    // The users the answer to "me" lists; may be empty.
    std::vector<SocialUser> profile{madeUpPlayer()};
    // The permission query's answer: publish_actions 1 or 0, or no data at all.
    std::optional<int> publishActions = 1;
    // Whether a request for the publishing permission is granted (the query then answers 1).
    bool grantsPermission = true;
    // Whether the answers to the permission query and to stories carry a (empty) user list.
    bool answersListUsers = true;

    // What the game asked for.
    std::string appId;
    std::vector<std::string> authentications;  // the permissions of each login started
    std::vector<Request> requests;             // Graph requests, the permission query included
    std::vector<FeedDialog> dialogs;
    std::vector<std::string> permissionRequests;
    int logouts = 0;
    int profileRequests = 0;

    explicit FakeSocialExtension(bool authenticated = false, platform::Runtime& runtime = platform::Runtime::get());
    ~FakeSocialExtension() override;

    static SocialUser madeUpPlayer();
    // Requests of one path, in order.
    std::vector<Request> requestsTo(const std::string& path) const;

    bool isSupported() const override { return supported; }
    bool isFacebookAvailable() const override { return facebookAvailable; }
    void init(const std::string& id) override { appId = id; }
    bool isAuthenticated() const override { return authenticated_; }
    void authenticate(const std::string& readPermissions) override;
    void logout() override;
    void showFeedDialog(const FeedDialog& dialog) override;
    void graphRequest(const std::string& path, const std::string& method, const nlohmann::json& params,
                      const std::string& publishPermission = {}) override;
    void requestOwnProfile() override;
    void requestPublishPermissions(const std::string& permissions) override;

private:
    void later(std::function<void()> answer);
    void respond(const std::string& path, const std::string& text, std::optional<std::vector<SocialUser>> users);

    platform::Runtime& runtime_;
    bool authenticated_;
    std::vector<platform::Runtime::TimerId> timers_;
};

}  // namespace quorvale

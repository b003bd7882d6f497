#pragma once

#include "online/social/ISocialExtension.hpp"

namespace quorvale {

// No social network (the desktop): the extension does not exist, and nothing is ever called on it.
class NullSocialExtension final : public ISocialExtension {
public:
    bool isSupported() const override { return false; }
    bool isFacebookAvailable() const override { return false; }
    void init(const std::string&) override {}
    bool isAuthenticated() const override { return false; }
    void authenticate(const std::string&) override {}
    void logout() override {}
    void showFeedDialog(const FeedDialog&) override {}
    void graphRequest(const std::string&, const std::string&, const nlohmann::json&, const std::string&) override {}
    void requestOwnProfile() override {}
    void requestPublishPermissions(const std::string&) override {}
};

}  // namespace quorvale

#pragma once

#include "online/games/IGamesServiceExtension.hpp"

namespace quorvale {

// No games service (the desktop): never signed in, and nothing is ever called on it.
class NullGamesServiceExtension final : public IGamesServiceExtension {
public:
    bool isSupported() const override { return false; }
    bool isSignedIn() const override { return false; }
    void signIn() override {}
    void signOut() override {}
    void showLeaderboard(const std::string&) override {}
    void showAchievements() override {}
    void submitScore(const std::string&, int) override {}
    void unlockAchievement(const std::string&) override {}
    void loadLeaderboards() override {}
};

}  // namespace quorvale

#pragma once

#include <string>

#include "app/api/SocialEvents.hpp"

namespace quorvale {

// A finished level as a social-network story.
struct LevelStory {
    std::string graphRequest;
    std::string graphObjectUrl;
    int score = 0;
    int coins = 0;
    int enemies_defeated = 0;
    int enemies_total = 0;
    int scrolls_collected = 0;
    int scrolls_total = 0;
    int gems_collected = 0;
    int gems_total = 0;
    int shurikens = 0;
    std::string time_remaining;
};

// What the level-complete screen needs of the social network to share a result. The registry's social
// manager offers it when it can post; without it the screen shows no share toggle.
class IStorySharing {
public:
    virtual ~IStorySharing() = default;
    virtual bool loggedIn() const = 0;
    // Starts a login; the answer comes later as SocialEvents::LOGGED_IN on the social manager.
    virtual void logIn() = 0;
    // True once posting has been switched off for the run (a lost connection).
    virtual bool facebookDisabled() const = 0;
    // Posts the story, logging in first when needed.
    virtual void postGraghFacebook(const LevelStory& story) = 0;
};

}  // namespace quorvale

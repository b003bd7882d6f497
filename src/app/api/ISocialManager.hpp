#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The games service's leaderboards and achievements.
class ILeaderBoard {
public:
    virtual ~ILeaderBoard() = default;
    // Submits the achievement with that number (from 1).
    virtual void submitAchievementByNum(int number) = 0;
};

// Social-network login, posting and the login reward.
class ISocialManager : public platform::EventDispatcher {
public:
    ~ISocialManager() override = default;
    // The games service, or none while it is not available.
    virtual ILeaderBoard* leaderBoard() { return nullptr; }
};

}  // namespace quorvale

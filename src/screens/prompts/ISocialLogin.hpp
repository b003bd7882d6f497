#pragma once

#include <string>

#include "app/api/SocialEvents.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

// What the login splash needs of the social network: the login, answered later on the loop with
// "facebook_event_logged_in" {status} (by then the one-time reward of a first successful login has
// been granted), and the coin amount of that reward (the reward "facebook_reward").
class ISocialLogin : public platform::EventDispatcher {
public:
    static inline const std::string REWARD_ID = "facebook_reward";

    ~ISocialLogin() override = default;
    virtual void logIn() = 0;
    virtual bool isLoggedIn() const = 0;
    virtual int rewardValue() const = 0;
};

}  // namespace quorvale

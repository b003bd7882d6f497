#pragma once

#include <cstdint>
#include <memory>

#include "screens/prompts/ISocialLogin.hpp"

namespace quorvale {

// The social network on the desktop, which has none: a login answers after answerMs with the set
// outcome; the first successful one grants the reward (coins) and marks "social_reward_facebook".
class FakeSocialLogin : public ISocialLogin, public std::enable_shared_from_this<FakeSocialLogin> {
public:
    explicit FakeSocialLogin(bool succeeds = true, int reward = 1000, std::uint64_t answerMs = 300)
        : succeeds_(succeeds), reward_(reward), answerMs_(answerMs) {}

    void setSucceeds(bool succeeds) { succeeds_ = succeeds; }
    void logIn() override;
    bool isLoggedIn() const override { return loggedIn_; }
    int rewardValue() const override { return reward_; }
    int logIns() const { return logIns_; }

private:
    void answer();

    bool succeeds_;
    int reward_;
    std::uint64_t answerMs_;
    bool loggedIn_ = false;
    int logIns_ = 0;
};

}  // namespace quorvale

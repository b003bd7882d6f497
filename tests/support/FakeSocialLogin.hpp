/*
 * Plays a login as a delayed answer on the runtime's clock: logIn() only counts and schedules, and
 * answer() later updates the state, pays the reward and dispatches the event.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Runtime.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "screens/prompts/ISocialLogin.hpp"

namespace quorvale {

// A social network for tests: a login answers after answerMs with the set outcome; the first successful one grants the
// reward (coins) and marks "social_reward_facebook".
class FakeSocialLogin : public ISocialLogin, public std::enable_shared_from_this<FakeSocialLogin> {
public:
    explicit FakeSocialLogin(bool succeeds = true, int reward = 1000, std::uint64_t answerMs = 300)
        : succeeds_(succeeds), reward_(reward), answerMs_(answerMs) {}

    void setSucceeds(bool succeeds) { succeeds_ = succeeds; }
    void logIn() override {
        ++logIns_;
        // A weak pointer lets the object be destroyed before the answer is due. The object must be
        // owned by a shared_ptr, otherwise lock() yields null and no answer comes.
        std::weak_ptr<FakeSocialLogin> weak = weak_from_this();
        platform::Runtime::get().callLater(answerMs_, [weak] {
            if (auto self = weak.lock()) self->answer();
        });
    }
    bool isLoggedIn() const override { return loggedIn_; }
    int rewardValue() const override { return reward_; }
    int logIns() const { return logIns_; }

private:
    void answer() {
        // succeeds_ is read now, so setSucceeds() still affects a pending login.
        if (succeeds_ && !loggedIn_) {
            loggedIn_ = true;
            IUserInventory* inventory = CommonManager::instance().inventory();
            // The mark lives in the inventory, so a second instance sharing it pays nothing more.
            if (inventory != nullptr && inventory->getQuantity(CatalogItemKey::SOCIAL_REWARD_FACEBOOK) == 0) {
                inventory->addQuantity(CatalogItemKey::SOCIAL_REWARD_FACEBOOK, 1, false);
                inventory->addQuantity(CatalogItemKey::CURRENCY_SOFT, reward_, true);
            }
        }
        // Sent after failures and repeated logins too.
        dispatchEventWith(SocialEvents::LOGGED_IN, false, SocialLoginData{succeeds_});
    }

    bool succeeds_;
    int reward_;
    std::uint64_t answerMs_;
    bool loggedIn_ = false;
    int logIns_ = 0;
};

}  // namespace quorvale

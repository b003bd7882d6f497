#include "screens/prompts/FakeSocialLogin.hpp"

#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Runtime.hpp"
#include "progress/inventory/CatalogItemKey.hpp"

namespace quorvale {

void FakeSocialLogin::logIn() {
    ++logIns_;
    std::weak_ptr<FakeSocialLogin> weak = weak_from_this();
    platform::Runtime::get().callLater(answerMs_, [weak] {
        if (auto self = weak.lock()) self->answer();
    });
}

void FakeSocialLogin::answer() {
    if (succeeds_ && !loggedIn_) {
        loggedIn_ = true;
        IUserInventory* inventory = CommonManager::instance().inventory();
        if (inventory != nullptr && inventory->getQuantity(CatalogItemKey::SOCIAL_REWARD_FACEBOOK) == 0) {
            inventory->addQuantity(CatalogItemKey::SOCIAL_REWARD_FACEBOOK, 1, false);
            inventory->addQuantity(CatalogItemKey::CURRENCY_SOFT, reward_, true);
        }
    }
    dispatchEventWith(SocialEvents::LOGGED_IN, false, SocialLoginData{succeeds_});
}

}  // namespace quorvale

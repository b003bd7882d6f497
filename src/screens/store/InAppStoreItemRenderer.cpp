#include "screens/store/InAppStoreItemRenderer.hpp"

#include <algorithm>

#include "app/core/CommonConstants.hpp"
#include "app/utils/Utils.hpp"
#include "progress/billing/IAppPurchaseAPI.hpp"
#include "progress/billing/InAppPurchasableItem.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/store/DiscrountVidget.hpp"
#include "screens/store/StoreLabel.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale {

InAppStoreItemRenderer::InAppStoreItemRenderer(const IAppPurchaseAPI* client) : client_(client) {}

void InAppStoreItemRenderer::draw(const StoreTileData& item) {
    item_ = item;
    back_ = imageButton(BACK, BACK);
    if (back_) addChild(back_);
    const InAppPurchasableItem* pack = client_ != nullptr ? client_->getPurchasableItem(item_.key) : nullptr;
    if (pack == nullptr) return;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    const double w = back_ ? back_->width() : 81 * s;
    const double h = back_ ? back_->height() : 85 * s;

    icon_ = addIcon(pack->icon.empty() ? pack->key : pack->icon, w, h);
    cost_ = std::make_shared<platform::TextField>(w, 16 * s, pack->cost, PRICE_FONT, 15 * s, 0xFFFFFF);
    cost_->setHAlign(platform::HAlign::Center);
    cost_->setTouchable(false);
    cost_->setY(h - 19 * s);
    addChild(cost_);

    const int coins = pack->catalogItems.empty() ? 0 : pack->catalogItems.front().quantity;
    title_ = IconWithTextSprite::create<InAppStoreItemTitle>(Utils::formatScore(coins));
    title_->setPosition(w * 0.2, h * 0.14);
    addChild(title_);

    if (item_.index == BADGE_INDEX) {
        discount_ = std::make_shared<DiscrountVidget>(DiscrountVidget::percentOf(pack->discountBonus));
        discount_->setRotation(BADGE_ROTATION);
        discount_->setPosition(w, h * 0.4);
        addChild(discount_);
    }
    if (back_) {
        back_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) {
            if (destroyed_) return;
            auto keep = shared_from_this();
            dispatchEventWith(StoreItemRendererEvents::PRESS_PURCHASE, false, item_);
        });
    }
}

void InAppStoreItemRenderer::clear() {
    drop(back_);
    drop(icon_);
    drop(cost_);
    drop(title_);
    drop(discount_);
}

}  // namespace quorvale

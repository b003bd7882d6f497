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

InAppStoreItemRenderer::InAppStoreItemRenderer(const IAppPurchaseAPI* client) : _client(client) {}

void InAppStoreItemRenderer::draw(const StoreTileData& item) {
    _item = item;
    _back = imageButton(BACK, BACK);
    if (_back) addChild(_back);
    const InAppPurchasableItem* pack = _client != nullptr ? _client->getPurchasableItem(_item.key) : nullptr;
    if (pack == nullptr) return;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    const double w = _back ? _back->width() : 81 * s;
    const double h = _back ? _back->height() : 85 * s;

    _icon = addIcon(pack->icon.empty() ? pack->key : pack->icon, w, h);
    _cost = std::make_shared<platform::TextField>(w, 16 * s, pack->cost, PRICE_FONT, 15 * s, 0xFFFFFF);
    _cost->setHAlign(platform::HAlign::Center);
    _cost->setTouchable(false);
    _cost->setY(h - 19 * s);
    addChild(_cost);

    const int coins = pack->catalogItems.empty() ? 0 : pack->catalogItems.front().quantity;
    _title = IconWithTextSprite::create<InAppStoreItemTitle>(Utils::formatScore(coins));
    _title->setPosition(w * 0.2, h * 0.14);
    addChild(_title);

    if (_item.index == BADGE_INDEX) {
        _discount = std::make_shared<DiscrountVidget>(DiscrountVidget::percentOf(pack->discountBonus));
        _discount->setRotation(BADGE_ROTATION);
        _discount->setPosition(w, h * 0.4);
        addChild(_discount);
    }
    if (_back) {
        _back->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) {
            if (_destroyed) return;
            auto keep = shared_from_this();
            dispatchEventWith(StoreItemRendererEvents::PRESS_PURCHASE, false, _item);
        });
    }
}

void InAppStoreItemRenderer::clear() {
    drop(_back);
    drop(_icon);
    drop(_cost);
    drop(_title);
    drop(_discount);
}

}  // namespace quorvale

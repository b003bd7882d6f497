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

void InAppStoreItemRenderer::setData(const std::any& data) {
    if (isDisposed()) return;
    clear();
    _destroyed = false;
    _data = data;
    const auto* item = std::any_cast<StoreTileData>(&_data);
    _item = item != nullptr ? *item : StoreTileData{};
    if (auto skin = namedImage(BACK)) {
        _back = std::make_shared<Button>();
        _back->setDefaultSkin(skin);
        _back->setDownSkin(namedImage(BACK));
        addChild(_back);
    }
    const InAppPurchasableItem* pack = _client != nullptr ? _client->getPurchasableItem(_item.key) : nullptr;
    if (pack == nullptr) return;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    const double w = _back ? _back->width() : 81 * s;
    const double h = _back ? _back->height() : 85 * s;

    _icon = namedImage(pack->icon.empty() ? pack->key : pack->icon);
    if (_icon && _icon->width() > 0 && _icon->height() > 0) {
        const double fit = std::min(w * 0.9 / _icon->width(), h * 0.9 / _icon->height());
        _icon->setScale(fit);
        _icon->setPosition((w - _icon->width()) * 0.5, (h - _icon->height()) * 0.5);
        _icon->setTouchable(false);
        addChild(_icon);
    }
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
    if (_back) {
        _back->removeAllListeners(this);
        _back->removeFromParent(true);
        _back.reset();
    }
    for (std::shared_ptr<platform::DisplayObject> part :
         {std::static_pointer_cast<platform::DisplayObject>(_icon), std::static_pointer_cast<platform::DisplayObject>(_cost),
          std::static_pointer_cast<platform::DisplayObject>(_title),
          std::static_pointer_cast<platform::DisplayObject>(_discount)}) {
        if (part) part->removeFromParent(true);
    }
    _icon.reset();
    _cost.reset();
    _title.reset();
    _discount.reset();
}

void InAppStoreItemRenderer::destroy() {
    _destroyed = true;
    clear();
}

void InAppStoreItemRenderer::dispose() {
    if (isDisposed()) return;
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale

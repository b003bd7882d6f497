/*
 * Draws one pack of the billing client as a tile and reports taps on it. draw() looks the pack up
 * by the tile's key, adds the parts from back to front and attaches the tap listener last; clear()
 * drops the same parts again. Sizes follow from the background button, so it is made first.
 */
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
    // Returning here also skips the listener at the end, which is why an unknown pack cannot be
    // tapped.
    if (pack == nullptr) return;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    // Without the background picture the tile is laid out as 81 by 85 units, scaled like the other
    // assets.
    const double w = back_ ? back_->width() : 81 * s;
    const double h = back_ ? back_->height() : 85 * s;

    // A pack that names no icon uses its key as the picture's name.
    icon_ = addIcon(pack->icon.empty() ? pack->key : pack->icon, w, h);
    cost_ = std::make_shared<platform::TextField>(w, 16 * s, pack->cost, PRICE_FONT, 15 * s, 0xFFFFFF);
    cost_->setHAlign(platform::HAlign::Center);
    cost_->setAutoScale(true);  // long price texts shrink rather than lose their end
    cost_->setTouchable(false);
    cost_->setY(h - 19 * s);
    addChild(cost_);

    // Just the first catalog entry counts as the tile's coins; a pack without entries shows 0.
    const int coins = pack->catalogItems.empty() ? 0 : pack->catalogItems.front().quantity;
    title_ = IconWithTextSprite::create<InAppStoreItemTitle>(Utils::formatScore(coins));
    placeTitle(w, h);
    addChild(title_);

    if (item_.index == BADGE_INDEX) {
        discount_ = std::make_shared<DiscrountVidget>(DiscrountVidget::percentOf(pack->discountBonus));
        // Small enough to leave the tile's amount and coins readable.
        const double bw = discount_->width();
        // A badge 160 wide on a tile 200 wide may take 100, so it is scaled by 0.625. Narrower
        // badges keep their size.
        if (bw > BADGE_SHARE * w) discount_->setScale(BADGE_SHARE * w / bw);
        discount_->setRotation(BADGE_ROTATION);
        discount_->setPosition(w, h * 0.4);
        addChild(discount_);
    }
    if (back_) {
        back_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) {
            if (destroyed_) return;
            // Holds the tile while the listeners run, as one of them may remove it.
            auto keep = shared_from_this();
            dispatchEventWith(StoreItemRendererEvents::PRESS_PURCHASE, false, item_);
        });
    }
}

// The coin icon and the amount, centred near the top of the tile and shrunk to its width: a long
// amount ("2,500") would otherwise run over the tile's edge.
void InAppStoreItemRenderer::placeTitle(double w, double h) {
    double left = 0.0, right = 0.0;
    if (const auto& icon = title_->iconImage()) {
        left = -icon->width() / 2;
        right = icon->width() / 2;
    }
    if (const auto& caption = title_->caption()) {
        const auto glyphs = caption->textBounds();
        // The text bounds are relative to the caption, so its position and pivot are added to
        // bring them into the title's space. An empty text does not widen the title.
        if (glyphs.width > 0) right = std::max(right, caption->x() - caption->pivotX() + glyphs.right());
    }
    const double width = right - left;
    const double scale = width > TITLE_SHARE * w ? TITLE_SHARE * w / width : 1.0;
    title_->setScale(scale);
    // Adding back the scaled left edge centres what is seen, not the origin. For w = 100, left =
    // -10 and right = 90 the scale is 0.86 and x is 7 + 8.6 = 15.6, which puts the left edge at 7.
    title_->setPosition((w - width * scale) / 2 - left * scale, h * 0.14);
}

void InAppStoreItemRenderer::clear() {
    drop(back_);
    drop(icon_);
    drop(cost_);
    drop(title_);
    drop(discount_);
}

}  // namespace quorvale

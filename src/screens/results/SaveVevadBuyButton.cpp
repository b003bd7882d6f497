/*
 * Draws the revive button's two looks, up and pressed, with the same layout on each.
 * drawBuyButton() calls drawSkin() once per state, because a display object can have only one
 * parent and so cannot be shared between skins. Each part is also added to that state's item list.
 */
#include "screens/results/SaveVevadBuyButton.hpp"

#include "app/core/CommonConstants.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "screens/common/NamedImage.hpp"

namespace quorvale {

std::shared_ptr<platform::Sprite> SaveVevadBuyButton::drawSkin(
    const std::string& skinName, const std::string& iconAsset, int cost,
    std::vector<std::shared_ptr<platform::DisplayObject>>& items) {
    // The skin picture sets the size that the rest is placed by, so without it there is no skin
    // and drawBuyButton() leaves that state unset.
    auto picture = namedImage(skinName);
    if (!picture) return nullptr;
    auto skin = std::make_shared<platform::Sprite>();
    skin->addChild(picture);
    items.push_back(picture);
    const double w = picture->width();
    const double h = picture->height();
    if (auto icon = namedImage(iconAsset)) {
        icon->setPosition((w - icon->width()) * 0.5, 0.1 * h);
        skin->addChild(icon);
        items.push_back(icon);
    }
    double textLeft = 0.2 * w;
    if (auto coin = namedImage(iconPrice_)) {
        coin->setPosition(0.2 * w, 0.75 * h - coin->height() * 0.5);
        skin->addChild(coin);
        items.push_back(coin);
        // The price starts a tenth of a coin width after the coin: on a skin 200 wide with a coin
        // 30 wide, 40 + 33 = 73, leaving the field 127. Without a coin picture it starts at 40.
        textLeft = coin->x() + 1.1 * coin->width();
    }
    const double as = CommonConstants::ASSETS_SCALE_FACTOR;
    auto price = std::make_shared<platform::TextField>(w - textLeft, 20 * as, priceText(cost), fontPrefix_, 18 * as,
                                                       PRICE_COLOR);
    price->setHAlign(platform::HAlign::Left);
    price->setTouchable(false);
    price->setPosition(textLeft, 0.8 * h - price->height() * 0.5);
    skin->addChild(price);
    items.push_back(price);
    return skin;
}

void SaveVevadBuyButton::drawBuyButton(const std::string& iconAsset, int cost) {
    auto up = drawSkin(defaultSkinName_, iconAsset, cost, upStateItems_);
    auto down = drawSkin(downSkinName_, iconAsset, cost, downStateItems_);
    if (up) setDefaultSkin(up);
    if (down) setDownSkin(down);
}

}  // namespace quorvale

#pragma once

#include <memory>
#include <string>

#include "toolkit/text/IconWithTextSprite.hpp"

namespace quorvale {

// An icon with a one-line bitmap-font text to its right: the text is left-aligned and starts at the
// icon's vertical centre line, both centred on the label's origin vertically. Untouchable. Sizes are
// unscaled units. Make it with IconWithTextSprite::create<T>(...).
class StoreLabel : public IconWithTextSprite {
public:
    StoreLabel(std::string iconName, std::string text, std::string font, int w = 56, int h = 16);

protected:
    void drawText() override;
    void align() override;
};

// A weapon tile's price: the coin icon and the price in "shop_price".
class StoreItemTitle : public StoreLabel {
public:
    static inline const std::string ICON = "shop_coin";
    static inline const std::string FONT = "shop_price";
    explicit StoreItemTitle(std::string text) : StoreLabel(ICON, std::move(text), FONT) {}
};

// A weapon tile's hits or time: the given icon and text in the given font.
class StoreItemInfo : public StoreLabel {
public:
    StoreItemInfo(std::string iconName, std::string text, std::string font)
        : StoreLabel(std::move(iconName), std::move(text), std::move(font), 44, 14) {}
};

// A coin pack's coins: the coin icon and the amount in "inappCoins".
class InAppStoreItemTitle : public StoreLabel {
public:
    static inline const std::string FONT = "inappCoins";
    explicit InAppStoreItemTitle(std::string text) : StoreLabel(StoreItemTitle::ICON, std::move(text), FONT) {}
};

}  // namespace quorvale

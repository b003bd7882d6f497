#pragma once

#include <string>

#include "toolkit/buttons/DefaultBuyButton.hpp"

namespace quorvale {

// The revive button of the level-failed screen: on each skin (up and pressed) the skin picture, the
// revive icon centred at the top, the coin icon at the lower left and the price to its right as
// plain digits ("1500", never grouped). Make it with DefaultBuyButton::create<SaveVevadBuyButton>.
class SaveVevadBuyButton : public DefaultBuyButton {
public:
    static constexpr std::uint32_t PRICE_COLOR = 0xFFFFFF;

    using DefaultBuyButton::DefaultBuyButton;

    // The price as the button shows it.
    static std::string priceText(int cost) { return std::to_string(cost); }

protected:
    void drawBuyButton(const std::string& iconAsset, int cost) override;

private:
    std::shared_ptr<platform::Sprite> drawSkin(const std::string& skinName, const std::string& iconAsset, int cost,
                                               std::vector<std::shared_ptr<platform::DisplayObject>>& items);
};

}  // namespace quorvale

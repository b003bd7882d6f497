#pragma once

#include <memory>
#include <string>

#include "toolkit/buttons/DefaultBuyButton.hpp"

namespace quorvale {

class KivTextureTextField;

// The price button of a meter row: on each skin, the icon centred at the top, the coin icon and the
// price in the cost digits ("1,250"), both centred at 70 percent of the skin's height. Make it with
// DefaultBuyButton::create<RageBuyButton>(icon, cost).
class RageBuyButton : public DefaultBuyButton {
public:
    static inline const std::string ICON_CHARGE = "rage_addrage";
    static inline const std::string ICON_UNLOCK = "rageMeter_lock";

    RageBuyButton(std::string icon, int cost, std::string fontPrefix = {}, std::string defaultSkin = {},
                  std::string downSkin = {});
    ~RageBuyButton() override = default;

    // Writes the price anew on both skins.
    void setPrice(int cost);
    const std::string& priceText() const { return priceText_; }

protected:
    void drawBuyButton(const std::string& iconAsset, int cost) override;

private:
    std::shared_ptr<platform::DisplayObject> drawSkin(const std::string& skinName, const std::string& iconAsset,
                                                      std::vector<std::shared_ptr<platform::DisplayObject>>& items,
                                                      std::shared_ptr<KivTextureTextField>& digits);
    void placePrice(const std::shared_ptr<platform::DisplayObject>& skin, KivTextureTextField& digits) const;

    std::shared_ptr<KivTextureTextField> upDigits_;
    std::shared_ptr<KivTextureTextField> downDigits_;
    std::string priceText_;
};

// The meter's infinite-rage button: the infinite-rage skins, and both prices rewritten whenever the
// store reprices "infinite-rage-level" ("costUpdated" followed by the unit).
class InfinityBuyButton : public RageBuyButton {
public:
    static inline const std::string UNIT = "infinite-rage-level";
    static inline const std::string ICON = "rage_InfiniteRage";
    static inline const std::string SKIN = "btn_buy_infinit_rage_normal";
    static inline const std::string DOWN_SKIN = "btn_buy_infinit_rage_press";

    InfinityBuyButton(std::string icon, int cost, std::string fontPrefix = {}, std::string defaultSkin = SKIN,
                      std::string downSkin = DOWN_SKIN);
    ~InfinityBuyButton() override;

    void destroy() override;

protected:
    void drawBuyButton(const std::string& iconAsset, int cost) override;

private:
    bool following_ = false;
};

}  // namespace quorvale

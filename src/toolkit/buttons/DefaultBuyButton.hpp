#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/buttons/Button.hpp"

namespace quorvale {

// The base of the price buttons: an item's icon and price on skins that a subclass draws in
// drawBuyButton(). Texture names default to the rage screen's button and price look; a non-empty
// constructor argument replaces its default.
//
// Make it with create<T>(...): the constructor stores the arguments; create() then applies the
// non-empty ones over the defaults (and over what a subclass's constructor set) and calls
// drawBuyButton(puKey, cost), so the subclass's version runs with its fields set.
class DefaultBuyButton : public Button {
public:
    static inline const std::string DEFAULT_SKIN = "rage-renderer-button-up";
    static inline const std::string DOWN_SKIN = "rage-renderer-button-down";
    static inline const std::string FONT_PREFIX = "DomCasualStd_rage_cost_";
    static inline const std::string ICON_PRICE = "rageMeter_icon_coin";

    DefaultBuyButton(std::string puKey, int cost, std::string fontPrefix = {}, std::string defaultSkin = {},
                     std::string downSkin = {}, std::string iconPrice = {});
    ~DefaultBuyButton() override = default;

    template <class T = DefaultBuyButton, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto button = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<DefaultBuyButton*>(button.get())->init();
        return button;
    }

    // Destroys the texture text fields among the drawn items first, then takes every item off its
    // skin and releases it, forgets both lists and destroys the button. A second call only repeats
    // the button's part.
    void destroy() override;

    const std::string& puKey() const { return puKey_; }
    int cost() const { return cost_; }

protected:
    // The second construction step (see create()).
    void init();
    // Empty here: a subclass builds the up skin and then the down skin, lists every object it places
    // on them in upStateItems_ and downStateItems_, and sets them through setDefaultSkin/setDownSkin.
    virtual void drawBuyButton(const std::string& iconAsset, int cost);

    std::string defaultSkinName_ = DEFAULT_SKIN;
    std::string downSkinName_ = DOWN_SKIN;
    std::string fontPrefix_ = FONT_PREFIX;
    std::string iconPrice_ = ICON_PRICE;
    std::vector<std::shared_ptr<platform::DisplayObject>> upStateItems_;
    std::vector<std::shared_ptr<platform::DisplayObject>> downStateItems_;

private:
    std::string puKey_;
    int cost_;
    std::string fontPrefixArg_, defaultSkinArg_, downSkinArg_, iconPriceArg_;
    bool itemsDropped_ = false;
};

}  // namespace quorvale

/*
 * Fills in a price button after construction and takes its drawn parts down again. The constructor
 * only stores its arguments; init() copies the non-empty ones over the names in use and then hands
 * over to the virtual drawBuyButton(), which a subclass overrides. What that override lists in the
 * two item vectors is what destroy() later releases, before the base button's own part runs.
 */
#include "toolkit/buttons/DefaultBuyButton.hpp"

#include "platform/display/DisplayObjectContainer.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

namespace quorvale {

DefaultBuyButton::DefaultBuyButton(std::string puKey, int cost, std::string fontPrefix, std::string defaultSkin,
                                   std::string downSkin, std::string iconPrice)
    : puKey_(std::move(puKey)),
      cost_(cost),
      fontPrefixArg_(std::move(fontPrefix)),
      defaultSkinArg_(std::move(defaultSkin)),
      downSkinArg_(std::move(downSkin)),
      iconPriceArg_(std::move(iconPrice)) {}

void DefaultBuyButton::init() {
    if (!fontPrefixArg_.empty()) fontPrefix_ = fontPrefixArg_;
    if (!defaultSkinArg_.empty()) defaultSkinName_ = defaultSkinArg_;
    if (!downSkinArg_.empty()) downSkinName_ = downSkinArg_;
    if (!iconPriceArg_.empty()) iconPrice_ = iconPriceArg_;
    drawBuyButton(puKey_, cost_);
}

void DefaultBuyButton::drawBuyButton(const std::string&, int) {}

void DefaultBuyButton::destroy() {
    if (!itemsDropped_) {
        // Set before anything is released, so a call that comes back in while items are being
        // disposed goes straight to Button::destroy().
        itemsDropped_ = true;
        auto release = [](std::vector<std::shared_ptr<platform::DisplayObject>>& items,
                          const std::shared_ptr<platform::DisplayObject>& skin) {
            // Null when the skin is missing or is not a container; the items are then still
            // disposed, just not removed from a parent.
            auto* container = dynamic_cast<platform::DisplayObjectContainer*>(skin.get());
            for (auto& item : items) {
                if (!item) continue;
                if (auto* digits = dynamic_cast<KivTextureTextField*>(item.get())) digits->destroy();
                if (container != nullptr) container->removeChild(item.get());
                item->dispose();
            }
            items.clear();
            items.shrink_to_fit();
        };
        release(upStateItems_, upSkin_);
        release(downStateItems_, downSkin_);
    }
    Button::destroy();
}

}  // namespace quorvale

/*
 * Wraps a toolkit button so that a press runs a stored function. The constructor only keeps its
 * arguments; create() later fetches the textures, builds the button and connects its trigger to
 * onPress_, and destroy() takes all this down again. The listener is registered under this
 * component's address, which lets both destroy() and the destructor remove it.
 */
#include "play/hud/ButtonWithCallback.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "platform/display/Image.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale {

ButtonWithCallback::ButtonWithCallback(std::string upTextureName, std::string downTextureName,
                                       std::function<void()> onPressCallBack)
    : upTextureName_(std::move(upTextureName)),
      downTextureName_(std::move(downTextureName)),
      onPress_(std::move(onPressCallBack)) {}

ButtonWithCallback::~ButtonWithCallback() {
    // button() hands out shared ownership, so the button can outlive this component, while its
    // listener captures this.
    if (button_) button_->removeAllListeners(this);
}

void ButtonWithCallback::create() {
    if (!onPress_) return;
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    auto up = assets != nullptr ? assets->getTexture(upTextureName_) : nullptr;
    if (!up) {
        Trace::warning("ButtonWithCallback: no texture " + upTextureName_);
        return;
    }
    button_ = std::make_shared<Button>();
    auto upSkin = std::make_shared<platform::Image>(up);
    button_->setDefaultSkin(upSkin);
    if (!downTextureName_.empty()) {
        // A missing down texture is no error: the button is then built with its up skin alone.
        if (auto down = assets->getTexture(downTextureName_))
            button_->setDownSkin(std::make_shared<platform::Image>(down));
    }
    button_->setWidth(upSkin->width());
    button_->setHeight(upSkin->height());
    button_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) {
        // A copy: the function may destroy this component.
        if (auto call = onPress_) call();
    });
    addChild(button_);
}

void ButtonWithCallback::destroy() {
    if (destroyed()) return;
    if (button_) {
        button_->removeAllListeners(this);
        button_->destroy();
        button_->removeFromParent(true);
        button_.reset();
    }
    // Also releases whatever the function captured.
    onPress_ = nullptr;
    BaseUIComponent::destroy();
}

}  // namespace quorvale

#include "toolkit/demo/DemoPanel.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Texture.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/text/IconWithTextSprite.hpp"

namespace quorvale {

namespace {

std::shared_ptr<platform::Sprite> framedRect(double w, double h, double border, std::uint32_t frame,
                                             std::uint32_t fill) {
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->addChild(std::make_shared<platform::Quad>(w, h, frame));
    auto inner = sprite->addChild(std::make_shared<platform::Quad>(w - 2 * border, h - 2 * border, fill));
    inner->setPosition(border, border);
    return sprite;
}

}  // namespace

DemoPanel::DemoPanel(std::string title) : titleText_(std::move(title)) { _panelName = "PanelNames.demo"; }

bool DemoPanel::backButtonPressed() {
    simulatePressClose();
    return true;
}

void DemoPanel::constructCommon() {
    const double scale = CommonConstants::ASSETS_SCALE_FACTOR;
    auto backTexture = _assets != nullptr ? _assets->getTexture(BACKGROUND_TEXTURE) : nullptr;
    if (backTexture) {
        _back = std::make_shared<platform::Image>(backTexture);
    } else {
        _back = framedRect(WIDTH * scale, HEIGHT * scale, 8 * scale, FRAME_COLOR, BACKGROUND_COLOR);
    }
    _backContainer->addChild(_back);

    title_ = std::make_shared<platform::TextField>(_back->width(), 60 * scale, titleText_,
                                                   IconWithTextSprite::DEFAULT_FONT, 40 * scale, 0xFFFFFF);
    title_->setY(40 * scale);
    title_->setTouchable(false);
    _backContainer->addChild(title_);

    auto buttonTexture = _assets != nullptr ? _assets->getTexture(CLOSE_BUTTON_TEXTURE) : nullptr;
    std::shared_ptr<platform::DisplayObject> skin;
    if (buttonTexture) {
        skin = std::make_shared<platform::Image>(buttonTexture);
    } else {
        skin = framedRect(48 * scale, 48 * scale, 4 * scale, 0xFFFFFF, BUTTON_COLOR);
    }
    _btClose = std::make_shared<Button>();
    _btClose->setDefaultSkin(skin);
    addChild(_btClose);
}

void DemoPanel::alignBeforeTransition() {
    KivPanel::alignBeforeTransition();
    // The background is scaled to the stage now: the title follows it.
    const double s = _back ? _back->scaleX() : 1.0;
    if (title_ && _back) {
        title_->setScale(s);
        title_->setX(_back->x());
        title_->setY(_back->y() + 40 * CommonConstants::ASSETS_SCALE_FACTOR * s);
    }
}

std::shared_ptr<DemoPanel> pushDemoPanel(IKivPanelManager& panels, const std::string& title) {
    auto panel = std::make_shared<DemoPanel>(title);
    panels.addPopUp(panel);
    return panel;
}

}  // namespace quorvale

/*
 * Builds a popup from a background, a title and a close button, and keeps the title in step with
 * the background. constructCommon() asks the asset manager for two textures and draws bordered
 * rectangles where it gets none. alignBeforeTransition() later places the title from the
 * background's position and scale, so it depends on the base class having run first.
 */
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

// The border is the part of the frame quad that the smaller fill quad leaves uncovered. At an
// assets scale of 1 the 640 by 400 panel with border 8 gets a 624 by 384 fill at (8, 8). Both
// sides must be longer than twice the border, or the fill has no positive size.
std::shared_ptr<platform::Sprite> framedRect(double w, double h, double border, std::uint32_t frame,
                                             std::uint32_t fill) {
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->addChild(std::make_shared<platform::Quad>(w, h, frame));
    auto inner = sprite->addChild(std::make_shared<platform::Quad>(w - 2 * border, h - 2 * border, fill));
    inner->setPosition(border, border);
    return sprite;
}

}  // namespace

DemoPanel::DemoPanel(std::string title) : titleText_(std::move(title)) { panelName_ = "PanelNames.demo"; }

bool DemoPanel::backButtonPressed() {
    simulatePressClose();
    return true;
}

void DemoPanel::constructCommon() {
    const double scale = CommonConstants::ASSETS_SCALE_FACTOR;
    auto backTexture = assets_ != nullptr ? assets_->getTexture(BACKGROUND_TEXTURE) : nullptr;
    if (backTexture) {
        back_ = std::make_shared<platform::Image>(backTexture);
    } else {
        back_ = framedRect(WIDTH * scale, HEIGHT * scale, 8 * scale, FRAME_COLOR, BACKGROUND_COLOR);
    }
    backContainer_->addChild(back_);

    // Takes the background's width before the panel is aligned; giving both the same scale later
    // keeps the title as wide as the background.
    title_ = std::make_shared<platform::TextField>(back_->width(), 60 * scale, titleText_,
                                                   IconWithTextSprite::DEFAULT_FONT, 40 * scale, 0xFFFFFF);
    title_->setY(40 * scale);
    title_->setTouchable(false);
    backContainer_->addChild(title_);

    auto buttonTexture = assets_ != nullptr ? assets_->getTexture(CLOSE_BUTTON_TEXTURE) : nullptr;
    std::shared_ptr<platform::DisplayObject> skin;
    if (buttonTexture) {
        skin = std::make_shared<platform::Image>(buttonTexture);
    } else {
        skin = framedRect(48 * scale, 48 * scale, 4 * scale, 0xFFFFFF, BUTTON_COLOR);
    }
    btClose_ = std::make_shared<Button>();
    btClose_->setDefaultSkin(skin);
    addChild(btClose_);
}

void DemoPanel::alignBeforeTransition() {
    KivPanel::alignBeforeTransition();
    // The background is scaled to the stage now: the title follows it.
    const double s = back_ ? back_->scaleX() : 1.0;
    // The 40 unit top margin shrinks with the background: with the background at y 100, an assets
    // scale of 2 and s of 0.5, the title lands at 100 + 40 * 2 * 0.5 = 140.
    if (title_ && back_) {
        title_->setScale(s);
        title_->setX(back_->x());
        title_->setY(back_->y() + 40 * CommonConstants::ASSETS_SCALE_FACTOR * s);
    }
}

std::shared_ptr<DemoPanel> pushDemoPanel(IKivPanelManager& panels, const std::string& title) {
    auto panel = std::make_shared<DemoPanel>(title);
    panels.addPopUp(panel);
    return panel;
}

}  // namespace quorvale

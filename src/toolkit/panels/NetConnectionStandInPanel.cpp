/*
 * Adds one centred child to the background that the base class builds: the picture if the asset
 * manager has it, otherwise a text field.
 */
#include "toolkit/panels/NetConnectionStandInPanel.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"
#include "toolkit/panels/PanelNames.hpp"
#include "toolkit/text/IconWithTextSprite.hpp"

namespace quorvale {

NetConnectionStandInPanel::NetConnectionStandInPanel() { panelName_ = PanelNames::NET; }

void NetConnectionStandInPanel::constructCommon() {
    KivPanel::constructCommon();
    // Read after the base call, which sets up the background. On a background 600 wide a 200-wide
    // picture gets x = 200; with no background the sizes are 0 and the content is centred on the
    // origin.
    double w = back_ ? back_->width() : 0.0;
    double h = back_ ? back_->height() : 0.0;
    std::shared_ptr<platform::DisplayObject> content;
    if (auto texture = assets_ != nullptr ? assets_->getTexture(PICTURE) : nullptr) {
        content = std::make_shared<platform::Image>(texture);
    } else {
        content = std::make_shared<platform::TextField>(w > 0 ? w : 400, 60, MESSAGE, IconWithTextSprite::DEFAULT_FONT,
                                                        -1.0, 0xFFFFFF);
    }
    content->setPosition((w - content->width()) * 0.5, (h - content->height()) * 0.5);
    backContainer_->addChild(content);
}

}  // namespace quorvale

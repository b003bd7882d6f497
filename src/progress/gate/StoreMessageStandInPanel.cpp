/*
 * Shows one centred line of text on the base panel, standing for a store message or, by a
 * constructor flag, the coin store; the flag also picks the panel name.
 */
#include "progress/gate/StoreMessageStandInPanel.hpp"

#include "platform/display/TextField.hpp"
#include "toolkit/panels/PanelNames.hpp"
#include "toolkit/text/IconWithTextSprite.hpp"

namespace quorvale {

StoreMessageStandInPanel::StoreMessageStandInPanel(std::string text, std::function<void()> onQuestion, bool isCoinStore)
    : text_(std::move(text)), onQuestion_(std::move(onQuestion)), isCoinStore_(isCoinStore) {
    _panelName = isCoinStore ? PanelNames::IN_APP_STORE : PanelNames::MESSAGE_PANEL;
}

void StoreMessageStandInPanel::pressQuestion() const {
    if (onQuestion_) onQuestion_();
}

void StoreMessageStandInPanel::constructCommon() {
    KivPanel::constructCommon();
    // Without a background both sizes are 0, so the field is made 400 wide and then centred on the
    // container's origin.
    double w = _back ? _back->width() : 0.0;
    double h = _back ? _back->height() : 0.0;
    auto line = std::make_shared<platform::TextField>(w > 0 ? w : 400, 60, text_, IconWithTextSprite::DEFAULT_FONT,
                                                      -1.0, 0xFFFFFF);
    line->setPosition((w - line->width()) * 0.5, (h - line->height()) * 0.5);
    _backContainer->addChild(line);
}

}  // namespace quorvale

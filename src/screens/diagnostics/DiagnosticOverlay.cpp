/*
 * Shows a text on a dark backing as one layer of the stage and drops it at the next touch. Showing
 * first hides what was there, so there is at most one layer and one touch listener. The stage is
 * held weakly: the overlay does not keep it alive, and showing does nothing once it is gone.
 */
#include "screens/diagnostics/DiagnosticOverlay.hpp"

#include <algorithm>

#include "app/utils/GameVersion.hpp"
#include "app/utils/Log.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/display/TouchPhase.hpp"
#include "toolkit/text/IconWithTextSprite.hpp"

namespace quorvale {

DiagnosticOverlay::DiagnosticOverlay(std::shared_ptr<platform::Stage> stage) : stage_(std::move(stage)) {}

// The stage's listener captures this object, so it has to be taken off before the overlay goes.
DiagnosticOverlay::~DiagnosticOverlay() { hide(); }

void DiagnosticOverlay::show(const std::string& text, const DiagnosticOverlayStyle& style) {
    auto stage = stage_.lock();
    if (!stage) return;
    hide();
    // Fractions outside 0 to 1 are clamped: on a stage 800 wide, 0.5 gives 400 and 1.5 gives 800.
    const double w = stage->stageWidth() * std::clamp(style.widthOfStage, 0.0, 1.0);
    const double h = stage->stageHeight() * std::clamp(style.heightOfStage, 0.0, 1.0);
    layer_ = std::make_shared<platform::Sprite>();
    layer_->setTouchable(false);
    auto backing = layer_->addChild(std::make_shared<platform::Quad>(w, h, 0x000000));
    backing->setAlpha(BACKING_ALPHA);
    // The margin comes off both sides, so a backing 400 wide leaves 384 for the text; one narrower
    // than 16 gives 0, not a negative size.
    text_ = std::make_shared<platform::TextField>(std::max(0.0, w - 2 * MARGIN), std::max(0.0, h - 2 * MARGIN), text,
                                                  IconWithTextSprite::DEFAULT_FONT,
                                                  style.fontSize > 0 ? style.fontSize : DEFAULT_FONT_SIZE, style.color);
    text_->setPosition(MARGIN, MARGIN);
    text_->setHAlign(style.centred ? platform::HAlign::Center : platform::HAlign::Left);
    text_->setVAlign(style.centred ? platform::VAlign::Center : platform::VAlign::Top);
    layer_->addChild(text_);
    // Centred texts sit in the middle of the stage, the others in its top-left corner.
    if (style.centred) layer_->setPosition((stage->stageWidth() - w) * 0.5, (stage->stageHeight() - h) * 0.5);
    stage->addChild(layer_);
    listen(true);
}

void DiagnosticOverlay::hide() {
    listen(false);
    if (layer_) {
        layer_->removeFromParent(true);
        layer_.reset();
    }
    text_.reset();
}

void DiagnosticOverlay::listen(bool on) {
    if (on == listening_) return;
    auto stage = stage_.lock();
    // Becomes true only when a stage is there to listen to, so a failed attempt can be repeated
    // later.
    listening_ = on && stage != nullptr;
    if (!stage) return;
    if (!on) {
        stage->removeEventListener(platform::TouchEvent::TOUCH, this);
        return;
    }
    platform::Stage* target = stage.get();
    stage->addEventListener(platform::TouchEvent::TOUCH, this, [this, target](platform::Event& event) {
        const auto* touches = platform::TouchEvent::from(event);
        // Hiding also removes this listener, so a single touch closes the overlay.
        if (touches != nullptr && touches->getTouch(target, platform::TouchPhase::BEGAN) != nullptr) hide();
    });
}

void DiagnosticOverlay::attach(DiagnosticOverlay* overlay) {
    GameVersion::setOverlay(overlay);
    Log::setOverlay(overlay);
}

}  // namespace quorvale

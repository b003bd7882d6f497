/*
 * Opens a panel through a chain of tweens linked by their completions. The background rises while
 * a wait on the close button leads to showCloseButton, whose own tween leads to onFinish. The
 * parts present decide which tween ends the chain, so that a single one does. prepare must have
 * placed the parts before start reveals them.
 */
#include "toolkit/transitions/KivPanelDefaultTransition.hpp"

#include "app/core/CommonConstants.hpp"
#include "app/core/Trace.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayObject.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

KivPanelDefaultTransition::KivPanelDefaultTransition(KivPanel* panel, std::optional<PanelObjects> objects)
    : PanelTransition(panel), objects_(std::move(objects)) {}

void KivPanelDefaultTransition::prepare() {
    if (objects_) init();
}

// Null covers a dropped map, an absent key and an entry that is itself null, so callers test only
// the result.
std::shared_ptr<platform::DisplayObject> KivPanelDefaultTransition::part(const std::string& key) const {
    if (!objects_) return nullptr;
    auto it = objects_->find(key);
    return it != objects_->end() ? it->second : nullptr;
}

void KivPanelDefaultTransition::init() {
    if (auto button = part(KivPanel::CLOSE_BUTTON)) button->setVisible(false);
    if (auto back = part(KivPanel::BACKGROUND)) {
        // On a stage 800 high, a background of 600 waits at y 1400 and start later raises it to
        // (800 - 600) * 0.5 = 100.
        back->setY(CommonConstants::STAGE_HEIGHT + back->height());
        back->setVisible(false);
    }
}

void KivPanelDefaultTransition::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    if (!objects_) {
        finish();
        return;
    }
    auto back = part(KivPanel::BACKGROUND);
    openBackTo((CommonConstants::STAGE_HEIGHT - (back ? back->height() : 0.0)) * 0.5);
}

void KivPanelDefaultTransition::openBackTo(double y) {
    auto back = part(KivPanel::BACKGROUND);
    auto button = part(KivPanel::CLOSE_BUTTON);
    if (back) {
        back->setVisible(true);
        auto rise = juggler().tween(back, BACK_TIME, platform::Transitions::EASE_OUT_BACK);
        rise->animate("y", y);
        // With a close button the button's chain runs longer and ends the transition; finishing
        // here as well would stop it during its wait.
        if (!button) rise->setOnComplete(later(&KivPanelDefaultTransition::onFinish));
    }
    if (button) {
        // A wait that moves nothing, kept on the button so that stopping the button's tweens ends it.
        auto wait = juggler().tween(button, CLOSE_BUTTON_DELAY);
        wait->setOnComplete(later(&KivPanelDefaultTransition::showCloseButton));
    } else if (!back) {
        // Neither part is there, so no tween exists whose completion could end the transition.
        onFinish();
    }
}

void KivPanelDefaultTransition::showCloseButton() {
    auto button = part(KivPanel::CLOSE_BUTTON);
    if (!button) {
        Trace::line("Error: error finding the objects closebutton on transition");
        return;
    }
    const double w = button->width();
    const double h = button->height();
    // On a stage of 1000 by 800, a 50 by 40 button with a margin of 10 stands at x 940 and rises
    // from y 850 to 750.
    const double m = 5 * CommonConstants::ASSETS_SCALE_FACTOR;
    button->setVisible(true);
    button->setX(CommonConstants::STAGE_WIDTH - w - m);
    button->setY(CommonConstants::STAGE_HEIGHT + h + m);
    auto rise = juggler().tween(button, CLOSE_BUTTON_TIME);
    rise->animate("y", CommonConstants::STAGE_HEIGHT - h - m);
    rise->setOnComplete(later(&KivPanelDefaultTransition::onFinish));
}

// The count has to be set before the tweens start: from 2, the first call leaves 1 and the second
// finishes.
void KivPanelDefaultTransition::checkAndFinishTrasition() {
    --countTransitions_;
    if (countTransitions_ <= 0) {
        countTransitions_ = 0;
        onFinish();
    }
}

void KivPanelDefaultTransition::onFinish() {
    // Holds a reference to this object, so it outlives a completion that lets go of its last
    // owner. The map is dropped before that completion runs.
    auto keep = weak_from_this().lock();
    if (objects_) {
        stopTweensOf(*objects_);
        objects_.reset();
    }
    finish();
}

void KivPanelDefaultTransition::destroy() {
    if (objects_) {
        stopTweensOf(*objects_);
        objects_.reset();
    }
    PanelTransition::destroy();
    panel_ = nullptr;
}

}  // namespace quorvale

/*
 * Opens the screen in two stages. start() sends the background up and schedules showControls();
 * the background's arrival ends the transition through onFinish(), while the scheduled call still
 * has to run. It works from parts_, a copy of the objects taken at construction, and destroy()
 * stops whatever is still under way.
 */
#include "screens/results/LevelCompleteTransitionIn.hpp"

#include <algorithm>

#include "app/core/CommonConstants.hpp"
#include "platform/Juggler.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayObject.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

LevelCompleteTransitionIn::LevelCompleteTransitionIn(KivPanel* panel, std::optional<PanelObjects> objects)
    : KivPanelDefaultTransition(panel, std::move(objects)) {
    if (objects_) parts_ = *objects_;
}

void LevelCompleteTransitionIn::init() {
    KivPanelDefaultTransition::init();
    // Hidden until showControls() has a place below the stage for them to rise from.
    for (const std::string* key : {&REPLAY_BUTTON, &FB_BUTTON, &ACHIEVEMENTS_BUTTON}) {
        if (auto control = part(*key)) control->setVisible(false);
    }
}

void LevelCompleteTransitionIn::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    auto back = part(KivPanel::BACKGROUND);
    if (back) {
        back->setVisible(true);
        // With a stage 800 high, a panel of 500 stops at (600 - 500) * 0.9 = 90; one of 700 would
        // come to -90 and stops at 0.
        const double H = CommonConstants::STAGE_HEIGHT;
        // A little above the middle; a panel as tall as the stage stays at its top edge.
        const double y = std::max(0.0, (static_cast<int>(0.75 * H) - back->height()) * 0.9);
        auto rise = juggler().tween(back, RISE_TIME, platform::Transitions::EASE_OUT_BACK);
        rise->animate("y", y);
        rise->setOnComplete(later(&LevelCompleteTransitionIn::onFinish));
    }
    controlsCall_ = juggler().delayCall(later(&LevelCompleteTransitionIn::showControls), CONTROLS_DELAY);
    // Without a background there is no tween to end the transition, so it ends here.
    if (!back) onFinish();
}

void LevelCompleteTransitionIn::onFinish() {
    // The controls still have to come in: the parts stay known until destroy().
    auto keep = weak_from_this().lock();
    // The callback may drop the last reference to this transition; keep holds it until finish()
    // returns.
    finish();
}

void LevelCompleteTransitionIn::showControls() {
    // Cleared first, so that controlsPending() turns false and destroy() finds no call to cancel.
    controlsCall_.reset();
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double m = 5 * CommonConstants::ASSETS_SCALE_FACTOR;
    auto riseFromBelow = [&](const std::shared_ptr<platform::DisplayObject>& control, double toY) {
        if (!control) return;
        control->setVisible(true);
        control->setY(H + control->height() + m);
        juggler().tween(control, CONTROLS_TIME)->animate("y", toY);
    };
    auto next = parts_.count(KivPanel::CLOSE_BUTTON) ? parts_[KivPanel::CLOSE_BUTTON] : nullptr;
    if (next) {
        next->setX(W - next->width() - m);
        riseFromBelow(next, H - next->height() - m);
    }
    for (const std::string* key : {&REPLAY_BUTTON, &ACHIEVEMENTS_BUTTON}) {
        auto control = parts_.count(*key) ? parts_[*key] : nullptr;
        if (control) riseFromBelow(control, H - control->height() - m);
    }
    if (auto share = parts_.count(FB_BUTTON) ? parts_[FB_BUTTON] : nullptr) {
        // The share toggle returns to wherever it was laid out, so its y is read before
        // riseFromBelow() overwrites it.
        const double place = share->y();
        riseFromBelow(share, place);
    }
}

void LevelCompleteTransitionIn::destroy() {
    if (controlsCall_) {
        controlsCall_->cancel();
        controlsCall_.reset();
    }
    stopTweensOf(parts_);
    parts_.clear();
    KivPanelDefaultTransition::destroy();
}

}  // namespace quorvale

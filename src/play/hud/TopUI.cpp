/*
 * Assembles the level's overlay and passes game values on to its parts. initialize() creates the
 * parts and runs align(), which scales them first and then places them relative to the stage and
 * the clock. Updates before initialize() or after destroy() are dropped, except that lock() keeps
 * its state for a button made later. Pause presses travel the other way, from the button's
 * callback to an event on this object.
 */
#include "play/hud/TopUI.hpp"

#include <algorithm>
#include <cmath>

#include "app/core/CommonConstants.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "play/hints/GestureHintUI.hpp"
#include "play/hud/ButtonWithCallback.hpp"
#include "play/hud/GemsUI.hpp"
#include "play/hud/SwordUI.hpp"
#include "play/hud/TimeUI.hpp"
#include "play/hud/TopUIEvent.hpp"

namespace quorvale {

namespace {

// The HUD never shrinks below its natural size.
double hudScale() {
    const double s = CommonConstants::SCREEN_SCALE_FACTOR;
    // A factor of 0.8 or a non-finite one gives 1; 1.5 stays 1.5.
    return std::isfinite(s) && s > 1 ? s : 1.0;
}

}  // namespace

TopUI::TopUI() = default;

TopUI::~TopUI() { destroy(); }

// Call it once a shared pointer holds the HUD, not from a constructor: weak_from_this() is still
// empty there, and the hints would get no container.
void TopUI::initialize() {
    if (initialized_ || destroyed_) return;
    initialized_ = true;
    gems_ = std::make_shared<GemsUI>();
    addChild(gems_);
    time_ = std::make_shared<TimeUI>();
    addChild(time_);
    sword_ = BaseUIComponent::make<SwordUI>();
    sword_->setTouchable(false);
    addChild(sword_);
    pauseButton_ = BaseUIComponent::make<ButtonWithCallback>(PAUSE_BUTTON, std::string{}, [this] { onPausePressed(); });
    // lock() may have been called before the button existed.
    pauseButton_->setVisible(!locked_);
    addChild(pauseButton_);
    // The hints draw into the HUD; a HUD that is not held by a shared pointer shows none.
    auto self = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(weak_from_this().lock());
    hint_ = std::make_unique<GestureHintUI>(self);
    align();
}

void TopUI::align() {
    if (!initialized_ || destroyed_) return;
    const double as = CommonConstants::ASSETS_SCALE_FACTOR;
    const double margin = 5 * as;
    const double scale = hudScale();
    for (platform::DisplayObject* part :
         {static_cast<platform::DisplayObject*>(time_.get()), static_cast<platform::DisplayObject*>(gems_.get()),
          static_cast<platform::DisplayObject*>(sword_.get()),
          static_cast<platform::DisplayObject*>(pauseButton_.get())}) {
        part->setScale(scale);
    }
    const double stageWidth = CommonConstants::STAGE_WIDTH;

    time_->setPosition(margin, margin);
    // Measured in the HUD's coordinates after scaling and placing, since the gem counter and the
    // weapon are laid out from this rectangle.
    const auto clock = time_->getBounds(this);

    // Anchored at 30% of its width: the top centre, pushed right when the clock is wide.
    gems_->setPivotX(0.3 * gems_->getBounds(gems_.get()).width);
    // The pivot is in the counter's own units; multiplied by the scale it becomes a distance in
    // the HUD.
    const double anchorOffset = gems_->pivotX() * scale;
    gems_->setY(margin);
    // With stage width 800, margin 5 and an offset of 30, a clock ending at 100 leaves the counter
    // at max(400, 135) = 400. A clock ending at 400 moves it to 435, so its left edge keeps the
    // margin at 405.
    gems_->setX(std::max(stageWidth / 2, clock.x + clock.width + margin + anchorOffset));

    sword_->setPosition(time_->x(), clock.y + clock.height + margin);
    sword_->align();

    pauseButton_->setPosition(stageWidth - pauseButton_->width() - margin, margin);
}

void TopUI::updateGems(int num) {
    if (gems_ && !destroyed_) gems_->setValue(num);
}

void TopUI::updateTime(double seconds) {
    if (!time_ || destroyed_) return;
    if (!std::isfinite(seconds)) seconds = 0;
    // Limited to the range of int before the cast, because converting a double outside it is
    // undefined. 74.9 becomes 74, and NaN has already become 0.
    seconds = std::clamp(std::trunc(seconds), -2147483648.0, 2147483647.0);
    time_->setTime(static_cast<int>(seconds));
}

void TopUI::showClock(bool visible) {
    if (time_ && !destroyed_) time_->setVisible(visible);
}

void TopUI::updateRegularSword(int num, const std::string&) {
    // The fixed icon name lets later updates skip the icon rebuild and change just the number.
    if (sword_ && !destroyed_) sword_->updateRegular(num, REGULAR_SWORD_ICON);
}

void TopUI::updateTimedSword(double left, double from, const std::string& type) {
    if (sword_ && !destroyed_) sword_->updateTimed(left, from, type);
}

void TopUI::showFUEStep(const engine::FueStepData& data) {
    if (hint_ && !destroyed_) hint_->show(data);
}

void TopUI::lock(bool state) {
    locked_ = state;
    if (pauseButton_) pauseButton_->setVisible(!state);
}

void TopUI::setPause(bool paused) {
    if (hint_) hint_->setPause(paused);
}

void TopUI::onPausePressed() {
    // Hiding the button is not the only barrier: a press that still arrives while locked sends no
    // event.
    if (destroyed_ || locked_) return;
    dispatchEventWith(TopUIEvent::PRESS_PAUSE);
}

void TopUI::destroy() {
    if (destroyed_) return;
    // Set before the parts are taken down, so a nested call returns at once; the destructor's call
    // does nothing after an explicit one.
    destroyed_ = true;
    // The hint goes first because it draws into this container.
    if (hint_) {
        hint_->destroy();
        hint_.reset();
    }
    auto drop = [](auto& part) {
        if (!part) return;
        part->destroy();
        part->removeFromParent(true);
        part.reset();
    };
    drop(gems_);
    drop(time_);
    drop(sword_);
    drop(pauseButton_);
}

}  // namespace quorvale

/*
 * Turns touches on a skinned sprite into a pressed look and a "triggered" event. The up skin
 * brings the button to life: setting it creates the gesture controller, whose tap and scroll
 * events reach onTap(), onScrollOut() and onScrollIn(), and these change the look through
 * changeState(). A second touch listener on the button itself covers lifts that complete no tap.
 * The enabled flag and the down skin may be set before or after the up skin.
 */
#include "toolkit/buttons/Button.hpp"

#include <algorithm>
#include <pugixml.hpp>

#include "platform/Runtime.hpp"
#include "platform/Tween.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/display/TouchPhase.hpp"
#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/GesturesConfig.hpp"
#include "toolkit/touch/TapGestureDetector.hpp"

namespace quorvale {

using platform::Event;
using platform::TouchEvent;
using platform::TouchPhase;

namespace {
constexpr double kSlopeShare = 0.6;
// Marks the button's own touch listener, so that destroy() can remove it by this tag.
constexpr int kLiftTag = 1;
}  // namespace

Button::~Button() {
    if (gesture_) gesture_->removeAllListeners(this);
}

void Button::setDefaultSkin(std::shared_ptr<platform::DisplayObject> skin) {
    if (!skin || upSkin_ || destroyed_) return;
    upSkin_ = std::move(skin);
    if (downSkin_) downSkin_->setVisible(false);
    addChild(upSkin_);

    // Measured after the skin is added, since the size comes from the children. A 120 x 51 up skin
    // alone gives 51 * 0.6 = 30.6, cut to 30.
    const int slope = static_cast<int>(std::min(width(), height()) * kSlopeShare);
    gesture_ = std::make_unique<GestureController>();
    gesture_->deserialize(GesturesConfig::fromAssets());
    gesture_->addDetector(std::make_shared<TapGestureDetector>(slope));
    // shared_from_this() needs the button to be owned by a shared_ptr already, so a skin cannot be
    // set in a constructor.
    gesture_->initialize(std::static_pointer_cast<platform::DisplayObject>(shared_from_this()));
    // After the controller's own touch listener, so a tap has been handled when this one runs.
    addEventListener(
        TouchEvent::TOUCH, this, [this](Event& e) { onOwnTouch(e); }, kLiftTag);
    // Catches up with a setEnabled() that came before there was a controller to attach handlers
    // to.
    applyEnabled(enabled_);
}

void Button::setDownSkin(std::shared_ptr<platform::DisplayObject> skin) {
    if (!skin) return;
    if (downSkin_) removeChild(downSkin_.get());
    downSkin_ = std::move(skin);
    addChildAt(downSkin_, 0);
    applyEnabled(enabled_);
    if (upSkin_) downSkin_->setVisible(stateOver_);
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    applyEnabled(enabled);
}

void Button::applyEnabled(bool) {
    if (!gesture_) return;
    if (enabled_) {
        // Both setEnabled() and setDownSkin() lead here, so without this flag the handlers would
        // be registered repeatedly.
        if (handlersOn_) return;
        handlersOn_ = true;
        gesture_->addEventListener(GestureControllerEvent::TAP, this, [this](Event& e) {
            if (const auto* d = e.dataAs<TapGestureEventData>()) onTap(*d);
        });
        gesture_->addEventListener(GestureControllerEvent::SCROLL_OUT, this, [this](Event& e) {
            if (const auto* d = e.dataAs<TapGestureEventData>()) onScrollOut(*d);
        });
        gesture_->addEventListener(GestureControllerEvent::SCROLL_IN, this, [this](Event& e) {
            if (const auto* d = e.dataAs<TapGestureEventData>()) onScrollIn(*d);
        });
    } else {
        handlersOn_ = false;
        gesture_->removeAllListeners(this);
    }
}

void Button::onTap(const TapGestureEventData& data) {
    if (data.phase == TouchPhase::BEGAN) {
        changeState(true);
    } else if (data.phase == TouchPhase::ENDED) {
        // The look is released first, so listeners find the button at rest and nothing is left to
        // do here if one of them destroys it.
        changeState(false);
        sendTriggered();
    }
}

void Button::onScrollOut(const TapGestureEventData&) { changeState(false); }

void Button::onScrollIn(const TapGestureEventData&) { changeState(true); }

void Button::sendTriggered() { dispatchEventWith(TRIGGERED); }

void Button::onOwnTouch(Event& event) {
    // A finger lifted outside the slope completes no tap; without this the button would keep the
    // pressed look that its last move back onto it gave it.
    if (!enabled_ || !gesture_ || gesture_->locked()) return;
    const TouchEvent* te = TouchEvent::from(event);
    if (te == nullptr) return;
    // While a finger goes down or moves, the gesture handlers decide the look; only an event that
    // brings nothing but a lift goes on.
    if (te->getTouch(this, TouchPhase::BEGAN) != nullptr || te->getTouch(this, TouchPhase::MOVED) != nullptr) return;
    if (te->getTouch(this, TouchPhase::ENDED) == nullptr) return;
    // After a completed tap the look is already at rest and changeState() returns at once.
    changeState(restingState());
}

void Button::changeState(bool over) {
    if (over == stateOver_) return;
    // Stored even without an up skin, because setDownSkin() reads it to choose which skin shows.
    stateOver_ = over;
    if (!upSkin_) return;
    if (downSkin_) {
        upSkin_->setVisible(!over);
        downSkin_->setVisible(over);
        return;
    }
    // The offset keeps the shrunken skin centred: at 100 x 40 it is scaled to 0.9 and moved by (5,
    // 2).
    double scale = over ? 1.0 - SCALE_OVER : 1.0;
    double x = over ? upSkin_->width() * SCALE_OVER * 0.5 : 0.0;
    double y = over ? upSkin_->height() * SCALE_OVER * 0.5 : 0.0;
    platform::Runtime* runtime = platform::Runtime::current();
    // Without a runtime there is no juggler to animate with, so the end state is set directly.
    if (runtime == nullptr) {
        upSkin_->setScale(scale);
        upSkin_->setPosition(x, y);
        return;
    }
    // A quick press and release would otherwise leave two tweens pulling the same skin towards
    // different sizes.
    runtime->juggler().removeTweens(upSkin_);
    auto tween = runtime->juggler().tween(upSkin_, SPEED_OVER);
    tween->scaleTo(scale);
    tween->moveTo(x, y);
}

// Can be called repeatedly, as dispose() calls it too. Tweens are removed while upSkin_ is still
// known; otherwise the juggler could go on moving a skin that its creator still holds.
void Button::destroy() {
    destroyed_ = true;
    removeEventListener(TouchEvent::TOUCH, this, kLiftTag);
    if (gesture_) {
        gesture_->removeAllListeners(this);
        gesture_->destroy();
        gesture_.reset();
    }
    handlersOn_ = false;
    if (platform::Runtime* runtime = platform::Runtime::current(); runtime != nullptr && upSkin_) {
        runtime->juggler().removeTweens(upSkin_);
    }
    if (upSkin_) removeChild(upSkin_.get());
    if (downSkin_) removeChild(downSkin_.get());
    upSkin_.reset();
    downSkin_.reset();
}

void Button::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale

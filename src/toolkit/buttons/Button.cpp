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
constexpr int kLiftTag = 1;
}  // namespace

Button::~Button() {
    if (_gesture) _gesture->removeAllListeners(this);
}

void Button::setDefaultSkin(std::shared_ptr<platform::DisplayObject> skin) {
    if (!skin || _upSkin || destroyed_) return;
    _upSkin = std::move(skin);
    if (_downSkin) _downSkin->setVisible(false);
    addChild(_upSkin);

    const int slope = static_cast<int>(std::min(width(), height()) * kSlopeShare);
    _gesture = std::make_unique<GestureController>();
    _gesture->deserialize(GesturesConfig::fromAssets());
    _gesture->addDetector(std::make_shared<TapGestureDetector>(slope));
    _gesture->initialize(std::static_pointer_cast<platform::DisplayObject>(shared_from_this()));
    // After the controller's own touch listener, so a tap has been handled when this one runs.
    addEventListener(
        TouchEvent::TOUCH, this, [this](Event& e) { onOwnTouch(e); }, kLiftTag);
    applyEnabled(_enabled);
}

void Button::setDownSkin(std::shared_ptr<platform::DisplayObject> skin) {
    if (!skin) return;
    if (_downSkin) removeChild(_downSkin.get());
    _downSkin = std::move(skin);
    addChildAt(_downSkin, 0);
    applyEnabled(_enabled);
    if (_upSkin) _downSkin->setVisible(_stateOver);
}

void Button::setEnabled(bool enabled) {
    _enabled = enabled;
    applyEnabled(enabled);
}

void Button::applyEnabled(bool) {
    if (!_gesture) return;
    if (_enabled) {
        if (handlersOn_) return;
        handlersOn_ = true;
        _gesture->addEventListener(GestureControllerEvent::TAP, this, [this](Event& e) {
            if (const auto* d = e.dataAs<TapGestureEventData>()) onTap(*d);
        });
        _gesture->addEventListener(GestureControllerEvent::SCROLL_OUT, this, [this](Event& e) {
            if (const auto* d = e.dataAs<TapGestureEventData>()) onScrollOut(*d);
        });
        _gesture->addEventListener(GestureControllerEvent::SCROLL_IN, this, [this](Event& e) {
            if (const auto* d = e.dataAs<TapGestureEventData>()) onScrollIn(*d);
        });
    } else {
        handlersOn_ = false;
        _gesture->removeAllListeners(this);
    }
}

void Button::onTap(const TapGestureEventData& data) {
    if (data.phase == TouchPhase::BEGAN) {
        changeState(true);
    } else if (data.phase == TouchPhase::ENDED) {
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
    if (!_enabled || !_gesture || _gesture->locked()) return;
    const TouchEvent* te = TouchEvent::from(event);
    if (te == nullptr) return;
    if (te->getTouch(this, TouchPhase::BEGAN) != nullptr || te->getTouch(this, TouchPhase::MOVED) != nullptr) return;
    if (te->getTouch(this, TouchPhase::ENDED) == nullptr) return;
    changeState(restingState());
}

void Button::changeState(bool over) {
    if (over == _stateOver) return;
    _stateOver = over;
    if (!_upSkin) return;
    if (_downSkin) {
        _upSkin->setVisible(!over);
        _downSkin->setVisible(over);
        return;
    }
    double scale = over ? 1.0 - SCALE_OVER : 1.0;
    double x = over ? _upSkin->width() * SCALE_OVER * 0.5 : 0.0;
    double y = over ? _upSkin->height() * SCALE_OVER * 0.5 : 0.0;
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr) {
        _upSkin->setScale(scale);
        _upSkin->setPosition(x, y);
        return;
    }
    runtime->juggler().removeTweens(_upSkin);
    auto tween = runtime->juggler().tween(_upSkin, SPEED_OVER);
    tween->scaleTo(scale);
    tween->moveTo(x, y);
}

void Button::destroy() {
    destroyed_ = true;
    removeEventListener(TouchEvent::TOUCH, this, kLiftTag);
    if (_gesture) {
        _gesture->removeAllListeners(this);
        _gesture->destroy();
        _gesture.reset();
    }
    handlersOn_ = false;
    if (platform::Runtime* runtime = platform::Runtime::current(); runtime != nullptr && _upSkin) {
        runtime->juggler().removeTweens(_upSkin);
    }
    if (_upSkin) removeChild(_upSkin.get());
    if (_downSkin) removeChild(_downSkin.get());
    _upSkin.reset();
    _downSkin.reset();
}

void Button::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale

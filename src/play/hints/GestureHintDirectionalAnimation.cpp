/*
 * Shows a directional gesture as an arrow image and a finger image that a tween moves along a
 * stroke. The images are made first, then their pivots are set, and layout() places them and
 * prepares the tween. Nothing moves until start() hands that tween to the current runtime's
 * juggler, so layout() has to come before it. Pausing acts on the tween alone, and both
 * destruction paths stop it.
 */
#include "play/hints/GestureHintDirectionalAnimation.hpp"

#include <cmath>
#include <numbers>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/Image.hpp"

namespace quorvale {

// Covers a hint released without destroy(), whose tween would otherwise not be stopped here.
GestureHintDirectionalAnimation::~GestureHintDirectionalAnimation() { stopTween(); }

void GestureHintDirectionalAnimation::create() {
    setTouchable(false);
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    arrowContainer_ = std::make_shared<platform::Sprite>();
    addChild(arrowContainer_);
    // A missing manager or texture only logs a warning; that image stays null, which the later
    // methods check for.
    auto texture = [assets](const std::string& name) -> std::shared_ptr<platform::Texture> {
        auto t = assets != nullptr ? assets->getTexture(name) : nullptr;
        if (!t) Trace::warning("gesture hint: no texture " + name);
        return t;
    };
    if (auto t = texture(arrowTexture())) {
        arrow_ = std::make_shared<platform::Image>(t);
        arrowContainer_->addChild(arrow_);
    }
    if (auto t = texture(FINGER)) {
        finger_ = std::make_shared<platform::Image>(t);
        addChild(finger_);
    }
}

void GestureHintDirectionalAnimation::align() {
    // The cast drops any half pixel: a texture 75 wide gives a pivot of 37.
    hw_ = arrow_ ? static_cast<int>(arrow_->texture()->width() / 2) : 0;
    hh_ = arrow_ ? static_cast<int>(arrow_->texture()->height() / 2) : 0;
    if (arrow_) arrow_->setPivot(hw_, hh_);
    // A finger 100 wide pivots 30 from its left on the top edge, and that spot follows the
    // stroke's points.
    if (finger_) finger_->setPivot(0.3 * finger_->width(), 0);
}

void GestureHintDirectionalAnimation::layout(double degrees, double arrowY, platform::Point start, platform::Point end,
                                             double strokeSeconds, double pauseSeconds) {
    if (arrow_) {
        arrow_->setRotation(degrees * std::numbers::pi / 180);
        arrow_->setY(arrowY);
    }
    if (finger_) finger_->setPosition(start.x, start.y);
    prepareStroke(end.x, end.y, strokeSeconds, pauseSeconds);
}

void GestureHintDirectionalAnimation::prepareStroke(double x, double y, double strokeSeconds, double pauseSeconds) {
    stopTween();
    if (!finger_) return;
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime != nullptr) runtime->juggler().removeTweens(finger_);
    tween_ = std::make_shared<platform::Tween>(finger_, strokeSeconds, platform::Transitions::EASE_OUT_CUBIC);
    tween_->moveTo(x, y).setRepeatCount(0).setRepeatDelay(pauseSeconds);
    // A pause set before the tween existed is carried over to it here.
    if (paused_) tween_->pause();
}

void GestureHintDirectionalAnimation::start() {
    // Leaving early without a tween or runtime keeps started_ false, so a later call can still
    // start the stroke.
    if (destroyed() || started_ || !tween_) return;
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr) return;
    started_ = true;
    runtime->juggler().add(tween_);
}

void GestureHintDirectionalAnimation::setPause(bool paused) {
    paused_ = paused;
    if (!tween_) return;
    if (paused) {
        tween_->pause();
    } else {
        tween_->resume();
    }
}

void GestureHintDirectionalAnimation::stopTween() {
    if (tween_) {
        tween_->stop();
        tween_.reset();
    }
}

void GestureHintDirectionalAnimation::destroy() {
    if (destroyed()) return;
    stopTween();
    if (finger_) {
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().removeTweens(finger_);
    }
    // Only this object's references go here; the base call then removes the children and sets the
    // destroyed flag, so it comes last.
    finger_.reset();
    arrow_.reset();
    arrowContainer_.reset();
    GestureHintAnimation::destroy();
}

}  // namespace quorvale

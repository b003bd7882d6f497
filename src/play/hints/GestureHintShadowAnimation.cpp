/*
 * Keeps the tapping movie over a spot in an engine layer. startWithParams() stores the layer, the
 * spot and a first point, then registers follow() for each frame. The movie may arrive before or
 * after that, so onMovieAdded() applies the stored point too. The layer is held weakly, and
 * following ends with destroy() or the destructor.
 */
#include "play/hints/GestureHintShadowAnimation.hpp"

#include <cmath>

#include "app/core/CommonConstants.hpp"
#include "engine/engine/EngineEventPositions.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {

GestureHintShadowAnimation::~GestureHintShadowAnimation() {
    if (following_) {
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->removeAllListeners(this);
    }
}

void GestureHintShadowAnimation::startWithParams(const engine::FueStepData& data) {
    if (destroyed()) return;
    target_ = data.container;
    position_ = data.position.value_or(engine::Vec2{});
    point_ = data.point;
    if (movie_) movie_->setPosition(point_.x, point_.y);
    // Listens once: a later step only changes the stored target and spot that follow() reads.
    if (following_ || !data.container || !data.position) return;
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr) return;
    following_ = true;
    runtime->addEventListener(platform::Runtime::ENTER_FRAME, this, [this](platform::Event&) { follow(); });
}

void GestureHintShadowAnimation::onMovieAdded() {
    // (-1, -1) means no point was given, so the movie is left where it is.
    if (point_.x != -1 || point_.y != -1) movie_->setPosition(point_.x, point_.y);
}

void GestureHintShadowAnimation::follow() {
    auto target = target_.lock();
    if (!movie_ || !target) return;
    const double screenScale = CommonConstants::SCREEN_SCALE_FACTOR;
    // Undoes the scale GestureHintUI gives the hint: at scale 2, a global x of 300 becomes 150. An
    // unusable scale counts as 1.
    const double divisor = std::isfinite(screenScale) && screenScale > 0 ? screenScale : 1.0;
    const auto global = target->localToGlobal({position_.x, position_.y});
    movie_->setPosition(global.x / divisor, global.y / divisor);
}

void GestureHintShadowAnimation::destroy() {
    if (destroyed()) return;
    if (following_) {
        following_ = false;
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->removeAllListeners(this);
    }
    target_.reset();
    GestureHintTapAnimation::destroy();
}

}  // namespace quorvale

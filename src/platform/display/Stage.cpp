/*
 * Keeps the stage size and the window size, converts between their coordinates, and passes SDL
 * events to the touch handling. viewPortIn decides where the stage lies in a target, and
 * windowToStage inverts that result for the window. In NoScale mode the stage size follows the
 * window; otherwise a resize leaves it alone and the stage is scaled to fit.
 */
#include "platform/display/Stage.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.hpp"
#include "platform/display/DisplayEvent.hpp"

namespace quorvale::platform {

Stage::Stage(double width, double height, std::uint32_t color)
    : stageWidth_(std::max(1.0, width)),
      stageHeight_(std::max(1.0, height)),
      color_(color & 0xFFFFFF),
      windowWidth_(static_cast<int>(std::lround(stageWidth_))),
      windowHeight_(static_cast<int>(std::lround(stageHeight_))),
      touches_(*this) {}

Stage::~Stage() { disconnectInput(); }

void Stage::setStageSize(double width, double height) {
    // At least 1 on both sides, because viewPortIn divides by them.
    stageWidth_ = std::max(1.0, width);
    stageHeight_ = std::max(1.0, height);
}

void Stage::setScaleMode(StageScaleMode mode) {
    scaleMode_ = mode;
    if (mode == StageScaleMode::NoScale) setStageSize(windowWidth_, windowHeight_);
}

void Stage::windowResized(int width, int height) {
    if (width <= 0 || height <= 0) return;
    windowWidth_ = width;
    windowHeight_ = height;
    if (scaleMode_ == StageScaleMode::NoScale) setStageSize(width, height);
    // Holds a shared owner, if there is one, so a listener that drops the last outside reference
    // cannot destroy the stage during the dispatch.
    auto keep = weak_from_this().lock();
    dispatchEventWith(DisplayEvent::RESIZE, false, ResizeData{width, height});
}

Rectangle Stage::viewPortIn(double targetWidth, double targetHeight) const {
    if (scaleMode_ == StageScaleMode::NoScale) {
        // 1:1 in window points; a high-density target has more pixels per point.
        double ratio = windowWidth_ > 0 ? targetWidth / windowWidth_ : 1.0;
        return Rectangle(0, 0, stageWidth_ * ratio, stageHeight_ * ratio);
    }
    // The smaller ratio keeps the whole stage visible: an 800×600 stage in a 1920×1200 target gets
    // s = 2, so 1600×1200 placed at x = 160, y = 0.
    double s = std::min(targetWidth / stageWidth_, targetHeight / stageHeight_);
    double w = stageWidth_ * s, h = stageHeight_ * s;
    return Rectangle((targetWidth - w) / 2.0, (targetHeight - h) / 2.0, w, h);
}

Point Stage::windowToStage(double windowX, double windowY) const {
    Rectangle vp = viewPortIn(windowWidth_, windowHeight_);
    if (vp.width <= 0.0 || vp.height <= 0.0) return Point(windowX, windowY);
    return Point((windowX - vp.x) * stageWidth_ / vp.width, (windowY - vp.y) * stageHeight_ / vp.height);
}

void Stage::connectInput(Runtime& runtime) {
    disconnectInput();
    runtime_ = &runtime;
    runtime.addInputHandler(this, [this](const SDL_Event& e) { touches_.handleSdlEvent(e); });
}

void Stage::disconnectInput() {
    // A runtime that is already gone has dropped its handlers with it.
    if (runtime_ != nullptr && Runtime::current() == runtime_) runtime_->removeInputHandler(this);
    runtime_ = nullptr;
}

DisplayObject* Stage::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (localPoint.x < 0 || localPoint.y < 0 || localPoint.x >= stageWidth_ || localPoint.y >= stageHeight_) {
        return nullptr;
    }
    DisplayObject* hit = hitTestChildren(localPoint);
    // An empty spot inside the stage hits the stage itself; points on the right and bottom edges
    // were already turned away.
    return hit != nullptr ? hit : this;
}

}  // namespace quorvale::platform

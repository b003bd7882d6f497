/*
 * Turns each first-use step into at most one hint animation in the HUD container. show() removes
 * the old hint, maps the step id to a kind, builds the matching animation, scales and places it,
 * passes on a pause and starts it. removeCurrent() is the teardown shared by show() and destroy().
 * The container is held weakly, so once it is gone a step only removes the old hint.
 */
#include "play/hints/GestureHintUI.hpp"

#include "app/api/IAnalyticsManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "engine/engine/EngineEventPositions.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "play/hints/GestureHintDownSwipeAnimation.hpp"
#include "play/hints/GestureHintLeftSwipeAnimation.hpp"
#include "play/hints/GestureHintRightSwipeAnimation.hpp"
#include "play/hints/GestureHintShadowAnimation.hpp"
#include "play/hints/GestureHintTapAnimation.hpp"
#include "play/hints/GestureHintType.hpp"
#include "play/hints/GestureHintUpSwipeAnimation.hpp"
#include "play/hints/GestureHintWallClimbSwipeAnimation.hpp"
#include "play/hints/GestureHintWallJumpSwipeAnimation.hpp"

#include <cmath>

namespace quorvale {

namespace {

// make() also runs create(), so the hint is already built when show() reads its size. CLOSE has no
// animation and gives nullptr.
std::shared_ptr<GestureHintAnimation> makeAnimation(const std::string& kind) {
    if (kind == GestureHintType::RIGHT) return GestureHintAnimation::make<GestureHintRightSwipeAnimation>();
    if (kind == GestureHintType::LEFT) return GestureHintAnimation::make<GestureHintLeftSwipeAnimation>();
    if (kind == GestureHintType::DOWN) return GestureHintAnimation::make<GestureHintDownSwipeAnimation>();
    if (kind == GestureHintType::UP) return GestureHintAnimation::make<GestureHintUpSwipeAnimation>();
    if (kind == GestureHintType::WALL_JUMP) return GestureHintAnimation::make<GestureHintWallJumpSwipeAnimation>();
    if (kind == GestureHintType::WALL_CLIMB) return GestureHintAnimation::make<GestureHintWallClimbSwipeAnimation>();
    if (kind == GestureHintType::TAP) return GestureHintAnimation::make<GestureHintTapAnimation>();
    if (kind == GestureHintType::SHADOW) return GestureHintAnimation::make<GestureHintShadowAnimation>();
    return nullptr;
}

// The y position lies the hint's own height above the stage's bottom: a hint 100 high on a stage
// 640 high gets y 540.
void placeAtBottomCentre(GestureHintAnimation& animation) {
    animation.setPosition(CommonConstants::STAGE_WIDTH / 2, CommonConstants::STAGE_HEIGHT - animation.height());
}

double screenScale() {
    // A zero, negative or non-finite factor counts as 1, so it cannot make the hint vanish or
    // flip.
    const double s = CommonConstants::SCREEN_SCALE_FACTOR;
    return std::isfinite(s) && s > 0 ? s : 1.0;
}

}  // namespace

GestureHintUI::GestureHintUI(std::weak_ptr<platform::DisplayObjectContainer> container)
    : container_(std::move(container)) {}

GestureHintUI::~GestureHintUI() { destroy(); }

void GestureHintUI::show(const engine::FueStepData& data) {
    if (destroyed_) return;
    // Must come before kind_ changes, because removeCurrent() checks it to see whether a wall-jump
    // hint is going.
    removeCurrent(true);
    kind_ = GestureHintType::fromStepId(data.stepId);
    auto container = container_.lock();
    if (kind_ == GestureHintType::CLOSE || !container) return;
    current_ = makeAnimation(kind_);
    if (!current_) return;
    current_->setScale(screenScale());
    const double stageWidth = CommonConstants::STAGE_WIDTH;
    const double stageHeight = CommonConstants::STAGE_HEIGHT;
    const double w = current_->width();
    const double h = current_->height();
    if (kind_ == GestureHintType::TAP) {
        // A movie that arrives later would stand below the stage's bottom edge: the hint is placed
        // again by its size once it is there.
        placeAtBottomCentre(*current_);
        if (auto* tap = dynamic_cast<GestureHintTapAnimation*>(current_.get())) {
            // The raw pointer is enough: the hint itself holds this callback, and its destroy()
            // clears it.
            tap->setOnLateMovie([tap] { placeAtBottomCentre(*tap); });
        }
    } else if (kind_ == GestureHintType::LEFT || kind_ == GestureHintType::RIGHT) {
        placeAtBottomCentre(*current_);
    } else if (kind_ == GestureHintType::DOWN || kind_ == GestureHintType::UP) {
        // Half the hint's size in from the right and bottom edges: 200 wide on a stage 960 wide
        // gives x 860.
        current_->setPosition(stageWidth - w / 2, stageHeight - h / 2);
    } else if (kind_ == GestureHintType::WALL_JUMP || kind_ == GestureHintType::WALL_CLIMB) {
        current_->setPosition(stageWidth - w / 2, stageHeight - h / 4);
    }
    // The new hint missed any earlier setPause() call, so it is told before it starts.
    if (paused_) current_->setPause(true);
    if (kind_ == GestureHintType::SHADOW) {
        // A point of (-1, -1) means none was given; the hint then starts without a target to
        // follow.
        if (data.point.x != -1 || data.point.y != -1) {
            current_->startWithParams(data);
        } else {
            current_->start();
        }
        container->addChild(current_);
        return;
    }
    container->addChild(current_);
    current_->start();
}

void GestureHintUI::removeCurrent(bool report) {
    if (!current_) return;
    // Moved out first, so a nested call finds no current hint and cannot tear this one down twice.
    auto animation = std::move(current_);
    current_.reset();
    // A CLOSE step counts too: any show() that displaces a wall-jump hint reports it, while
    // destroy() does not.
    if (report && kind_ == GestureHintType::WALL_JUMP) {
        if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager())
            analytics->platform().trackFueEvent(FUEAnalyticsData{kWallJumpFueStep, WALL_JUMP_FUE_NAME, "FUE"}, true);
    }
    animation->stop();
    animation->destroy();
    animation->removeFromParent(true);
}

void GestureHintUI::setPause(bool paused) {
    paused_ = paused;
    if (current_) current_->setPause(paused);
}

void GestureHintUI::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    removeCurrent(false);
    container_.reset();
}

}  // namespace quorvale

/*
 * Shows the monk's idle clip until an update finds the entity dead, then swaps it for the
 * disappearing clip and reports removal when that completes. Both clips are made in drawContent(),
 * but the second stays stopped, off the container and off the clock until it is needed.
 */
#include "view/MonkViewObject.hpp"

#include "engine/entities/WorldEntity.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale::view {

void MonkViewObject::drawContent() {
    const double asf = context_.assetScale();
    container_ = newContainer(false, true);
    idle_ = context_.clip("monkIdle", 24);
    if (idle_) {
        idle_->setPosition(-3 * asf, -4 * asf);
        container_->addChild(idle_);
        putOnClock(idle_);
    }
    disappear_ = context_.clip("monkDisappear", 24);
    if (disappear_) {
        disappear_->setPosition(-9 * asf, -14 * asf);
        // Without looping the clip can reach its end, which is what triggers the removal report.
        disappear_->setLoop(false);
        disappear_->stop();
    }
    showContainer(container_);
    DynamicViewObject::drawContent();
}

void MonkViewObject::updateView() {
    DynamicViewObject::updateView();
    // The flag lets the swap run once, although later updates may still find the entity dead.
    if (model_ == nullptr || !model_->dead() || disappearing_) return;
    disappearing_ = true;
    releaseClip(idle_);
    if (!disappear_) {
        reportRemoval();
        return;
    }
    container_->addChild(disappear_);
    disappear_->addEventListener(platform::DisplayEvent::COMPLETE, this, [this](platform::Event&) {
        disappear_->removeEventListener(platform::DisplayEvent::COMPLETE, this);
        reportRemoval();
    });
    disappear_->play();
    putOnClock(disappear_);
}

void MonkViewObject::destroy() {
    releaseClip(idle_);
    releaseClip(disappear_);
    container_.reset();
    DynamicViewObject::destroy();
}

std::vector<std::shared_ptr<platform::IAnimatable>> MonkViewObject::pausable() const { return {idle_, disappear_}; }

}  // namespace quorvale::view

/*
 * Plays a decoration's clip in one of two ways, chosen by its texture name: continuous looping, or
 * single plays started by a timer. The timer first waits a random delay and then repeats at a
 * fixed interval, calling replay() each time. destroy() cancels it before releasing the clip.
 */
#include "view/DecorAnimationViewObject.hpp"

#include "engine/entities/WorldEntity.hpp"
#include "platform/Juggler.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale::view {

void DecorAnimationViewObject::drawContent() {
    container_ = newContainer(true, false);
    const std::string& id = model_->textureName();
    clip_ = context_.clip(id, 12);
    if (clip_) {
        container_->addChild(clip_);
        // The match works anywhere in the name, so "campfire_01" loops too.
        if (id.find("fire") != std::string::npos) {
            clip_->setLoop(true);
            // A random first frame keeps neighbouring copies from running in step.
            clip_->setCurrentFrame(context_.randomIndex(clip_->numFrames()));
            clip_->play();
        } else {
            clip_->setLoop(false);
            clip_->stop();
            if (context_.clock != nullptr) {
                const double delay = kFirstDelayMin + context_.random01() * kFirstDelaySpread;
                timer_ = context_.clock->delayCall(
                    [this] {
                        // The repeating timer takes the place of the elapsed delay in timer_, so
                        // cancelTimer() reaches whichever one is pending.
                        timer_ = context_.clock->repeatCall([this] { replay(); }, kRepeatSeconds);
                        replay();
                    },
                    delay);
            }
        }
        putOnClock(clip_);
    }
    showContainer(container_);
    DynamicViewObject::drawContent();
}

void DecorAnimationViewObject::replay() {
    if (!clip_) return;
    clip_->stop();
    clip_->play();
}

void DecorAnimationViewObject::cancelTimer() {
    if (timer_) timer_->cancel();
    timer_.reset();
}

void DecorAnimationViewObject::destroy() {
    // The timer callbacks capture a raw pointer to this view, so none may stay pending after it is
    // gone.
    cancelTimer();
    releaseClip(clip_);
    container_.reset();
    DynamicViewObject::destroy();
}

std::vector<std::shared_ptr<platform::IAnimatable>> DecorAnimationViewObject::pausable() const { return {clip_}; }

}  // namespace quorvale::view

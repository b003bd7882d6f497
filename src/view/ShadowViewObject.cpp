/*
 * Draws a shadow and switches its overlay and two particle systems from two signals: the entity's
 * event telling whether the ninja is in this shadow, and a flag from outside telling whether he is
 * in one at all. The flag gates both particle starts in onInShadow(), so it should be set before
 * the event arrives.
 */
#include "view/ShadowViewObject.hpp"

#include <cmath>

#include "engine/core/EventData.hpp"
#include "engine/entities/WorldEntity.hpp"
#include "engine/vevad/VevadEvent.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale::view {

void ShadowViewObject::drawContent() {
    const double asf = context_.assetScale();
    std::shared_ptr<platform::DisplayObjectContainer> sublayer;
    if (drawContainer_) {
        sublayer = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(
            drawContainer_->getChildByName(ViewConstants::SUB_LAYER_DYNAMIC_PARTICLES_SHADOW));
    }
    container_ = newContainer(true, false);
    enter_ = context_.particleSystem("particleShadowEnter", "textureShadowEnter");
    exit_ = context_.particleSystem("particleShadowExit", "textureShadowExit");
    background_ = context_.clip("shadowBG", 24);
    if (background_) {
        background_->setPosition(-48 * asf, -10 * asf);
        // Scales the random number to a frame index: 0.75 with 10 frames gives 7.5, cut to 7.
        background_->setCurrentFrame(static_cast<int>(std::floor(context_.random01() * background_->numFrames())));
        container_->addChild(background_);
        putOnClock(background_);
    }
    overlay_ = context_.clip("shadowUp", 24);
    if (overlay_) {
        overlay_->setPosition(-48 * asf, -10 * asf);
        // Makes room for the overlay now, so adding it later need not grow the child list.
        container_->reserveChildren(static_cast<std::size_t>(container_->numChildren()) + 1);  // shown in a shadow
    }
    showContainer(container_);
    // The particles are not children of the container, so its mirroring doesn't reach them and the
    // offset is flipped by hand. At asset scale 2 a container at x 100 puts the emitters at 116,
    // or at 84 when mirrored.
    const double x = container_->x() + (container_->scaleX() < 0 ? -8 : 8) * asf;
    const double y = container_->y() + 35 * asf;
    for (const auto* system : {&enter_, &exit_}) {
        if (!*system) continue;
        if (sublayer) sublayer->addChild(*system);
        putOnClock(*system);
        (*system)->setEmitterPosition(x, y);
    }
    model_->addEventListener(engine::VevadEvent::ANIM_IN_SHADOW, this, [this](platform::Event& e) {
        if (const auto* flag = e.dataAs<engine::FlagData>()) onInShadow(flag->state);
    });
    StaticAnimatedViewObject::drawContent();
}

void ShadowViewObject::startIfSomewhere(const std::shared_ptr<platform::ParticleSystem>& system) const {
    if (system && inShadowsSomewhere_) system->start(platform::ParticleSystem::kEndless);
}

// Entering swaps exit particles for enter particles, and leaving does the reverse. The overlay is
// on the clock only while shown, so its frames stand still in between.
void ShadowViewObject::onInShadow(bool state) {
    if (state) {
        if (overlay_) {
            container_->addChild(overlay_);
            putOnClock(overlay_);
        }
        startIfSomewhere(enter_);
        if (exit_) exit_->stop();
        return;
    }
    if (overlay_) {
        overlay_->removeFromParent();
        takeOffClock(overlay_.get());
    }
    if (enter_) enter_->stop();
    startIfSomewhere(exit_);
}

// Touches the exit particles alone; the enter particles wait for the event. If true came after the
// event, exit particles would start on the very shadow he hides in.
void ShadowViewObject::setVevadInShadowsSomewhere(bool state) {
    inShadowsSomewhere_ = state;
    if (!exit_) return;
    if (state) {
        exit_->start(platform::ParticleSystem::kEndless);
    } else {
        exit_->stop();
    }
}

std::vector<std::shared_ptr<platform::IAnimatable>> ShadowViewObject::pausable() const {
    return {enter_, exit_, background_, overlay_};
}

void ShadowViewObject::destroy() {
    releaseClip(background_);
    releaseClip(overlay_);
    // The listener holds a bare pointer to this view, so it must be gone before the view is.
    if (model_ != nullptr) model_->removeAllListeners(this);
    releaseParticles(enter_);
    releaseParticles(exit_);
    container_.reset();
    StaticAnimatedViewObject::destroy();
}

}  // namespace quorvale::view

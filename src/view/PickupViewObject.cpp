/*
 * Draws a pick-up from the settings its subclass passes as a Look, and reports the removal with
 * the type from that same record. The clip runs on the animation clock while updateView() watches
 * the entity for death.
 */
#include "view/PickupViewObject.hpp"

#include "engine/entities/WorldEntity.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale::view {

GemViewObject::GemViewObject(engine::IWorldEntity& model)
    : PickupViewObject(model, Look{NAME, model.textureName(), 7, 6, true}) {}

void PickupViewObject::drawContent() {
    const double asf = context_.assetScale();
    container_ = newContainer(look_.entityScales, !look_.entityScales);
    clip_ = context_.clip(look_.prefix, 12);
    if (clip_) {
        // At asset scale 2 the gem's offset of 7, 6 becomes 14, 12.
        clip_->setPosition(look_.clipX * asf, look_.clipY * asf);
        clip_->setLoop(true);
        clip_->setCurrentFrame(context_.randomIndex(clip_->numFrames()));
        clip_->play();
        container_->addChild(clip_);
        putOnClock(clip_);
    }
    showContainer(container_);
    DynamicViewObject::drawContent();
}

void PickupViewObject::updateView() {
    DynamicViewObject::updateView();
    // The flag keeps later updates of a dead entity from reporting it again.
    if (model_ != nullptr && model_->dead() && !reported_) {
        reported_ = true;
        reportRemoval(look_.type);
    }
}

std::vector<std::shared_ptr<platform::IAnimatable>> PickupViewObject::pausable() const { return {clip_}; }

void PickupViewObject::destroy() {
    releaseClip(clip_);
    container_.reset();
    DynamicViewObject::destroy();
}

}  // namespace quorvale::view

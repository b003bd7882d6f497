#include "view/PickupViewObject.hpp"

#include "engine/entities/WorldEntity.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale::view {

GemViewObject::GemViewObject(engine::IWorldEntity& model)
    : PickupViewObject(model, Look{NAME, model.textureName(), 7, 6, true}) {}

void PickupViewObject::drawContent() {
    const double asf = context_.assetScale();
    container_ = std::make_shared<platform::Sprite>();
    container_->setTouchable(false);
    container_->setPosition(model_->position().x, model_->position().y);
    if (look_.entityScales) {
        container_->setScaleX(model_->scaleX());
        container_->setScaleY(model_->scaleY());
    } else {
        container_->setRotation(model_->rotation());
    }
    clip_ = context_.clip(look_.prefix, 12);
    if (clip_) {
        clip_->setPosition(look_.clipX * asf, look_.clipY * asf);
        clip_->setLoop(true);
        clip_->setCurrentFrame(context_.randomIndex(clip_->numFrames()));
        clip_->play();
        container_->addChild(clip_);
        putOnClock(clip_);
    }
    view_ = container_;
    if (drawContainer_) drawContainer_->addChild(container_);
    DynamicViewObject::drawContent();
}

void PickupViewObject::updateView() {
    DynamicViewObject::updateView();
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

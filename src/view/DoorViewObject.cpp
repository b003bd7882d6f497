/*
 * Draws a coloured door as a still clip and lets particle bursts take its place when it opens.
 * drawContent() prepares the clip and the bursts and subscribes to the entity; after that the
 * opening comes in as an event, while the entity's death is polled in updateView(). Hiding the
 * clip and reporting the removal are thus separate steps.
 */
#include "view/DoorViewObject.hpp"

#include "engine/entities/SwitcherDoor.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "platform/display/Sprite.hpp"
#include "view/ViewColours.hpp"

namespace quorvale::view {

std::string DoorViewObject::clipPrefix(const std::string& color) {
    const std::string suffix = colourSuffix(color);
    return suffix == "Red" ? "tile_red" : suffix == "Yellow" ? "tile_yellow" : "tile_blue";
}

void DoorViewObject::drawContent() {
    auto* entity = dynamic_cast<engine::SwitcherDoor*>(model_);
    const std::string color = entity != nullptr ? entity->color : std::string();
    container_ = newContainer(true, false);
    if (context_.particles()) {
        // The suffix completes both names: "Red" asks for "particleSwitchWallRed" with
        // "textureSwitchWallRed".
        const std::string suffix = colourSuffix(color);
        if (!suffix.empty()) {
            colourBurst_ = context_.particleSystem("particleSwitchWall" + suffix, "textureSwitchWall" + suffix);
            addParticles(colourBurst_);
        }
        dustBurst_ = context_.particleSystem("particleSwitchWallDust", "textureSwitchWallDust");
        addParticles(dustBurst_);
    }
    clip_ = context_.clip(clipPrefix(color), 24);
    if (clip_) {
        clip_->stop();
        container_->addChild(clip_);
    }
    model_->addEventListener(engine::SwitcherDoor::PLAY_OPEN_DOOR_ANIMATION, this,
                             [this](platform::Event&) { onOpen(); });
    showContainer(container_);
    DynamicViewObject::drawContent();
}

void DoorViewObject::onOpen() {
    const double asf = context_.assetScale();
    for (auto* burst : {&colourBurst_, &dustBurst_}) {
        // A burst is null when particles are off or, for the colour burst, when the colour is
        // unknown.
        if (!*burst) continue;
        (*burst)->setEmitterPosition(container_->x() + 5 * asf, container_->y() + 5 * asf);
        (*burst)->start(0.2);
    }
    if (clip_) clip_->setVisible(false);
}

void DoorViewObject::updateView() {
    DynamicViewObject::updateView();
    // The entity may stay dead over several updates; reported_ lets the removal be reported once.
    if (model_ != nullptr && model_->dead() && !reported_) {
        reported_ = true;
        reportRemoval();
    }
}

std::vector<std::shared_ptr<platform::IAnimatable>> DoorViewObject::pausable() const {
    return {colourBurst_, dustBurst_};
}

void DoorViewObject::destroy() {
    // The listener captures this view, so it has to go before the view does.
    if (model_ != nullptr) model_->removeAllListeners(this);
    releaseClip(clip_);
    releaseParticles(colourBurst_);
    releaseParticles(dustBurst_);
    container_.reset();
    DynamicViewObject::destroy();
}

}  // namespace quorvale::view

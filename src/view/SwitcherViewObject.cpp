/*
 * Draws a switch as one stopped clip and answers its entity's pull event. The colour picks the
 * clip and the burst by name; either may be absent, and the later steps check for that. The clip's
 * end hides it, and destroy takes the listeners off the entity before the clip and burst go.
 */
#include "view/SwitcherViewObject.hpp"

#include "engine/entities/Switcher.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "platform/display/Sprite.hpp"
#include "view/ViewColours.hpp"

namespace quorvale::view {

// An empty suffix gives an empty name, so drawContent skips the clip instead of asking for a bare
// "switcher".
std::string SwitcherViewObject::clipPrefix(const std::string& color) {
    const std::string suffix = colourSuffix(color);
    return suffix.empty() ? std::string() : "switcher" + suffix;
}

std::string SwitcherViewObject::burstName(const std::string& color) {
    const std::string suffix = colourSuffix(color);
    return suffix.empty() ? std::string() : "PulledSwitch" + suffix;
}

void SwitcherViewObject::drawContent() {
    auto* entity = dynamic_cast<engine::Switcher*>(model_);
    const std::string color = entity != nullptr ? entity->color : std::string();
    container_ = newContainer(true, false);
    const std::string prefix = clipPrefix(color);
    if (!prefix.empty()) clip_ = context_.clip(prefix, 24);
    if (clip_) {
        // Without looping the clip runs to its end once, where the COMPLETE listener below hides
        // it.
        clip_->setLoop(false);
        clip_->stop();
        container_->addChild(clip_);
        clip_->addEventListener(platform::DisplayEvent::COMPLETE, this,
                                [this](platform::Event&) { clip_->setVisible(false); });
        putOnClock(clip_);
    }
    const std::string burst = burstName(color);
    if (context_.particles() && !burst.empty()) {
        burst_ = context_.particleSystem("particle" + burst, "texture" + burst);
        addParticles(burst_);
    }
    model_->addEventListener(engine::Switcher::PLAY_PULL_SWITCH_ANIMATION, this,
                             [this](platform::Event&) { onPull(); });
    showContainer(container_);
    DynamicViewObject::drawContent();
}

void SwitcherViewObject::onPull() {
    if (clip_) clip_->play();
    context_.playSound("pullSwitch");
    if (burst_) {
        // The emitter is placed at the pull, from the container's position then; at asset scale 2
        // the shift is 10 each way.
        const double asf = context_.assetScale();
        burst_->setEmitterPosition(container_->x() + 5 * asf, container_->y() + 5 * asf);
        burst_->start(0.2);
    }
}

std::vector<std::shared_ptr<platform::IAnimatable>> SwitcherViewObject::pausable() const { return {clip_, burst_}; }

void SwitcherViewObject::destroy() {
    if (model_ != nullptr) model_->removeAllListeners(this);
    releaseClip(clip_);
    releaseParticles(burst_);
    container_.reset();
    DynamicViewObject::destroy();
}

}  // namespace quorvale::view

/*
 * Draws the exit gate and runs its opening as a chain of steps. drawContent() makes the six clips
 * stopped, with the fires hidden; openGate() starts the first step, and the end of one clip leads
 * to the next through onChainBroken() and onInitialFireBurnt(). opening_ tells which step is due,
 * so the end of a clip counts only there. The sequence runs once.
 */
#include "view/GateViewObject.hpp"

#include "engine/entities/WorldEntity.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale::view {

// Takes x and y before asset scaling: at scale 2, (38, -5) lands at (76, -10) in the container. A
// missing clip gives null, which the later steps check for. Needs container_.
std::shared_ptr<platform::MovieClip> GateViewObject::addClip(const std::string& prefix, double x, double y, bool loop,
                                                             bool shown) {
    auto clip = context_.clip(prefix, 24);
    if (!clip) return nullptr;
    const double asf = context_.assetScale();
    clip->setPosition(x * asf, y * asf);
    clip->setLoop(loop);
    clip->stop();
    clip->setVisible(shown);
    container_->addChild(clip);
    return clip;
}

void GateViewObject::drawContent() {
    const double asf = context_.assetScale();
    container_ = std::make_shared<platform::Sprite>();
    container_->setTouchable(false);
    container_->setPosition(model_->position().x - 7 * asf, model_->position().y - 12 * asf);
    container_->setRotation(model_->rotation());
    clips_.body = addClip("gate_body", 0, 0, false, true);
    clips_.chain = addClip("gate_chain_breaking", -5, 0, false, true);
    clips_.leftInitialFire = addClip("gate_initial_fire", -6, -5, false, false);
    clips_.rightInitialFire = addClip("gate_initial_fire", 38, -5, false, false);
    clips_.leftFire = addClip("gate_fire_loop", -6, -2, true, false);
    clips_.rightFire = addClip("gate_fire_loop", 38, -2, true, false);
    // Listened to from the start: opening the gate in the middle of the level adds no listener.
    if (clips_.chain) {
        clips_.chain->addEventListener(platform::DisplayEvent::COMPLETE, this, [this](platform::Event&) {
            if (opening_ == Opening::ChainBreaking) onChainBroken();
        });
    }
    // The left fire speaks for both: they are the same clip started together, and the right one
    // has no listener.
    if (clips_.leftInitialFire) {
        clips_.leftInitialFire->addEventListener(platform::DisplayEvent::COMPLETE, this, [this](platform::Event&) {
            if (opening_ == Opening::FireStarting) onInitialFireBurnt();
        });
    }
    showContainer(container_);
    StaticAnimatedViewObject::drawContent();
}

void GateViewObject::openGate() {
    if (opened_ || destroyed()) return;
    opened_ = true;
    // On the clock already, but stopped until onChainBroken() plays it.
    putOnClock(clips_.body);
    if (!clips_.chain) {
        onChainBroken();
        return;
    }
    // Set before the chain plays, because its end is ignored in any other step.
    opening_ = Opening::ChainBreaking;
    clips_.chain->play();
    putOnClock(clips_.chain);
}

void GateViewObject::onChainBroken() {
    opening_ = Opening::FireStarting;
    if (clips_.chain) clips_.chain->setVisible(false);
    for (auto& fire : {clips_.leftInitialFire, clips_.rightInitialFire}) {
        if (!fire) continue;
        fire->setVisible(true);
        fire->stop();
        fire->play();
        putOnClock(fire);
    }
    if (clips_.body) clips_.body->play();
    // Without the left fire no end would be heard, and the looping fires would never start.
    if (!clips_.leftInitialFire) onInitialFireBurnt();
}

void GateViewObject::onInitialFireBurnt() {
    opening_ = Opening::Burning;
    for (auto& fire : {clips_.leftInitialFire, clips_.rightInitialFire}) {
        if (fire) fire->setVisible(false);
    }
    // These loop, so no further step waits for their end.
    for (auto& fire : {clips_.leftFire, clips_.rightFire}) {
        if (!fire) continue;
        fire->setVisible(true);
        fire->play();
        putOnClock(fire);
    }
}

std::vector<std::shared_ptr<platform::IAnimatable>> GateViewObject::pausable() const {
    return {clips_.body,     clips_.chain,    clips_.leftInitialFire, clips_.rightInitialFire,
            clips_.leftFire, clips_.rightFire};
}

void GateViewObject::destroy() {
    // Pointers to the members, so that releaseClip() works on each member itself and not on a
    // copy.
    for (auto* clip : {&clips_.body, &clips_.chain, &clips_.leftInitialFire, &clips_.rightInitialFire, &clips_.leftFire,
                       &clips_.rightFire}) {
        releaseClip(*clip);
    }
    container_.reset();
    StaticAnimatedViewObject::destroy();
}

}  // namespace quorvale::view

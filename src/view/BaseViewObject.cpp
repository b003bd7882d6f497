/*
 * Carries the shared work of entity views: it keeps the layer and context, builds containers and
 * images, and tears them down again. Animations go on and off the clock through putOnClock() and
 * takeOffClock(), which share the heldOff_ list with pause() so that a paused view starts nothing.
 * Subclasses build in drawContent(), and the release helpers undo what was built before the base
 * destroy() drops the model and layers.
 */
#include "view/BaseViewObject.hpp"

#include <algorithm>
#include <cmath>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/Trace.hpp"
#include "engine/entities/WorldEntity.hpp"
#include "platform/Juggler.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale::view {

BaseViewObject::~BaseViewObject() = default;

void BaseViewObject::initialize(std::shared_ptr<platform::DisplayObjectContainer> container,
                                const ViewContext& context) {
    drawContainer_ = std::move(container);
    context_ = context;
    if (drawContainer_) {
        // Stays null when the layer has no such child or the child is not a container;
        // addParticles() then only uses the clock.
        particlesContainer_ = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(
            drawContainer_->getChildByName(ViewConstants::SUB_LAYER_DYNAMIC_PARTICLES));
    }
    // Comes last because overrides of drawContent() read the context and the draw container.
    drawContent();
}

void BaseViewObject::drawContent() {
    if (view_) recordSize(view_->width(), view_->height());
}

// Fractions are cut toward zero, so 63.9 becomes 63. NaN and infinity become 0, since converting
// them to int is undefined.
void BaseViewObject::recordSize(double width, double height) {
    viewWidth_ = std::isfinite(width) ? static_cast<int>(width) : 0;
    viewHeight_ = std::isfinite(height) ? static_cast<int>(height) : 0;
}

void BaseViewObject::pause(bool state) {
    // A repeated call with the same state changes nothing, so a second pause cannot add to the
    // held list.
    if (context_.clock == nullptr || state == paused_) return;
    paused_ = state;
    if (state) {
        for (const auto& a : pausable()) {
            // Animations not on the clock are skipped; otherwise the resume would start something
            // that was idle before the pause.
            if (a && context_.clock->contains(a.get())) {
                context_.clock->remove(a.get());
                heldOff_.push_back(a);
            }
        }
        return;
    }
    // The list is emptied before its entries go back, and paused_ is already false, so a
    // putOnClock() made from now on goes straight to the clock.
    auto back = std::move(heldOff_);
    heldOff_.clear();
    for (auto& a : back) context_.clock->add(std::move(a));
}

void BaseViewObject::putOnClock(const std::shared_ptr<platform::IAnimatable>& animatable) {
    if (!animatable || context_.clock == nullptr) return;
    if (paused_) {
        // Each animation is held once, however often it is asked for during a pause, so the resume
        // does not add it twice.
        if (std::find(heldOff_.begin(), heldOff_.end(), animatable) == heldOff_.end()) heldOff_.push_back(animatable);
        return;
    }
    if (!context_.clock->contains(animatable.get())) context_.clock->add(animatable);
}

void BaseViewObject::takeOffClock(const platform::IAnimatable* animatable) {
    if (animatable == nullptr || context_.clock == nullptr) return;
    context_.clock->remove(animatable);
    // Also forgotten here, or a resume would put an animation back on the clock after its owner
    // had released it.
    std::erase_if(heldOff_, [animatable](const auto& a) { return a.get() == animatable; });
}

bool BaseViewObject::onClock(const platform::IAnimatable* animatable) const {
    return animatable != nullptr && context_.clock != nullptr && context_.clock->contains(animatable);
}

std::shared_ptr<platform::Sprite> BaseViewObject::newContainer(bool scales, bool rotation) const {
    auto container = std::make_shared<platform::Sprite>();
    container->setTouchable(false);
    // Without a model the container keeps its default position, scale and rotation.
    if (model_ == nullptr) return container;
    container->setPosition(model_->position().x, model_->position().y);
    if (scales) {
        container->setScaleX(model_->scaleX());
        container->setScaleY(model_->scaleY());
    }
    if (rotation) container->setRotation(model_->rotation());
    return container;
}

void BaseViewObject::showContainer(const std::shared_ptr<platform::Sprite>& container) {
    view_ = container;
    if (drawContainer_) drawContainer_->addChild(container);
}

void BaseViewObject::reportRemoval(const std::string& type) {
    // The type is written on every report, so one without a type sends an empty string.
    removal_.send<DieAnimCompleteData>(*this, [&](DieAnimCompleteData& data) { data.type.assign(type); });
}

void BaseViewObject::addParticles(const std::shared_ptr<platform::ParticleSystem>& system) {
    if (!system) return;
    if (particlesContainer_) particlesContainer_->addChild(system);
    putOnClock(system);
}

void BaseViewObject::releaseParticles(std::shared_ptr<platform::ParticleSystem>& system) {
    if (!system) return;
    // Taken off the clock before disposal, so the clock does not go on advancing a disposed
    // system. The caller's own pointer is reset at the end, which makes a second release do
    // nothing.
    takeOffClock(system.get());
    system->removeFromParent(true);
    system.reset();
}

void BaseViewObject::releaseClip(std::shared_ptr<platform::MovieClip>& clip) {
    if (!clip) return;
    clip->stop();
    clip->removeEventListeners();
    takeOffClock(clip.get());
    clip->removeFromParent(true);
    clip.reset();
}

std::shared_ptr<platform::Image> BaseViewObject::namedImage(const std::string& name, const std::string& forWhat) const {
    auto texture = context_.assets != nullptr ? context_.assets->getTexture(name) : nullptr;
    // A missing asset manager ends here too, so callers have just one null case to handle.
    if (!texture) {
        Trace::warning("level view: no texture \"" + name + "\" for " + forWhat);
        return nullptr;
    }
    return std::make_shared<platform::Image>(std::move(texture));
}

void BaseViewObject::releaseImage(std::shared_ptr<platform::Image>& image) {
    if (image) image->removeFromParent(true);
    image.reset();
}

void BaseViewObject::destroy() {
    destroyed_ = true;
    // Nothing held may return to the clock through a later resume. Overrides release their own
    // clips and listeners before calling this, because model_ is null afterwards.
    heldOff_.clear();
    removeEventListeners();
    model_ = nullptr;
    view_.reset();
    drawContainer_.reset();
    particlesContainer_.reset();
    context_.assets = nullptr;
}

}  // namespace quorvale::view

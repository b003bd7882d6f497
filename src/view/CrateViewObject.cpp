/*
 * Shows a crate as a container holding sword particles and a movie that arrives separately.
 * drawContent() builds the container and listens for the open event, so initialize() must run
 * before loadFlump() delivers a movie to onMovie(). An opening that comes before the movie is
 * remembered in openAsked_ and carried out on arrival. The answered_ flag lets one answer through
 * and is also set by destroy() to shut out late ones.
 */
#include "view/CrateViewObject.hpp"

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/core/Trace.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/entities/Crate.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "platform/display/Sprite.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::view {

void CrateViewObject::drawContent() {
    auto* entity = dynamic_cast<engine::Crate*>(model_);
    // An entity that is not a crate still gets a usable key, the default sword.
    swordKey_ = entity != nullptr ? entity->swordSKU() : engine::Crate::DEFAULT_SWORD;
    const double asf = context_.assetScale();
    container_ = newContainer(true, false);
    particles_ = context_.particleSystem("particleSword", "textureSword");
    if (particles_) {
        particles_->setEmitterPosition(5 * asf, 5 * asf);
        container_->addChild(particles_);
        putOnClock(particles_);
    }
    model_->addEventListener(engine::Crate::PLAY_OPEN_ANIMATION, this, [this](platform::Event&) { onOpen(); });
    showContainer(container_);
    DynamicViewObject::drawContent();
}

void CrateViewObject::loadFlump() {
    if (answered_ || destroyed()) return;
    if (context_.flump == nullptr) {
        // Goes through the same path as a failed load, so listeners get their answer without an
        // animation service.
        onMovie(nullptr);
        return;
    }
    context_.flump->loadAnimation(ViewConstants::FLUMP_LIBRARY, swordKey_, this,
                                  [this](std::shared_ptr<flump::Movie> movie) { onMovie(std::move(movie)); });
}

void CrateViewObject::onMovie(std::shared_ptr<flump::Movie> movie) {
    if (context_.flump != nullptr) context_.flump->removeCallBack(ViewConstants::FLUMP_LIBRARY, this);
    if (answered_ || destroyed()) return;
    // Set before any event is sent, so a listener that calls loadFlump() again starts no second
    // request.
    answered_ = true;
    if (!movie) {
        Trace::warning("Flump movie is empty:: Crate " + swordKey_);
        dispatchEventWith(MOVIE_MISSING);
        return;
    }
    const double asf = context_.assetScale();
    movie_ = std::move(movie);
    movie_->stop();
    // With an asset scale of 2, a movie 60 by 80 is placed at (56, 66).
    movie_->setPosition(movie_->width() - 2 * asf, movie_->height() - 7 * asf);
    container_->addChild(movie_);
    recordSize(movie_->width(), movie_->height());
    // The remembered opening is applied before listeners hear that the movie has loaded.
    if (openAsked_) openMovie();
    dispatchEventWith(engine::VevadGameEvent::FLUMP_OBJECT_LOADED);
}

void CrateViewObject::onOpen() {
    // The particles do not wait for the movie.
    if (particles_) particles_->start(platform::ParticleSystem::kEndless);
    if (!movie_) {
        openAsked_ = true;
        return;
    }
    openMovie();
}

void CrateViewObject::openMovie() {
    movie_->loopFrom(kOpenLoopFrame);
    putOnClock(movie_);
}

void CrateViewObject::updateView() {
    DynamicViewObject::updateView();
    // Updates may continue after the entity dies, and reported_ keeps the removal report to one.
    if (model_ != nullptr && model_->dead() && !reported_) {
        reported_ = true;
        reportRemoval();
    }
}

// Either entry may be null, before the movie arrives or without particles; pause() skips those.
std::vector<std::shared_ptr<platform::IAnimatable>> CrateViewObject::pausable() const { return {movie_, particles_}; }

void CrateViewObject::destroy() {
    if (context_.flump != nullptr) context_.flump->removeCallBack(ViewConstants::FLUMP_LIBRARY, this);
    answered_ = true;
    // The open listener captures this view, so it must go while model_ is still set; the base
    // destroy() clears it.
    if (model_ != nullptr) model_->removeAllListeners(this);
    if (movie_) {
        movie_->stop();
        takeOffClock(movie_.get());
        movie_->removeFromParent(true);
        movie_.reset();
    }
    releaseParticles(particles_);
    container_.reset();
    DynamicViewObject::destroy();
}

}  // namespace quorvale::view

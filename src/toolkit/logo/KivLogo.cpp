/*
 * Runs the logo splash as a chain of callbacks: initialize() queues the folder, onReady() asks for
 * the movie, onMovie() shows and starts it, and its COMPLETE event leads to end(). Failures and
 * the load timeout also lead to end(), where ended_ lets the event out once. Deferred callbacks
 * hold the logo weakly, so they do nothing when it is gone. destroy() undoes all of it from
 * whatever stage was reached.
 */
#include "toolkit/logo/KivLogo.hpp"

#include <algorithm>

#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "platform/display/Quad.hpp"
#include "toolkit/flump/Movie.hpp"
#include "toolkit/logo/KivLogoEvent.hpp"

namespace quorvale {

KivLogo::KivLogo(Services services) : services_(std::move(services)) {}

KivLogo::~KivLogo() {
    if (!destroyed_) destroy();
}

IKivAssetManager* KivLogo::assets() const {
    return services_.assets != nullptr ? services_.assets : CommonManager::instance().assetManager();
}

IKivFlumpAnimationMaster* KivLogo::flump() const {
    return services_.flump != nullptr ? services_.flump : CommonManager::instance().flumpAnimation();
}

// The cast drops any fraction: a scale factor of 2 gives "assets/2x/logo".
std::string KivLogo::logoFolder() {
    return "assets/" + std::to_string(static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR)) + "x/logo";
}

// Works once, and not at all after destroy().
void KivLogo::initialize() {
    if (initialized_ || destroyed_) return;
    initialized_ = true;
    runtime_ = &platform::Runtime::get();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<KivLogo>(weak.lock()); };

    // Started before the services are looked up and cancelled by onMovie(), so it covers both the
    // folder and the movie. The id is zeroed when it fires so that nobody cancels a spent timer.
    watchdog_ = runtime_->callLater(kLoadTimeoutMs, [self] {
        if (auto logo = self()) {
            logo->watchdog_ = 0;
            if (!logo->logo_ && !logo->ended_ && !logo->destroyed_) {
                Trace::warning("[KivLogo] the logo did not load in time; going on without it");
                logo->end();
            }
        }
    });

    IKivAssetManager* manager = assets();
    if (manager == nullptr || flump() == nullptr) {
        Trace::warning("[KivLogo] no asset manager or animation service; going on without the logo");
        // Ending on the next frame lets initialize() return before ANIMATION_END is sent.
        endLater();
        return;
    }
    manager->enqueue(logoFolder());
    manager->loadQueue([self](double ratio) {
        // Ratios below 1 only report progress.
        if (ratio < 1.0) return;
        if (auto logo = self()) logo->onReady();
    });
}

void KivLogo::onReady() {
    if (ready_ || destroyed_) return;
    ready_ = true;
    // These listeners capture a bare this, so destroy() must remove them; registering them under
    // this is what lets removeAllListeners(this) find them.
    runtime_->addEventListener(platform::Runtime::DEACTIVATE, this, [this](platform::Event&) {
        if (soundLogo_) soundLogo_->pause();
    });
    runtime_->addEventListener(platform::Runtime::ACTIVATE, this, [this](platform::Event&) {
        if (soundLogo_) soundLogo_->resume();
    });
    // A listener may destroy the logo and drop the last reference to it; this one keeps destroyed_
    // readable after the dispatch.
    const auto keep = shared_from_this();
    dispatchEventWith(KivLogoEvent::ANIMATION_LOADED);
    if (destroyed_) return;  // tapped away at once
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    flump()->loadAnimation(LIBRARY, MOVIE, this, [weak](std::shared_ptr<flump::Movie> movie) {
        if (auto logo = std::static_pointer_cast<KivLogo>(weak.lock())) logo->onMovie(std::move(movie));
    });
}

void KivLogo::onMovie(std::shared_ptr<flump::Movie> movie) {
    // A movie arriving after destroy(), or a second one, is ignored.
    if (destroyed_ || logo_) return;
    flump()->removeCallBackByName(LIBRARY, MOVIE, this);
    if (!movie) {
        Trace::warning("[KivLogo] no logo movie; going on without it");
        endLater();
        return;
    }
    if (watchdog_ != 0) {
        runtime_->cancel(watchdog_);
        watchdog_ = 0;
    }
    const double width = CommonConstants::STAGE_WIDTH, height = CommonConstants::STAGE_HEIGHT;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;

    // Index 0 puts the background behind the movie.
    back_ = std::make_shared<platform::Quad>(width, height, 0xFFFFFF);
    addChildAt(back_, 0);

    logo_ = movie;
    addChild(movie);
    // Fits the design box, enlarged by the asset scale, into the stage without distortion. At s =
    // 2 the box is 480 by 900, so a stage of 960 by 900 gives min(2, 1) = 1.
    movie->setScale(std::min(width / (kDesignWidth * s), height / (kDesignHeight * s)));
    movie->setPosition(width / 2, height / 2);
    movie->addEventListener(flump::Movie::COMPLETE, this, [this](platform::Event&) { onMovieComplete(); });
    movie->goTo(0);
    movie->playOnce();
    runtime_->juggler().add(movie);
    if (!movie->isPlaying()) endLater();  // a movie of one frame never completes

    if (services_.sound) soundLogo_ = services_.sound();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    timer_ = runtime_->callLater(kSoundDelayMs, [weak] {
        auto logo = std::static_pointer_cast<KivLogo>(weak.lock());
        if (!logo) return;
        // Zero means no pending timer, which soundScheduled() reports and destroy() relies on.
        logo->timer_ = 0;
        if (logo->soundLogo_) logo->soundLogo_->play(1.0, SoundDefines::DEFAULT_LOOPS);
    });
}

void KivLogo::onMovieComplete() {
    if (logo_) logo_->removeEventListener(flump::Movie::COMPLETE, this);
    end();
}

void KivLogo::endLater() {
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    runtime_->nextFrame([weak] {
        auto logo = std::static_pointer_cast<KivLogo>(weak.lock());
        if (logo && !logo->destroyed_) logo->end();
    });
}

void KivLogo::end() {
    if (ended_) return;
    // Set before the dispatch, so a listener that leads back here does not send the event twice.
    ended_ = true;
    dispatchEventWith(KivLogoEvent::ANIMATION_END);
}

// Can be called at any stage, also before initialize(), and repeated calls do nothing. The flag is
// set first so that callbacks arriving during the teardown turn back.
void KivLogo::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Timer ids and listeners belong to the runtime seen by initialize(); they are touched only
    // while that same runtime is current.
    if (runtime_ != nullptr && platform::Runtime::current() == runtime_) {
        if (timer_ != 0) runtime_->cancel(timer_);
        if (watchdog_ != 0) runtime_->cancel(watchdog_);
        runtime_->removeAllListeners(this);
    }
    timer_ = 0;
    watchdog_ = 0;
    IKivFlumpAnimationMaster* service = flump();
    if (service != nullptr) service->removeCallBackByName(LIBRARY, MOVIE, this);
    if (soundLogo_) {
        soundLogo_->stop();
        soundLogo_.reset();
    }
    if (back_) {
        back_->removeFromParent(true);
        back_.reset();
    }
    if (logo_) {
        // Moving the movie to a local empties logo_ at once, while the local keeps the movie alive
        // through its removal.
        auto movie = std::move(logo_);
        logo_.reset();
        movie->removeEventListener(flump::Movie::COMPLETE, this);
        if (auto* runtime = platform::Runtime::current()) {
            runtime->juggler().remove(movie.get());
            removeChild(movie.get());
            // It may be inside its own "complete": released at the end of the loop turn.
            runtime->disposeLater(movie, [movie] { movie->dispose(); });
        } else {
            removeChild(movie.get());
        }
    }
    // A logo that was never initialized asked for no library, so it releases none.
    if (service != nullptr && initialized_) service->disposeAnimator(LIBRARY);
}

}  // namespace quorvale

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

KivLogo::KivLogo(Services services) : _services(std::move(services)) {}

KivLogo::~KivLogo() {
    if (!_destroyed) destroy();
}

IKivAssetManager* KivLogo::assets() const {
    return _services.assets != nullptr ? _services.assets : CommonManager::instance().assetManager();
}

IKivFlumpAnimationMaster* KivLogo::flump() const {
    return _services.flump != nullptr ? _services.flump : CommonManager::instance().flumpAnimation();
}

std::string KivLogo::logoFolder() {
    return "assets/" + std::to_string(static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR)) + "x/logo";
}

void KivLogo::initialize() {
    if (_initialized || _destroyed) return;
    _initialized = true;
    _runtime = &platform::Runtime::get();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<KivLogo>(weak.lock()); };

    _watchdog = _runtime->callLater(kLoadTimeoutMs, [self] {
        if (auto logo = self()) {
            logo->_watchdog = 0;
            if (!logo->_logo && !logo->_ended && !logo->_destroyed) {
                Trace::warning("[KivLogo] the logo did not load in time; going on without it");
                logo->end();
            }
        }
    });

    IKivAssetManager* manager = assets();
    if (manager == nullptr || flump() == nullptr) {
        Trace::warning("[KivLogo] no asset manager or animation service; going on without the logo");
        endLater();
        return;
    }
    manager->enqueue(logoFolder());
    manager->loadQueue([self](double ratio) {
        if (ratio < 1.0) return;
        if (auto logo = self()) logo->onReady();
    });
}

void KivLogo::onReady() {
    if (_ready || _destroyed) return;
    _ready = true;
    _runtime->addEventListener(platform::Runtime::DEACTIVATE, this, [this](platform::Event&) {
        if (_soundLogo) _soundLogo->pause();
    });
    _runtime->addEventListener(platform::Runtime::ACTIVATE, this, [this](platform::Event&) {
        if (_soundLogo) _soundLogo->resume();
    });
    const auto keep = shared_from_this();
    dispatchEventWith(KivLogoEvent::ANIMATION_LOADED);
    if (_destroyed) return;  // tapped away at once
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    flump()->loadAnimation(LIBRARY, MOVIE, this, [weak](std::shared_ptr<flump::Movie> movie) {
        if (auto logo = std::static_pointer_cast<KivLogo>(weak.lock())) logo->onMovie(std::move(movie));
    });
}

void KivLogo::onMovie(std::shared_ptr<flump::Movie> movie) {
    if (_destroyed || _logo) return;
    flump()->removeCallBackByName(LIBRARY, MOVIE, this);
    if (!movie) {
        Trace::warning("[KivLogo] no logo movie; going on without it");
        endLater();
        return;
    }
    if (_watchdog != 0) {
        _runtime->cancel(_watchdog);
        _watchdog = 0;
    }
    const double width = CommonConstants::STAGE_WIDTH, height = CommonConstants::STAGE_HEIGHT;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;

    _back = std::make_shared<platform::Quad>(width, height, 0xFFFFFF);
    addChildAt(_back, 0);

    _logo = movie;
    addChild(movie);
    movie->setScale(std::min(width / (kDesignWidth * s), height / (kDesignHeight * s)));
    movie->setPosition(width / 2, height / 2);
    movie->addEventListener(flump::Movie::COMPLETE, this, [this](platform::Event&) { onMovieComplete(); });
    movie->goTo(0);
    movie->playOnce();
    _runtime->juggler().add(movie);
    if (!movie->isPlaying()) endLater();  // a movie of one frame never completes

    if (_services.sound) _soundLogo = _services.sound();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    _timer = _runtime->callLater(kSoundDelayMs, [weak] {
        auto logo = std::static_pointer_cast<KivLogo>(weak.lock());
        if (!logo) return;
        logo->_timer = 0;
        if (logo->_soundLogo) logo->_soundLogo->play(1.0, SoundDefines::DEFAULT_LOOPS);
    });
}

void KivLogo::onMovieComplete() {
    if (_logo) _logo->removeEventListener(flump::Movie::COMPLETE, this);
    end();
}

void KivLogo::endLater() {
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    _runtime->nextFrame([weak] {
        auto logo = std::static_pointer_cast<KivLogo>(weak.lock());
        if (logo && !logo->_destroyed) logo->end();
    });
}

void KivLogo::end() {
    if (_ended) return;
    _ended = true;
    dispatchEventWith(KivLogoEvent::ANIMATION_END);
}

void KivLogo::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    if (_runtime != nullptr && platform::Runtime::current() == _runtime) {
        if (_timer != 0) _runtime->cancel(_timer);
        if (_watchdog != 0) _runtime->cancel(_watchdog);
        _runtime->removeAllListeners(this);
    }
    _timer = 0;
    _watchdog = 0;
    IKivFlumpAnimationMaster* service = flump();
    if (service != nullptr) service->removeCallBackByName(LIBRARY, MOVIE, this);
    if (_soundLogo) {
        _soundLogo->stop();
        _soundLogo.reset();
    }
    if (_back) {
        _back->removeFromParent(true);
        _back.reset();
    }
    if (_logo) {
        auto movie = std::move(_logo);
        _logo.reset();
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
    if (service != nullptr && _initialized) service->disposeAnimator(LIBRARY);
}

}  // namespace quorvale

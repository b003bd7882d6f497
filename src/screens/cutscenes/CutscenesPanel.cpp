#include "screens/cutscenes/CutscenesPanel.hpp"

#include <algorithm>
#include <any>
#include <filesystem>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Timer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TouchPhase.hpp"
#include "play/flow/ScreenCloseData.hpp"
#include "screens/common/FUEFingerClip.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/cutscenes/CutscenesData.hpp"
#include "screens/cutscenes/CutscenesList.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/flump/Movie.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/LiftGestureDetector.hpp"
#include "toolkit/touch/TapGestureDetector.hpp"
#include "toolkit/touch/TapGestureEventData.hpp"

namespace quorvale {

namespace {

ISoundManager* sounds() { return CommonManager::instance().soundManager(); }
void playSound(const std::string& name) {
    if (ISoundManager* s = sounds()) s->playSound(name);
}
void stopSound(const std::string& name) {
    if (ISoundManager* s = sounds()) s->stopSound(name);
}
// Keeps an object alive to the end of the loop turn: timers and gesture controllers are let go from
// inside their own deliveries.
void releaseLater(std::shared_ptr<void> object) {
    if (!object) return;
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->disposeLater(std::move(object), [] {});
}

}  // namespace

CutscenesPanel::CutscenesPanel(bool playFromButton, bool startCutscenes)
    : _playFromButton(playFromButton),
      _startCutscenes(startCutscenes),
      _screens(startCutscenes ? SCREENS_START : SCREENS_END) {
    _panelName = PANEL_NAME;
}

CutscenesPanel::~CutscenesPanel() {
    if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation())
        flump->removeCallBack(LIB_NAME, this);
}

double CutscenesPanel::hintFit() {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    return std::min(CommonConstants::STAGE_WIDTH / (258 * s), CommonConstants::STAGE_HEIGHT / (195 * s));
}

double CutscenesPanel::introFit() {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    return std::min(CommonConstants::STAGE_WIDTH / (80 * s), CommonConstants::STAGE_HEIGHT / (280 * s));
}

void CutscenesPanel::pushdAssetsToLoadQueue() {
    if (_assets == nullptr || _assets->hasAtlas(ATLAS)) return;
    const int s = static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR);
    _preloadAssetsList.emplace_back(std::filesystem::path("assets/" + std::to_string(s) + "x/panels/cutscenes"));
}

void CutscenesPanel::requestMovie(const std::string& name,
                                  void (CutscenesPanel::*answer)(std::shared_ptr<flump::Movie>)) {
    IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
    if (flump == nullptr) {
        (this->*answer)(nullptr);
        return;
    }
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    flump->loadAnimation(LIB_NAME, name, this, [weak, answer](std::shared_ptr<flump::Movie> movie) {
        auto self = std::static_pointer_cast<CutscenesPanel>(weak.lock());
        if (!self || self->isDisposed()) {
            if (movie) movie->dispose();
            return;
        }
        ((*self).*answer)(std::move(movie));
    });
}

void CutscenesPanel::construct() {
    waitingForLibrary_ = true;
    requestMovie(INTRO_IDLE, &CutscenesPanel::onLibraryReady);
}

void CutscenesPanel::onLibraryReady(std::shared_ptr<flump::Movie> movie) {
    // The answer only says the library has been dealt with; the movie itself is not used.
    if (movie) movie->dispose();
    if (!waitingForLibrary_ && phase_ != Phase::Waiting) return;
    waitingForLibrary_ = false;
    constructCommon();
    alignBeforeTransition();
    removePreloader();
    initTransitions();
    // Never marked constructed: a touch on the dimmed backdrop does not close this screen.
    initialized();
}

void CutscenesPanel::constructCommon() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;

    _cutscenesList = KivTileList::create<CutscenesList>();
    _cutscenesList->initialize();
    std::vector<std::any> items;
    items.emplace_back(CutscenesItem{true, false, {}});
    for (const auto& name : _screens) items.emplace_back(CutscenesItem{false, false, name});
    items.emplace_back(CutscenesItem{true, false, {}});
    _cutscenesList->setDataProvider(std::move(items));
    double scale = 1.0;
    auto first = _assets != nullptr ? _assets->getTexture(_screens.front()) : nullptr;
    if (first && first->width() > 0 && first->height() > 0) {
        scale = std::min(W / (first->width() / 2 * s), H / (first->height() / 2 * s));
    }
    _cutscenesList->setScale(scale);
    const double scaledWidth = scale * _cutscenesList->tileWidth();
    const double scaledHeight = scale * _cutscenesList->tileHeight() * CutscenesList::ROWS;
    _cutscenesList->setPosition((W - scaledWidth) * 0.5, (H - scaledHeight) * 0.5);
    addChild(_cutscenesList);
    startHintTimer();

    for (auto* gradient : {&_gradient, &_gradientDown}) {
        *gradient = namedImage(GRADIENT);
        if (!*gradient) continue;
        (*gradient)->setTouchable(false);
        addChild(*gradient);
    }

    _gesture = std::make_unique<GestureController>();
    _gesture->addDetector(std::make_shared<LiftGestureDetector>());
    if (platform::Stage* stage = this->stage()) _gesture->initialize(stage->shared_from_this());
    _gesture->addEventListener(GestureControllerEvent::LIFT, this, [this](platform::Event&) { onLift(); });

    if (_playFromButton) {
        phase_ = Phase::Pages;
        playSound(MUSIC);
    } else {
        stopSound(MUSIC);
        destroyGesture();
        stopHintTimer();
        removeStrip();
        startIntro();
    }
}

void CutscenesPanel::alignBeforeTransition() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    if (_gradient && _gradient->texture()) {
        _gradient->setScaleX(W / _gradient->texture()->width());
        _gradient->setScaleY(CutscenesData::IMAGE_HEIGHT_1X * s * 0.5 / _gradient->texture()->height());
        _gradient->setY(0);
    }
    if (_gradientDown && _gradientDown->texture()) {
        _gradientDown->setScaleX(W / _gradientDown->texture()->width());
        _gradientDown->setScaleY(-2.5);
        _gradientDown->setY(H);
    }
}

void CutscenesPanel::onLift() {
    if (phase_ != Phase::Pages || !_cutscenesList) return;
    destroyHint();
    ++_index;
    _cutscenesList->scrollToIndex(_index);
    playSound(PAGE_SOUND);
    if (_index == static_cast<int>(_screens.size()) - 1) {
        phase_ = Phase::LastPage;
        stopHintTimer();
        destroyGesture();
        _cutscenesList->initSwipe();
        showPlay();
    } else {
        startHintTimer();
    }
}

std::shared_ptr<platform::Timer> CutscenesPanel::oneShot(std::uint64_t ms, void (CutscenesPanel::*method)()) {
    auto timer = std::make_shared<platform::Timer>(ms, 1);
    timer->addEventListener(platform::Timer::TIMER, this, [this, method](platform::Event&) { (this->*method)(); });
    timer->start();
    return timer;
}

void CutscenesPanel::stopTimer(std::shared_ptr<platform::Timer>& timer) {
    if (!timer) return;
    timer->stop();
    timer->removeAllListeners(this);
    releaseLater(std::move(timer));
    timer.reset();
}

void CutscenesPanel::startHintTimer() {
    stopTimer(_timerFue);
    _timerFue = oneShot(TIME_FUE_SHOW, &CutscenesPanel::showHint);
}

void CutscenesPanel::stopHintTimer() { stopTimer(_timerFue); }

void CutscenesPanel::showHint() {
    if (phase_ != Phase::Pages) return;
    if (!_fueFinger) {
        _fueFinger = std::make_shared<FUEFingerClip>();
        _fueFinger->init();
    }
    _fueFinger->setScale(hintFit());
    _fueFinger->setPosition(0.7 * CommonConstants::STAGE_WIDTH, 0.6 * CommonConstants::STAGE_HEIGHT);
    addChild(_fueFinger);
}

void CutscenesPanel::destroyHint() {
    if (!_fueFinger) return;
    _fueFinger->destroy();
    _fueFinger->removeFromParent(true);
    _fueFinger.reset();
}

void CutscenesPanel::destroyGesture() {
    if (!_gesture) return;
    _gesture->removeAllListeners(this);
    _gesture->destroy();
    releaseLater(std::shared_ptr<GestureController>(std::move(_gesture)));
}

void CutscenesPanel::showPlay() {
    auto texture = _assets != nullptr ? _assets->getTexture(CLOSE_BUTTON_TEXTURE) : nullptr;
    if (!texture) Trace::warning("CutscenesPanel: no texture \"" + CLOSE_BUTTON_TEXTURE + "\"");
    _play = std::make_shared<Button>();
    if (texture) _play->setDefaultSkin(std::make_shared<platform::Image>(texture));
    _play->setScale(1.2 * hintFit());
    _play->setPosition((CommonConstants::STAGE_WIDTH - _play->width()) / 2,
                       CommonConstants::STAGE_HEIGHT - _play->height());
    addChild(_play);
    _play->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onPlay(); });
}

void CutscenesPanel::onPlay() {
    if (playPressed_ || phase_ != Phase::LastPage) return;
    playPressed_ = true;
    _play->removeAllListeners(this);
    playSound(CLICK_SOUND);
    stopSound(MUSIC);
    if (_startCutscenes) {
        if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
            analytics->platform().trackPageView(STORY_COMPLETE_PAGE);
        }
        startIntro();
    } else {
        close();
    }
    if (!isDisposed()) removeStrip();
}

void CutscenesPanel::removeStrip() {
    if (!_cutscenesList) return;
    _cutscenesList->destroy();
    _cutscenesList->removeFromParent(true);
    releaseLater(std::move(_cutscenesList));
    _cutscenesList.reset();
}

void CutscenesPanel::startIntro() {
    phase_ = Phase::Idle;
    requestMovie(INTRO_IDLE, &CutscenesPanel::onIdleMovie);
}

void CutscenesPanel::placeIntroMovie(const std::shared_ptr<flump::Movie>& movie) {
    movie->setTouchable(false);
    movie->setScale(introFit());
    movie->setPosition(CommonConstants::STAGE_WIDTH / 2, CommonConstants::STAGE_HEIGHT / 2);
    addChild(movie);
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().add(movie);
}

void CutscenesPanel::onIdleMovie(std::shared_ptr<flump::Movie> movie) {
    if (phase_ != Phase::Idle || _timer) {
        if (movie) movie->dispose();
        return;
    }
    if (movie) {
        _introIdle = std::move(movie);
        _introIdle->loop();
        placeIntroMovie(_introIdle);
    } else {
        Trace::warning("CutscenesPanel: no movie " + INTRO_IDLE + " in " + LIB_NAME);
    }
    _gesture = std::make_unique<GestureController>();
    _gesture->addDetector(std::make_shared<TapGestureDetector>());
    if (platform::Stage* stage = this->stage()) _gesture->initialize(stage->shared_from_this());
    _gesture->addEventListener(GestureControllerEvent::TAP, this, [this](platform::Event& e) {
        const auto* tap = e.dataAs<TapGestureEventData>();
        if (tap != nullptr && tap->phase == platform::TouchPhase::BEGAN) endIdle();
    });
    _timer = oneShot(TIME_HIDE, &CutscenesPanel::endIdle);
}

void CutscenesPanel::endIdle() {
    if (phase_ != Phase::Idle) return;
    phase_ = Phase::BreakOut;
    stopTimer(_timer);
    destroyGesture();
    dropMovie(_introIdle);
    _breakOutLimit = oneShot(BREAKOUT_LIMIT_MS, &CutscenesPanel::endBreakOut);
    requestMovie(INTRO_TAP, &CutscenesPanel::onTapMovie);
}

void CutscenesPanel::onTapMovie(std::shared_ptr<flump::Movie> movie) {
    if (phase_ != Phase::BreakOut || _introTap) {
        if (movie) movie->dispose();
        return;
    }
    if (!movie) {
        Trace::warning("CutscenesPanel: no movie " + INTRO_TAP + " in " + LIB_NAME);
        endBreakOut();
        return;
    }
    _introTap = std::move(movie);
    for (const auto& sound : INTRO_SOUNDS) playSound(sound);
    _introTap->goTo(0);
    _introTap->playOnce();
    _introTap->addEventListener(flump::Movie::COMPLETE, this, [this](platform::Event&) { endBreakOut(); });
    placeIntroMovie(_introTap);
}

void CutscenesPanel::endBreakOut() {
    if (phase_ != Phase::BreakOut) return;
    phase_ = Phase::Done;
    stopTimer(_breakOutLimit);
    dropMovie(_introTap);
    close();
}

void CutscenesPanel::dropMovie(std::shared_ptr<flump::Movie>& movie) {
    if (!movie) return;
    movie->removeAllListeners(this);
    movie->stop();
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().remove(movie.get());
    movie->removeFromParent(true);
    releaseLater(std::move(movie));
    movie.reset();
}

void CutscenesPanel::close() {
    if (isDisposed()) return;
    // The closing of a screen without transitions: the close lock is set and the close is sent.
    _lockedFromDestroy = true;
    closeScreen();
}

bool CutscenesPanel::backButtonPressed() {
    simulatePressClose();
    return true;
}

void CutscenesPanel::onFinishClosed() {
    auto keep = weak_from_this().lock();
    phase_ = Phase::Done;
    KivPanelEvent closed(KivPanelEvent::CLOSED, false, CutscenesCloseData{_playFromButton});
    dispatchEvent(closed);
    removeFromStack();
}

void CutscenesPanel::dispose() {
    if (isDisposed()) return;
    for (const auto& sound : INTRO_SOUNDS) stopSound(sound);
    playSound(MUSIC);
    for (auto* gradient : {&_gradient, &_gradientDown}) {
        if (!*gradient) continue;
        (*gradient)->removeFromParent(true);
        gradient->reset();
    }
    destroyHint();
    stopTimer(_timer);
    stopTimer(_timerFue);
    stopTimer(_breakOutLimit);
    if (_play) {
        _play->removeAllListeners(this);
        _play->removeFromParent(true);
        _play.reset();
    }
    removeStrip();
    IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
    if (flump != nullptr) {
        flump->removeCallBackByName(LIB_NAME, INTRO_IDLE, this);
        flump->removeCallBackByName(LIB_NAME, INTRO_TAP, this);
    }
    dropMovie(_introIdle);
    dropMovie(_introTap);
    if (flump != nullptr) flump->disposeAnimator(LIB_NAME);
    if (_assets != nullptr) _assets->removeTextureAtlas(ATLAS);
    destroyGesture();
    KivPanel::dispose();
}

}  // namespace quorvale

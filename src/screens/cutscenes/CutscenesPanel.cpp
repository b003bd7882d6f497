/*
 * Plays a story as a strip of pages, each lift bringing the next, and ends it with a play button
 * or an intro animation. phase_ steers everything: Pages, LastPage, then for the start story Idle
 * (a looping movie) and BreakOut (a movie played once), and Done. Timers, gestures and movie
 * answers can arrive late or twice, so their handlers check phase_ first and ignore what no longer
 * fits. Opened without the button, the panel goes straight to Idle. dispose() stops whatever is
 * still running and puts the music back on.
 */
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
    // Without a runtime there is no later turn to wait for, and the object is let go on return.
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->disposeLater(std::move(object), [] {});
}

}  // namespace

CutscenesPanel::CutscenesPanel(bool playFromButton, bool startCutscenes)
    : playFromButton_(playFromButton),
      startCutscenes_(startCutscenes),
      screens_(startCutscenes ? SCREENS_START : SCREENS_END) {
    panelName_ = PANEL_NAME;
}

CutscenesPanel::~CutscenesPanel() {
    // The master knows this panel by its raw pointer, so the pointer must be withdrawn before it
    // dangles.
    if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation())
        flump->removeCallBack(LIB_NAME, this);
}

// The largest scale at which a box of 258 by 195, times the asset scale, fits the stage. At asset
// scale 2 a stage of 516 by 780 gives min(1, 2) = 1.
double CutscenesPanel::hintFit() {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    return std::min(CommonConstants::STAGE_WIDTH / (258 * s), CommonConstants::STAGE_HEIGHT / (195 * s));
}

double CutscenesPanel::introFit() {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    return std::min(CommonConstants::STAGE_WIDTH / (80 * s), CommonConstants::STAGE_HEIGHT / (280 * s));
}

void CutscenesPanel::pushdAssetsToLoadQueue() {
    if (assets_ == nullptr || assets_->hasAtlas(ATLAS)) return;
    // As an integer the scale gives a folder such as "2x"; std::to_string of a double would write
    // "2.000000x".
    const int s = static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR);
    preloadAssetsList_.emplace_back(std::filesystem::path("assets/" + std::to_string(s) + "x/panels/cutscenes"));
}

// Asks for a movie and passes it to the given method, which must cope with null: without an
// animation master it is called with null at once, before this call returns. The callback holds
// the panel weakly, so a pending request does not keep it alive, and a movie arriving after the
// panel has gone or been disposed of is disposed of here.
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
    // Set before the request, because the answer can come inside it.
    waitingForLibrary_ = true;
    requestMovie(INTRO_IDLE, &CutscenesPanel::onLibraryReady);
}

void CutscenesPanel::onLibraryReady(std::shared_ptr<flump::Movie> movie) {
    // The answer only says the library has been dealt with; the movie itself is not used.
    if (movie) movie->dispose();
    // A repeated answer finds the flag cleared and the phase moved on, so the screen is not built
    // twice.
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

    cutscenesList_ = KivTileList::create<CutscenesList>();
    cutscenesList_->initialize();
    std::vector<std::any> items;
    // An empty row at each end lets the first and last page stand in the middle of the three-row
    // window. With four pages there are six rows: index 0 shows rows 0 to 2 with page one in the
    // middle, index 3 shows rows 3 to 5 with page four there.
    items.emplace_back(CutscenesItem{true, false, {}});
    for (const auto& name : screens_) items.emplace_back(CutscenesItem{false, false, name});
    items.emplace_back(CutscenesItem{true, false, {}});
    cutscenesList_->setDataProvider(std::move(items));
    double scale = 1.0;
    double pageWidth = cutscenesList_->tileWidth();
    auto first = assets_ != nullptr ? assets_->getTexture(screens_.front()) : nullptr;
    // The sizes are divisors below; without a usable texture the strip keeps scale 1 and the
    // tile's width.
    if (first && first->width() > 0 && first->height() > 0) {
        // The page, drawn at the tile's left edge, is as wide as the stage at most.
        pageWidth = first->width();
        // The smallest of the three wins. At asset scale 1, a page 300 wide on a stage 600 wide
        // gets 4 from the first term but 2 from the last, so it fills the width exactly.
        scale = std::min({W / (first->width() / 2 * s), H / (first->height() / 2 * s), W / pageWidth});
    }
    cutscenesList_->setScale(scale);
    const double scaledWidth = scale * pageWidth;
    const double scaledHeight = scale * cutscenesList_->tileHeight() * CutscenesList::ROWS;
    // Centred by the width of the page, not of the tile, and by the height of all three rows.
    cutscenesList_->setPosition((W - scaledWidth) * 0.5, (H - scaledHeight) * 0.5);
    addChild(cutscenesList_);
    startHintTimer();

    for (auto* gradient : {&gradient_, &gradientDown_}) {
        *gradient = namedImage(GRADIENT);
        if (!*gradient) continue;
        (*gradient)->setTouchable(false);
        addChild(*gradient);
    }

    gesture_ = std::make_unique<GestureController>();
    gesture_->addDetector(std::make_shared<LiftGestureDetector>());
    if (platform::Stage* stage = this->stage()) gesture_->initialize(stage->shared_from_this());
    gesture_->addEventListener(GestureControllerEvent::LIFT, this, [this](platform::Event&) { onLift(); });

    if (playFromButton_) {
        phase_ = Phase::Pages;
        playSound(MUSIC);
    } else {
        // The pages are skipped here: the gesture, hint timer and strip made above go before the
        // intro starts, so that neither a lift nor the hint can reach into it.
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
    if (gradient_ && gradient_->texture()) {
        gradient_->setScaleX(W / gradient_->texture()->width());
        // Half a page row high: at asset scale 2 that is 193 * 2 * 0.5 = 193, whatever the
        // texture's own height.
        gradient_->setScaleY(CutscenesData::IMAGE_HEIGHT_1X * s * 0.5 / gradient_->texture()->height());
        gradient_->setY(0);
    }
    if (gradientDown_ && gradientDown_->texture()) {
        gradientDown_->setScaleX(W / gradientDown_->texture()->width());
        // The negative scale turns the picture upside down and makes it grow upwards from its y,
        // which is why it is placed at the stage's bottom edge.
        gradientDown_->setScaleY(-2.5);
        gradientDown_->setY(H);
    }
}

// Turns one page. With four pages the third lift brings index_ to 3, the last page: the phase
// changes, so further lifts are ignored, and the play button appears. Before that, each lift
// removes the hint and starts its wait afresh.
void CutscenesPanel::onLift() {
    if (phase_ != Phase::Pages || !cutscenesList_) return;
    destroyHint();
    ++index_;
    cutscenesList_->scrollToIndex(index_);
    playSound(PAGE_SOUND);
    if (index_ == static_cast<int>(screens_.size()) - 1) {
        phase_ = Phase::LastPage;
        stopHintTimer();
        // The panel's own gesture goes before the list gets its swipe, so that one movement is not
        // answered twice.
        destroyGesture();
        cutscenesList_->initSwipe();
        showPlay();
    } else {
        startHintTimer();
    }
}

// Starts a timer that fires once and calls the method. Its handler holds a plain this, so every
// timer made here has to go through stopTimer() before the panel dies.
std::shared_ptr<platform::Timer> CutscenesPanel::oneShot(std::uint64_t ms, void (CutscenesPanel::*method)()) {
    auto timer = std::make_shared<platform::Timer>(ms, 1);
    timer->addEventListener(platform::Timer::TIMER, this, [this, method](platform::Event&) { (this->*method)(); });
    timer->start();
    return timer;
}

// Empties the caller's field as well, so a null field means that no timer is set. It may be called
// from that timer's own handler, hence the delayed release.
void CutscenesPanel::stopTimer(std::shared_ptr<platform::Timer>& timer) {
    if (!timer) return;
    timer->stop();
    timer->removeAllListeners(this);
    releaseLater(std::move(timer));
    timer.reset();
}

void CutscenesPanel::startHintTimer() {
    // Stopping the old timer first keeps a single one running and counts the full time from the
    // latest page.
    stopTimer(timerFue_);
    timerFue_ = oneShot(TIME_FUE_SHOW, &CutscenesPanel::showHint);
}

void CutscenesPanel::stopHintTimer() { stopTimer(timerFue_); }

void CutscenesPanel::showHint() {
    if (phase_ != Phase::Pages) return;
    // The finger is made once per showing; destroyHint() clears it at the next lift.
    if (!fueFinger_) {
        fueFinger_ = std::make_shared<FUEFingerClip>();
        fueFinger_->init();
    }
    fueFinger_->setScale(hintFit());
    fueFinger_->setPosition(0.7 * CommonConstants::STAGE_WIDTH, 0.6 * CommonConstants::STAGE_HEIGHT);
    addChild(fueFinger_);
}

void CutscenesPanel::destroyHint() {
    if (!fueFinger_) return;
    fueFinger_->destroy();
    fueFinger_->removeFromParent(true);
    fueFinger_.reset();
}

void CutscenesPanel::destroyGesture() {
    if (!gesture_) return;
    gesture_->removeAllListeners(this);
    gesture_->destroy();
    // The lift and tap handlers get here from inside this very controller, so it has to outlive
    // the call. The move leaves gesture_ null, which makes a second call do nothing.
    releaseLater(std::shared_ptr<GestureController>(std::move(gesture_)));
}

void CutscenesPanel::showPlay() {
    auto texture = assets_ != nullptr ? assets_->getTexture(CLOSE_BUTTON_TEXTURE) : nullptr;
    // A missing picture is only logged: the button is still added, and placePlay() copes with a
    // height of 0.
    if (!texture) Trace::warning("CutscenesPanel: no texture \"" + CLOSE_BUTTON_TEXTURE + "\"");
    play_ = std::make_shared<Button>();
    if (texture) play_->setDefaultSkin(std::make_shared<platform::Image>(texture));
    placePlay();
    addChild(play_);
    play_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onPlay(); });
}

// Under the last page, in the strip's bottom row (its trailing spacer), so the page's caption stays
// clear; no larger than it stood before.
void CutscenesPanel::placePlay() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    // Without a strip the button gets the lowest third of the stage.
    double top = H * 2 / 3;
    if (cutscenesList_) {
        const double row = cutscenesList_->tileHeight() * cutscenesList_->scaleY();
        // The bottom row begins two scaled rows below the strip's top; the cap at H keeps the band
        // from becoming negative.
        top = std::min(H, cutscenesList_->y() + 2 * row);
    }
    const double band = H - top;
    // Back to scale 1 first, so that height() gives the unscaled height the limit below is worked
    // out from.
    play_->setScale(1.0);
    const double natural = play_->height();
    double scale = 1.2 * hintFit();
    // At most 80% of the band: for a band of 200 and a button 100 high the limit is 1.6, which
    // makes it 160 high with 20 free above and below.
    if (natural > 0 && band > 0) scale = std::min(scale, 0.8 * band / natural);
    play_->setScale(scale);
    play_->setPosition((W - play_->width()) / 2, top + (band - play_->height()) / 2);
}

void CutscenesPanel::onPlay() {
    // Only the first press on the last page counts.
    if (playPressed_ || phase_ != Phase::LastPage) return;
    playPressed_ = true;
    play_->removeAllListeners(this);
    playSound(CLICK_SOUND);
    stopSound(MUSIC);
    if (startCutscenes_) {
        if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
            analytics->platform().trackPageView(STORY_COMPLETE_PAGE);
        }
        // Spent: it would otherwise stand over the intro animation.
        play_->setVisible(false);
        startIntro();
    } else {
        close();
    }
    // close() may already have disposed of the panel, and dispose() takes the strip down itself.
    if (!isDisposed()) removeStrip();
}

void CutscenesPanel::removeStrip() {
    if (!cutscenesList_) return;
    cutscenesList_->destroy();
    cutscenesList_->removeFromParent(true);
    releaseLater(std::move(cutscenesList_));
    cutscenesList_.reset();
}

void CutscenesPanel::startIntro() {
    // The phase comes before the request: onIdleMovie() checks it and may be called at once.
    phase_ = Phase::Idle;
    requestMovie(INTRO_IDLE, &CutscenesPanel::onIdleMovie);
}

void CutscenesPanel::placeIntroMovie(const std::shared_ptr<flump::Movie>& movie) {
    movie->setTouchable(false);
    movie->setScale(introFit());
    movie->setPosition(CommonConstants::STAGE_WIDTH / 2, CommonConstants::STAGE_HEIGHT / 2);
    addChild(movie);
    // The juggler advances the movie's frames; dropMovie() takes it off again.
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().add(movie);
}

void CutscenesPanel::onIdleMovie(std::shared_ptr<flump::Movie> movie) {
    // A set timer_ shows that the idle stage has already begun, so a second movie is disposed of
    // instead of being shown over the first.
    if (phase_ != Phase::Idle || timer_) {
        if (movie) movie->dispose();
        return;
    }
    if (movie) {
        introIdle_ = std::move(movie);
        introIdle_->loop();
        placeIntroMovie(introIdle_);
    } else {
        Trace::warning("CutscenesPanel: no movie " + INTRO_IDLE + " in " + LIB_NAME);
    }
    // Set up even when the movie is missing, so a tap or the time limit still leads on from an
    // empty stage.
    gesture_ = std::make_unique<GestureController>();
    gesture_->addDetector(std::make_shared<TapGestureDetector>());
    if (platform::Stage* stage = this->stage()) gesture_->initialize(stage->shared_from_this());
    gesture_->addEventListener(GestureControllerEvent::TAP, this, [this](platform::Event& e) {
        const auto* tap = e.dataAs<TapGestureEventData>();
        // Reacts as the finger goes down, without waiting for it to be raised.
        if (tap != nullptr && tap->phase == platform::TouchPhase::BEGAN) endIdle();
    });
    timer_ = oneShot(TIME_HIDE, &CutscenesPanel::endIdle);
}

// Reached by the tap or by the timer, whichever comes first; the phase check drops the other.
void CutscenesPanel::endIdle() {
    if (phase_ != Phase::Idle) return;
    phase_ = Phase::BreakOut;
    stopTimer(timer_);
    destroyGesture();
    dropMovie(introIdle_);
    // Started before the movie is requested. It closes the screen if the movie never arrives or
    // never completes, and if the answer is null at once, endBreakOut() finds this timer and can
    // stop it.
    breakOutLimit_ = oneShot(BREAKOUT_LIMIT_MS, &CutscenesPanel::endBreakOut);
    requestMovie(INTRO_TAP, &CutscenesPanel::onTapMovie);
}

void CutscenesPanel::onTapMovie(std::shared_ptr<flump::Movie> movie) {
    if (phase_ != Phase::BreakOut || introTap_) {
        if (movie) movie->dispose();
        return;
    }
    if (!movie) {
        Trace::warning("CutscenesPanel: no movie " + INTRO_TAP + " in " + LIB_NAME);
        // With nothing to show, the screen closes now instead of waiting for the limit.
        endBreakOut();
        return;
    }
    introTap_ = std::move(movie);
    for (const auto& sound : INTRO_SOUNDS) playSound(sound);
    introTap_->goTo(0);
    introTap_->playOnce();
    // The listener is in place before the movie joins the juggler, so its completion cannot be
    // missed.
    introTap_->addEventListener(flump::Movie::COMPLETE, this, [this](platform::Event&) { endBreakOut(); });
    placeIntroMovie(introTap_);
}

void CutscenesPanel::endBreakOut() {
    if (phase_ != Phase::BreakOut) return;
    // The movie's end, the time limit and a missing movie all lead here; changing the phase first
    // lets just one of them close the screen.
    phase_ = Phase::Done;
    stopTimer(breakOutLimit_);
    dropMovie(introTap_);
    close();
}

// Silences the movie before taking it off the juggler and the stage. The release is delayed
// because endBreakOut() can run inside the movie's own COMPLETE event.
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
    lockedFromDestroy_ = true;
    closeScreen();
}

bool CutscenesPanel::backButtonPressed() {
    simulatePressClose();
    return true;
}

void CutscenesPanel::onFinishClosed() {
    // Holds the panel until this method returns, since a listener or the removal from the stack
    // may drop the last other reference.
    auto keep = weak_from_this().lock();
    phase_ = Phase::Done;
    // The close data tells listeners whether the story was opened from the button.
    KivPanelEvent closed(KivPanelEvent::CLOSED, false, CutscenesCloseData{playFromButton_});
    dispatchEvent(closed);
    removeFromStack();
}

void CutscenesPanel::dispose() {
    if (isDisposed()) return;
    for (const auto& sound : INTRO_SOUNDS) stopSound(sound);
    // Started again on every way out, since both the intro and the play button stop it.
    playSound(MUSIC);
    for (auto* gradient : {&gradient_, &gradientDown_}) {
        if (!*gradient) continue;
        (*gradient)->removeFromParent(true);
        gradient->reset();
    }
    destroyHint();
    // Timer handlers use a plain this, so none may outlive the panel.
    stopTimer(timer_);
    stopTimer(timerFue_);
    stopTimer(breakOutLimit_);
    if (play_) {
        play_->removeAllListeners(this);
        play_->removeFromParent(true);
        play_.reset();
    }
    removeStrip();
    IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
    if (flump != nullptr) {
        // The callbacks go first, so that no answer arrives while the movies and their library are
        // taken down.
        flump->removeCallBackByName(LIB_NAME, INTRO_IDLE, this);
        flump->removeCallBackByName(LIB_NAME, INTRO_TAP, this);
    }
    dropMovie(introIdle_);
    dropMovie(introTap_);
    // The library and the atlas follow once the movies, strip and button that draw from them have
    // been removed.
    if (flump != nullptr) flump->disposeAnimator(LIB_NAME);
    if (assets_ != nullptr) assets_->removeTextureAtlas(ATLAS);
    destroyGesture();
    KivPanel::dispose();
}

}  // namespace quorvale

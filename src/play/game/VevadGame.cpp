/*
 * Runs one level from its configuration to its end: it builds the layers and the engine, steps the
 * engine from a timer, keeps clock, HUD, music and statistics in line with it, and sends events
 * for pause, store, completion and failure. The order is initialize, then runGame once the
 * engine's READY has been heard; saveVevad can continue a failed level, and destroy ends it for
 * good. state_ decides whether an engine event still counts. Listeners may destroy the level while
 * an event is being sent, so several methods keep a copy of the shared alive_ flag and test it
 * before they go on.
 */
#include "play/game/VevadGame.hpp"

#include <algorithm>
#include <cmath>

#include "app/api/IConfigsManager.hpp"
#include "app/api/IDeviceUtils.hpp"
#include "app/api/IRageManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/api/IStore.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/Trace.hpp"
#include "engine/core/LevelIssues.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/core/PlatfromerConstants.hpp"
#include "engine/core/Random.hpp"
#include "engine/engine/EngineEventPositions.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/engine/IPlatformerEngine.hpp"
#include "engine/level/LevelConfig.hpp"
#include "engine/level/LevelLocationConfig.hpp"
#include "platform/Runtime.hpp"
#include "platform/Timer.hpp"
#include "platform/display/Quad.hpp"
#include "play/game/VevadGameEventData.hpp"
#include "play/hud/TopUI.hpp"
#include "play/hud/TopUIEvent.hpp"
#include "play/stats/LevelFailType.hpp"
#include "play/stats/LevelStatisticCollector.hpp"
#include "play/timers/CountdownTickTimer.hpp"
#include "play/timers/TickTimerEvent.hpp"
#include "progress/rage/RageItem.hpp"

namespace quorvale {

namespace {
const std::string kBasicMusic = "inGameMusicBasic";
const std::string kAllGemsSound = "gotAllGemsSound";
const std::string kDoorUnlockedSound = "doorUnlockedSound";
const std::string kIntenseMusic = "intenseMusicWhenHoldingSword";

// Whole seconds of a millisecond figure, to the nearest second: the clock shows the same figure in
// every report, so that it never flickers between two roundings.
int roundedSeconds(double ms) { return static_cast<int>(std::lround(ms / 1000.0)); }
}  // namespace

std::shared_ptr<VevadGame> VevadGame::create(VevadGameServices services) {
    // initialize calls shared_from_this, which needs an object already owned by a shared_ptr;
    // making it here ensures that.
    return std::shared_ptr<VevadGame>(new VevadGame(std::move(services)));
}

VevadGame::VevadGame(VevadGameServices services) : services_(std::move(services)) {}

// Does nothing more where destroy has already been called.
VevadGame::~VevadGame() { destroy(); }

// Builds the level as far as waiting for the engine's READY. On false, error holds the reason. The
// checks up to the level's own issues leave the object in Created, so another level can still be
// tried; a failure from the making of the engine on destroys it.
bool VevadGame::initialize(IKivAssetManager* assets, std::shared_ptr<engine::LevelConfig> levelConfig,
                           std::string& error) {
    if (state_ != State::Created) {
        error = "the level controller was already initialised";
        return false;
    }
    if (!levelConfig) {
        error = "no level was given";
        return false;
    }
    if (!services_.runtime || !services_.makeEngine) {
        error = "the level controller has no runtime or engine";
        return false;
    }
    // A level without a time limit (positive, or none for no countdown) or a camera cannot run: the
    // countdown and the screen scale would be meaningless. Shipped levels are checked when they are
    // baked; a downloaded one is refused here.
    engine::LevelIssues issues = levelConfig->check();
    if (!issues.empty()) {
        error = issues.summary();
        return false;
    }
    location_ = levelConfig->getLocationById(levelConfig->startLocationId());

    assets_ = assets;
    levelConfig_ = std::move(levelConfig);
    // An invisible surface under the level, so that touches anywhere on the screen reach the
    // gestures, also where nothing is drawn.
    auto surface = std::make_shared<platform::Quad>(services_.stageWidth, services_.stageHeight);
    surface->setAlpha(0);
    addChild(surface);
    engineLayer_ = std::make_shared<platform::Sprite>();
    hudLayer_ = std::make_shared<platform::Sprite>();
    addChild(engineLayer_);
    addChild(hudLayer_);

    const engine::Rect& camera = location_->camera();
    // The smaller ratio fits the whole camera on the stage: a 640 x 480 camera on 1280 x 720 gives
    // min(2, 1.5) = 1.5.
    screenScale_ = std::min(services_.stageWidth / camera.width, services_.stageHeight / camera.height);
    CommonConstants::SCREEN_SCALE_FACTOR = screenScale_;
    engine::PlatfromerConstants constants;
    constants.ASSETS_SCALE_FACTOR = services_.assetScale;
    constants.SCREEN_SCALE_FACTOR = screenScale_;

    userData_ = engine::LevelUserData{};
    userData_.levelTime = levelConfig_->time();
    // Without a countdown no seconds are left, at any time.
    userData_.time = levelConfig_->hasCountdown() ? levelConfig_->time() : 0;
    userData_.globalLevelIndex = levelConfig_->globalIndex;
    userData_.levelId = levelConfig_->id();
    if (services_.rage) {
        // The active rages are worked into userData_ before the engine is made, because init hands
        // the finished record over.
        for (const auto& rage : services_.rage->activeRages()) {
            const std::string& key = rage->baseKey();
            int value = rage->value();
            if (key == "rage-survive-hit") {
                // One life is the base: a value of 2 gives 3 lives.
                userData_.lives = 1 + value;
            } else if (key == "rage-increase-time") {
                // These are seconds on top of the level's own; startLevelClock later builds the
                // countdown from the sum.
                if (levelConfig_->hasCountdown()) userData_.time += value;
            } else if (key == "rage-monk-discount") {
                if (services_.store) {
                    // The value is a percentage, so 25 becomes 0.25. The discount is set on the
                    // store and not on the level, so discounted_ reminds destroy to put it back to
                    // 0.
                    services_.store->setDiscountTo(value / 100.0, weaponKeys());
                    discounted_ = true;
                }
            } else if (key == "rage-backpack") {
                userData_.backpack = true;
            } else if (key == "rage-move-faster") {
                userData_.moveFaster = true;
            } else if (key == "rage-specific-weapon") {
                // A value outside 1 to 3 leaves the sword type as it was.
                if (value == 1) userData_.swordType = "sword_hit_knife";
                if (value == 2) userData_.swordType = "sword_hit_sickle";
                if (value == 3) userData_.swordType = "sword_hit_axe";
            } else if (key == "rage-magnet-ability") {
                double radius = value * services_.assetScale;
                // The radius is kept squared: a value of 100 at asset scale 2 gives 200, stored as
                // 40000.
                userData_.magnetic = radius * radius;
            }
        }
    }

    // Set before the engine exists, because the READY listener accepts the report only in this
    // state.
    state_ = State::Building;
    // The sounds' channels are made now, not at their first plays in the middle of the level.
    if (services_.sound) services_.sound->prepareChannels();
    engine_ = services_.makeEngine(constants, engineLayer_, shared_from_this());
    if (!engine_.engine) {
        error = "level " + levelConfig_->id() + ": the engine could not be made";
        destroy();
        return false;
    }
    auto alive = alive_;
    // Added before init is called, so that a READY sent from within init is heard too.
    engine_.engine->addEventListener(engine::EngineEvents::READY, this, [this, alive](platform::Event&) {
        // The flag is tested first: it is the closure's own copy of the pointer and can be read
        // even when the members can not.
        if (!*alive || state_ != State::Building) return;
        engine_.engine->removeEventListener(engine::EngineEvents::READY, this);
        state_ = State::Ready;
        dispatchEventWith(engine::VevadGameEvent::VIEW_IS_READY_TO_PLAY);
    });
    engine::LevelIssues engineIssues;
    // The engine's own list of issues makes the better message; the general text is used only when
    // that list is empty.
    if (!engine_.engine->init(engineLayer_, location_->physicsXML(), userData_, &engineIssues)) {
        error = engineIssues.empty() ? "level " + levelConfig_->id() + ": the engine refused the level"
                                     : engineIssues.summary();
        destroy();
        return false;
    }
    return true;
}

std::vector<std::string> VevadGame::weaponKeys() const {
    return services_.configs ? services_.configs->getSwordKeys() : std::vector<std::string>{};
}

// Called from runGame, so these events have no effect before play begins. GEM_COLLECTED is not in
// the list, as it is listened to only in levels with gems and only until the last one is taken.
void VevadGame::listenToEngine() {
    using E = engine::EngineEvents;
    auto* engine = engine_.engine.get();
    for (const std::string* type : {&E::REACHED_EXIT, &E::STARTED_EXIT, &E::VEVAD_DEAD, &E::VEVAD_DYING,
                                    &E::WEAPON_CHANGE, &E::SHOW_FUE_STEP, &E::SHOW_MONK_STORE, &E::UPDATE_TIMED_WEAPON,
                                    &E::SCROLL_COLLECTED, &E::HOURGLASS_COLLECTED, &E::MONSTER_KILLED}) {
        engine->addEventListener(*type, this, [this](platform::Event& e) { onEngineEvent(e); });
    }
    services_.runtime->addEventListener(platform::Runtime::KEY_DOWN, this, [this](platform::Event& e) {
        const auto* key = e.dataAs<platform::KeyboardData>();
        if (!key || key->keyCode != platform::Runtime::kBackKeyCode || state_ == State::Destroyed) return;
        // The back key is used up here, so that neither its default action nor a later listener
        // follows; it then acts like the HUD's pause button.
        e.preventDefault();
        e.stopImmediatePropagation();
        sendClose(false);
    });
    // Tells destroy that there is a listener to take off the runtime.
    keysListened_ = true;
}

// Starts play, once per level: the state check turns away a second call. The HUD is made before
// the clock, because the clock's first report already writes to it.
void VevadGame::runGame() {
    if (state_ != State::Ready) {
        Trace::warning("VevadGame: runGame before the level is ready, or twice");
        return;
    }
    state_ = State::Playing;
    auto alive = alive_;
    if (services_.sound) services_.sound->stopAllSounds();
    listenToEngine();

    // Without a HUD maker a TopUI is used. A maker may also answer null, and the level then plays
    // without a HUD, which is why hud_ is tested wherever it is used.
    hud_ = services_.makeHud ? services_.makeHud() : std::make_shared<TopUI>();
    if (hud_) {
        hudLayer_->addChild(hud_);
        hud_->addEventListener(TopUIEvent::PRESS_PAUSE, this, [this](platform::Event&) { sendClose(false); });
        hud_->initialize();
        // WEAPON_CHANGE was not listened to until now, so the HUD is told the starting weapon
        // directly.
        engine::WeaponData weapon = engine_.engine->weapon();
        hud_->updateRegularSword(weapon.num, weapon.type);
    }

    unsigned gems = engine_.engine->getGemsNumber();
    if (gems == 0) {
        // With no gems to collect, onGemCollected would never run to open the gates.
        engine_.engine->openGates();
        userData_.gemsToCollect = 0;
    } else {
        userData_.gemsToCollect = static_cast<int>(gems);
        listeningToGems_ = true;
        engine_.engine->addEventListener(engine::EngineEvents::GEM_COLLECTED, this,
                                         [this](platform::Event&) { onGemCollected(); });
    }
    if (hud_) hud_->updateGems(userData_.gemsToCollect);

    tick_ = std::make_unique<platform::Timer>(TICK_MS, 0, services_.runtime);
    tick_->addEventListener(platform::Timer::TIMER, this, [this](platform::Event&) { onTick(); });
    tick_->start();

    // The first tick measures from here and not from an older reference, which would take too much
    // off the clock.
    takeTimeReference();
    startLevelClock();
    // The clock's first report fails the level at once when no time is left, and a listener of
    // FAIL may destroy it; nothing below may run then.
    if (!*alive || state_ != State::Playing) return;

    statistics_ = services_.makeStatistics ? services_.makeStatistics(levelConfig_)
                                           : std::make_shared<LevelStatisticCollector>(levelConfig_);
    if (statistics_) {
        // The totals come from the engine, which has the level built by now.
        statistics_->setTotalMonsters(engine_.engine->numKillableMonsters());
        statistics_->setTotalScrolls(engine_.engine->numCollectableScrolls());
    }
    engine_.engine->runEngine();
    // The engine works in world units; the scale of its layer brings them to the size of the
    // stage.
    engineLayer_->setScaleX(screenScale_);
    engineLayer_->setScaleY(screenScale_);
    playBasicMusic();
    // The level can begin with a sword in hand, and no weapon change would then start this track.
    if (!engine_.engine->weapon().type.empty()) startIntenseMusic();
    // A pause set before play found no clock, so setPause only noted it. The clock was paused as
    // it was made; sound, engine and HUD follow here.
    if (paused_) {
        if (services_.sound) services_.sound->pauseAllSounds();
        engine_.engine->pause(true);
        if (hud_) hud_->setPause(true);
    }
}

void VevadGame::startLevelClock() {
    if (!levelConfig_->hasCountdown()) {
        // It only measures the time played: nothing runs out, and the HUD shows no clock.
        levelClock_ = std::make_shared<TickTimer>(false);
        if (paused_) levelClock_->pause();
        if (hud_) hud_->showClock(false);
        return;
    }
    // No extra loop: a time-out stands, and a revive after it gives the revive time (see saveVevad).
    countdown_ = std::make_shared<CountdownTickTimer>(userData_.time * 1000.0, 0, false);
    levelClock_ = countdown_;
    if (paused_) countdown_->pause();
    countdown_->addEventListener(TickTimerEvent::TICK, this, [this](platform::Event&) { countdownReport(); });
    countdown_->addEventListener(TickTimerEvent::SET, this, [this](platform::Event&) { countdownReport(); });
    countdown_->addEventListener(TickTimerEvent::COMPLETE, this, [this](platform::Event&) { onCountdownComplete(); });
    // Shows the starting time before the first tick arrives.
    countdownReport();
}

void VevadGame::takeTimeReference() { timeReference_ = static_cast<double>(services_.runtime->nowMs()); }

// Each beat of the timer gives the clock the real time passed and then renders one engine step.
// The clock goes first, so that a time-out ends the level without a further step.
void VevadGame::onTick() {
    if (!tick_ || !tick_->running()) return;
    auto alive = alive_;
    double now = static_cast<double>(services_.runtime->nowMs());
    double passed = now - timeReference_;
    // Moved on even while paused, so that no beat counts time twice.
    timeReference_ = now;
    if (levelClock_) {
        failedThisUpdate_ = false;
        auto clock = levelClock_;  // a report may end the level
        clock->update(passed);
        // fail stops the timer and destroy removes it; in either case the step below must not run.
        if (!*alive || !tick_ || !tick_->running()) return;
    }
    double coef = services_.device ? services_.device->fpsCoef() : 1.0;
    // No step runs during a pause and ticks_ stands still, so the numbers given to beforeRender
    // have no gaps and a recording keeps its timing.
    if (paused_) return;
    if (engine_.beforeRender) engine_.beforeRender(ticks_);
    ++ticks_;
    engine_.engine->render(coef);
    if (services_.addFPS && *alive) services_.addFPS(coef);
}

// Runs on each TICK and SET of the countdown and once when it is made. It is the place where the
// time shown, the time kept in userData_ and the time-out are brought together.
void VevadGame::countdownReport() {
    if (!countdown_ || state_ == State::Destroyed) return;
    int s = countdown_->remainingSeconds();
    // Only ever lowered: after added time the warnings resume below the last warned second.
    if (s < warningThreshold_) {
        // With a threshold of 10, say, a report of 9 plays the sound and lowers it to 9; another 9
        // is silent, and 8 plays again.
        warningThreshold_ -= 1;
        if (services_.sound) services_.sound->playSound("timeLow");
    }
    if (s > 0) {
        // Kept in whole seconds; the statistics take their time left from here when the exit
        // starts.
        userData_.time = s;
        if (hud_) hud_->updateTime(s);
        return;
    }
    userData_.time = 0;
    if (hud_) hud_->updateTime(0);
    // Once the player is exiting or dying the outcome is settled, and running out of time no
    // longer changes it.
    if (state_ == State::Playing) {
        // Set before fail, so that a COMPLETE arriving in the same clock update does not fail the
        // level a second time.
        failedThisUpdate_ = true;
        fail(LevelFailType::TIME_IS_OVER, -1);
    }
}

void VevadGame::onCountdownComplete() {
    // Left to handle is a countdown that completes without a report at zero having failed the
    // level.
    if (failedThisUpdate_ || state_ != State::Playing) return;
    userData_.time = 0;
    if (hud_) hud_->updateTime(0);
    fail(LevelFailType::TIME_IS_OVER, -1);
}

void VevadGame::onEngineEvent(platform::Event& event) {
    using E = engine::EngineEvents;
    if (state_ == State::Destroyed) return;
    const std::string& type = event.type();
    auto* engine = engine_.engine.get();
    if (type == E::SCROLL_COLLECTED) {
        const auto* data = event.dataAs<engine::PositionData>();
        // The statistics decide what a scroll is worth, and the engine only shows the figure at
        // the place of the find; without statistics it shows 0.
        int points = statistics_ ? statistics_->collectScroll() : 0;
        engine->showReceivePoints(points, data ? data->position : engine::Vec2{});
    } else if (type == E::HOURGLASS_COLLECTED) {
        // Counted as earned also in a level without a countdown, where no clock gains by it.
        userData_.earnedTime += engine::PlatfromerConstants::HOURGLASS_TIME_VALUE;
        if (countdown_) countdown_->addTime(engine::PlatfromerConstants::HOURGLASS_TIME_VALUE);
    } else if (type == E::MONSTER_KILLED) {
        const auto* data = event.dataAs<engine::MonsterKilledData>();
        int pick = services_.random ? services_.random->index(3) : 0;
        // A pick of 0 plays "monsterDeath1"; without a random source it is always that one.
        if (services_.sound) services_.sound->playSound("monsterDeath" + std::to_string(pick + 1));
        int points = statistics_ && data ? statistics_->killMonster(data->type) : 0;
        engine->showReceivePoints(points, data ? data->position : engine::Vec2{});
    } else if (type == E::WEAPON_CHANGE) {
        static const engine::WeaponData kNone{};
        const auto* data = event.dataAs<engine::WeaponData>();
        onWeaponChange(data ? *data : kNone);
    } else if (type == E::UPDATE_TIMED_WEAPON) {
        const auto* data = event.dataAs<engine::TimedWeaponData>();
        if (hud_ && data) hud_->updateTimedSword(data->left, data->from, "");
    } else if (type == E::SHOW_FUE_STEP) {
        const auto* data = event.dataAs<engine::FueStepData>();
        if (hud_ && data) hud_->showFUEStep(*data);
    } else if (type == E::SHOW_MONK_STORE) {
        dispatchEventWith(engine::VevadGameEvent::OPEN_IN_GAME_STORE, false, GameScoreData{score()});
    } else if (type == E::STARTED_EXIT) {
        if (state_ != State::Playing) return;
        // From here a death no longer counts, since the handlers for it ask for Playing or Dying.
        state_ = State::Exiting;
        if (hud_) hud_->lock(true);
        stopLevelClock();
        if (statistics_) {
            // The time left goes in before summarize, so that the summary can take it into
            // account.
            statistics_->setTimeLeft(static_cast<int>(userData_.time));
            statistics_->summarize();
        }
    } else if (type == E::REACHED_EXIT) {
        // Removed at once, so that the level is completed by a single report.
        engine->removeEventListener(E::REACHED_EXIT, this);
        // Playing is accepted too, for an exit that is reached without a STARTED_EXIT before it.
        if (state_ != State::Exiting && state_ != State::Playing) return;
        complete();
        if (state_ != State::Destroyed && services_.sound) services_.sound->playSound("wonLevel");
    } else if (type == E::VEVAD_DYING) {
        if (state_ != State::Playing) return;
        // Stops the clock but does not fail the level yet: that waits for VEVAD_DEAD, and no
        // time-out can come in between.
        state_ = State::Dying;
        if (hud_) hud_->lock(true);
        stopLevelClock();
    } else if (type == E::VEVAD_DEAD) {
        if (state_ != State::Playing && state_ != State::Dying) return;
        const auto* data = event.dataAs<engine::VevadDeadData>();
        // A death reported without data counts as a fall.
        std::string failType = data ? data->type : LevelFailType::KILLED_BY_FALLING;
        int monsterType = -1;
        if (data && failType == LevelFailType::KILLED_BY_MONSTER) monsterType = engine::toInt(data->monsterType);
        fail(failType, monsterType);
    }
}

void VevadGame::onGemCollected() {
    if (!listeningToGems_ || state_ == State::Destroyed) return;
    userData_.gemsToCollect -= 1;
    if (statistics_) statistics_->collectGem();
    if (hud_) hud_->updateGems(userData_.gemsToCollect);
    // With 2 gems the first lowers the count to 1, and the second brings it to 0 and opens the
    // gates.
    if (userData_.gemsToCollect <= 0) {
        listeningToGems_ = false;
        engine_.engine->removeEventListener(engine::EngineEvents::GEM_COLLECTED, this);
        engine_.engine->openGates();
        if (services_.sound) {
            services_.sound->playSound(kAllGemsSound);
            services_.sound->playSound(kDoorUnlockedSound);
        }
    }
}

void VevadGame::onWeaponChange(const engine::WeaponData& weapon) {
    if (weapon.num != 0) {
        if (services_.sound) services_.sound->playSound("gotSwordSound");
        startIntenseMusic();
    } else {
        // Starting the intense music stopped the basic one, also when the intense track was not loaded
        // and nothing took its place.
        stopIntenseMusic();
        playBasicMusic();
    }
    if (hud_) hud_->updateRegularSword(weapon.num, weapon.type);
}

void VevadGame::playBasicMusic() {
    if (services_.sound) services_.sound->playSound(kBasicMusic, 1, SoundDefines::INFINITE_LOOPS);
}

void VevadGame::startIntenseMusic() {
    // The channel also serves as the sign that the track is playing, so taking another sword does
    // not start it again.
    if (!services_.sound || intenseChannel_) return;
    intenseChannel_ = services_.sound->playSound(kIntenseMusic, 1, SoundDefines::DEFAULT_LOOPS);
    services_.sound->stopSound(kBasicMusic);
}

void VevadGame::stopIntenseMusic() {
    if (!intenseChannel_) return;
    intenseChannel_->stop();
    intenseChannel_.reset();
    if (services_.sound) services_.sound->stopSound(kIntenseMusic);
}

void VevadGame::stopLevelClock() {
    if (levelClock_) levelClock_->stop();
}

// Hands over three figures in whole seconds: time played, time left and the countdown's start. The
// last two are 0 in a level without a countdown.
void VevadGame::reportTimes() {
    if (services_.levelTimes && levelClock_) {
        services_.levelTimes(elapsedTime(), remainingTime(), countdown_ ? roundedSeconds(countdown_->startTime()) : 0);
    }
}

void VevadGame::stopMusic() {
    stopIntenseMusic();
    if (services_.sound) services_.sound->stopSound(kBasicMusic);
}

// Engine and timer are stopped, the times reported and the recording finished before COMPLETE goes
// out, because its listener may already take the level down.
void VevadGame::complete() {
    state_ = State::Completed;
    engine_.engine->stop();
    if (tick_) tick_->stop();
    reportTimes();
    stopMusic();
    finishEngine("complete");
    dispatchEventWith(engine::VevadGameEvent::COMPLETE, false, GameCompleteData{statistics_});
}

// Ends the attempt for a time-out as well as for a death; monsterType is -1 where no monster was
// the cause. The state stays Failed, which is what saveVevad asks for.
void VevadGame::fail(const std::string& type, int monsterType) {
    state_ = State::Failed;
    stopMusic();
    engine_.engine->stop();
    engine_.engine->timeIsOver();
    if (tick_) tick_->stop();
    reportTimes();
    finishEngine("fail");
    auto alive = alive_;
    dispatchEventWith(engine::VevadGameEvent::FAIL, false, GameFailData{type, monsterType, score()});
    // The sound comes after the event, so it has to be checked that the listener did not destroy
    // the level.
    if (*alive && state_ != State::Destroyed && services_.sound) services_.sound->playSound("lostLevel");
}

// A level can come here twice, with "fail" and then, after a revive, with its later end; a
// recording is then written again to the same path with the longer play.
void VevadGame::finishEngine(const std::string& outcome) {
    if (engine_.finished) engine_.finished(outcome);
}

void VevadGame::saveVevad() {
    if (state_ != State::Failed || !levelClock_) {
        Trace::warning("VevadGame: a revive without a failed level");
        return;
    }
    const double floor = engine::PlatfromerConstants::SAVE_VEVAD_TIME_VALUE;
    state_ = State::Playing;
    failedThisUpdate_ = false;
    // Tops the clock up to the floor and no further: with a floor of 30000 ms, 12000 left gains
    // 18000, while 45000 left gains nothing.
    if (countdown_ && countdown_->timeLeft() < floor) countdown_->addTime(floor - countdown_->timeLeft());
    // The stop of the death or the time-out ends; a pause of the flow, if any, stays.
    levelClock_->start();
    engine_.engine->saveVevad();
    // The time spent on the fail screen must not be taken off the clock by the next tick.
    takeTimeReference();
    if (tick_) tick_->start();
    if (hud_) hud_->lock(false);
    // fail stopped both tracks, so the music is started afresh, as in runGame.
    playBasicMusic();
    if (!engine_.engine->weapon().type.empty()) startIntenseMusic();
}

void VevadGame::applySword(const std::string& key) {
    if (engine_.engine && state_ != State::Destroyed) engine_.engine->applySword(key);
}

void VevadGame::removeMonk() {
    if (engine_.engine && state_ != State::Destroyed) engine_.engine->removeMonk();
}

// Only announces the wish to pause: the level runs on until setPause is called.
void VevadGame::sendClose(bool deactivated) {
    dispatchEventWith(engine::VevadGameEvent::PRESS_PAUSE, false, GameCloseData{score(), deactivated});
}

void VevadGame::deactivate() {
    // Nothing is sent when the level is already paused or its outcome is settled, so the listener
    // is not asked for a pause without need.
    if (!levelClock_ || !levelClock_->running() || paused_ || state_ != State::Playing) return;
    sendClose(true);
}

// The next tick then counts from now, and the time the application was suspended does not run off
// the clock.
void VevadGame::activateFromSuspend() { takeTimeReference(); }

void VevadGame::setPause(bool value) {
    // Noted even when there is no clock yet; runGame applies it later.
    paused_ = value;
    if (!levelClock_ || state_ == State::Destroyed) return;
    if (value) {
        levelClock_->pause();
        if (services_.sound) services_.sound->pauseAllSounds();
        engine_.engine->pause(true);
    } else {
        // Renewed before the clock resumes, so that the length of the pause is not counted as
        // play.
        takeTimeReference();
        levelClock_->resume();
        if (services_.sound) services_.sound->resumeAllSounds();
        engine_.engine->pause(false);
    }
    if (hud_) hud_->setPause(value);
}

int VevadGame::elapsedTime() const { return levelClock_ ? roundedSeconds(levelClock_->elapsed()) : 0; }

int VevadGame::remainingTime() const { return countdown_ ? countdown_->remainingSeconds() : 0; }

double VevadGame::timeSpent() const {
    if (!countdown_) return levelClock_ ? levelClock_->elapsed() / 1000.0 : 0.0;
    // A start of 60 s with 45 s left gives 15. Added time can leave more on the clock than at the
    // start, and the answer is then held at 0.
    return std::max(0.0, countdown_->startTime() - countdown_->timeLeft()) / 1000.0;
}

int VevadGame::score() const { return statistics_ ? statistics_->totalScore() : 0; }

void VevadGame::destroy() {
    if (state_ == State::Destroyed) return;
    // Read before the state is overwritten. A level that failed or was completed has already given
    // its outcome to finishEngine, so only one broken off in play reports "quit".
    bool wasRunning = state_ == State::Playing || state_ == State::Exiting || state_ == State::Dying;
    // State and flag change before anything is taken apart, so that a handler called meanwhile
    // returns early.
    state_ = State::Destroyed;
    *alive_ = false;
    if (services_.sound) services_.sound->stopAllSounds();
    if (discounted_ && services_.store) services_.store->setDiscountTo(0, weaponKeys());
    discounted_ = false;
    stopMusic();
    if (hud_) {
        hud_->removeAllListeners(this);
        hud_->destroy();
        hud_->removeFromParent();
        hud_.reset();
    }
    // The runtime is not owned by the level alone, and a listener left on it would call into an
    // object that is gone.
    if (keysListened_) services_.runtime->removeAllListeners(this);
    if (engine_.engine) {
        engine_.engine->removeAllListeners(this);
        // Has to come before engine_ is cleared, because the hook and the kit it reads from are
        // held there.
        if (wasRunning) finishEngine("quit");
        engine_.engine->destroy();
    }
    // Lets go of the hooks and the kit along with the engine.
    engine_ = LevelEngine{};
    removeChildren();
    if (tick_) {
        tick_->stop();
        tick_->removeAllListeners(this);
        tick_.reset();
    }
    if (levelClock_) {
        levelClock_->stop();
        levelClock_->removeAllListeners(this);
        levelClock_.reset();
    }
    // The same object as levelClock_ in a level with a countdown, so it is already stopped and
    // only this reference is left to drop.
    countdown_.reset();
    if (statistics_) statistics_->destroy();
    statistics_.reset();
}

}  // namespace quorvale

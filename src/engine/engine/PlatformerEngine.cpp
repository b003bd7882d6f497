#include "engine/engine/PlatformerEngine.hpp"

#include <algorithm>
#include <cmath>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/Trace.hpp"
#include "engine/collisions/Collisions.hpp"
#include "engine/collisions/CollisionsManager.hpp"
#include "engine/controls/ControllersManager.hpp"
#include "engine/controls/MovementsManager.hpp"
#include "engine/core/EventData.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/core/Random.hpp"
#include "engine/level/LevelConfig.hpp"
#include "engine/vevad/VevadEvent.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Juggler.hpp"
#include "platform/Transitions.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace quorvale::engine {

// The walk into the gate: the ninja's x eases out toward the gate over 0.8 s (y is left to the
// movements).
class ExitWalk final : public platform::IAnimatable {
public:
    explicit ExitWalk(Vevad& vevad) : vevad_(vevad) {}
    void start(double toX, double seconds) {
        fromX_ = vevad_.position().x;
        toX_ = toX;
        seconds_ = seconds;
        elapsed_ = 0;
        done_ = false;
    }
    void advanceTime(double seconds) override {
        if (done_) return;
        elapsed_ = std::min(seconds_, elapsed_ + seconds);
        const double t = elapsed_ / seconds_;
        const double eased = -t * (t - 2);  // quadratic ease-out
        vevad_.setPosition({fromX_ + (toX_ - fromX_) * eased, vevad_.position().y});
        if (elapsed_ >= seconds_) done_ = true;
    }
    bool isFinished() const override { return done_; }
    void cancel() { done_ = true; }

private:
    Vevad& vevad_;
    double fromX_ = 0;
    double toX_ = 0;
    double seconds_ = 1;
    double elapsed_ = 0;
    bool done_ = true;
};

namespace {

const std::map<std::string, std::string> kTimedLoops = {
    {"sword_time_fireknukles", "flaming_fire_knuckle"},
    {"sword_time_laserbeam", "laser_beam_sword"},
    {"sword_time_chainsaw", "flaming_chainsaw"},
};

const std::string kNoKiller;

pugi::xml_node rootOf(const pugi::xml_node& node) {
    if (node.type() != pugi::node_document) return node;
    return node.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
}

}  // namespace

PlatformerEngine::PlatformerEngine(EngineSetup setup)
    : setup_(std::move(setup)),
      waits_{{{&VevadEvent::ANIM_KNOCKED_COMPLETED, &PlatformerEngine::onKnockedCompleted, false, nullptr},
              {&VevadEvent::ANIM_DIES_COMPLETED, &PlatformerEngine::onDiesCompleted, false, nullptr},
              {&VevadEvent::ANIM_GO_TO_GATE_COMPLETED, &PlatformerEngine::onGoToGateCompleted, false, nullptr}}} {
    weaponEvent_.data<WeaponData>().type.reserve(kNameRoom);
    killEvent_.data<MonsterKilledData>().type.reserve(kNameRoom);
    fueEvent_.data<FueStepData>().stepId.reserve(kNameRoom);
    deadEvent_.data<VevadDeadData>().type.reserve(kNameRoom);
    deadEvent_.data<VevadDeadData>().monsterType.reserve(kNameRoom);
    for (const pugi::xml_node& element : rootOf(setup_.gameConfig).child("swords").children("sword")) {
        SwordConfig sword;
        sword.deserialize(element);
        swords_[sword.key] = sword;
    }
    if (!setup_.swordConfig)
        setup_.swordConfig = [this](const std::string& key) -> const SwordConfig* {
            const auto it = swords_.find(key);
            return it == swords_.end() ? nullptr : &it->second;
        };
}

PlatformerEngine::~PlatformerEngine() { destroy(); }

bool PlatformerEngine::init(std::shared_ptr<platform::DisplayObjectContainer> container,
                            const pugi::xml_node& physicsXML, LevelUserData& userData, LevelIssues* issues) {
    if (state_ != State::Created) return false;
    LevelIssues local;
    LevelIssues& faults = issues ? *issues : local;
    if (!setup_.context.clock || !setup_.context.random || !setup_.viewFactory) {
        faults.add("the engine needs a clock, a random source and a view");
        return false;
    }
    userData_ = &userData;
    container_ = std::move(container);
    // The watchdogs, the view's answers and the exit walk: room for them all before the level starts.
    setup_.context.clock->reserve(kClockRoom, kClockRoom);
    model_ = std::make_unique<WorldModel>(setup_.context);
    if (!model_->initialize(physicsXML, constants().ASSETS_SCALE_FACTOR, setup_.gameConfig, faults)) {
        Trace::warning("level cannot be played: " + faults.summary());
        model_.reset();
        userData_ = nullptr;
        return false;
    }
    vevad_ = model_->vevad();
    vevad_->setRageFaster(userData.moveFaster);
    vevad_->hasBackpack = userData.backpack;
    // A backpack holds at most every crate of the level and the start weapon.
    vevad_->reserveWeapons(model_->crates().size() + 1);
    exitWalk_ = std::make_shared<ExitWalk>(*vevad_);
    listenForViewAnswers();

    collisions_ = std::make_unique<Collisions>(*model_);
    collisionsManager_ = std::make_unique<CollisionsManager>(*collisions_);
    movements_ = std::make_unique<MovementsManager>(*collisions_);
    controls_ = std::make_unique<ControllersManager>();
    view_ = setup_.viewFactory(*model_, container_);

    movements_->init(*model_, *this);
    collisionsManager_->init(*model_, *this, setup_.context);
    controls_->init(*model_, *this, setup_.gestures, rootOf(setup_.gameConfig).child("gestures"));

    fallMargin_ = static_cast<int>(model_->area().height + 100 * constants().ASSETS_SCALE_FACTOR);
    state_ = State::Running;

    if (userData.swordType != "-1") applySword(userData.swordType, true);

    view_->addEventListener(IWorldView::READY, this, [this](platform::Event&) {
        view_->removeEventListener(IWorldView::READY, this);
        cancel(readyWatchdog_, waitClock());
        if (ready_) return;
        ready_ = true;
        dispatchEventWith(EngineEvents::READY);
    });
    view_->initialize(userData.globalLevelIndex);
    view_->runWorld();
    if (!ready_ && state_ == State::Running)
        readyWatchdog_ = waitClock()->delayCall([this] { readyWithoutView(); }, setup_.viewReadyTimeout);
    return true;
}

void PlatformerEngine::readyWithoutView() {
    readyWatchdog_.reset();
    if (ready_) return;
    Trace::warning("the level view never reported ready; starting without it");
    view_->removeEventListener(IWorldView::READY, this);
    ready_ = true;
    dispatchEventWith(EngineEvents::READY);
}

void PlatformerEngine::render(double frameRateCoef) {
    if (state_ != State::Running) return;
    ++steps_;
    vevad_->setFrameRateCoef(frameRateCoef);
    movements_->moveAll(*userData_, frameRateCoef);
    collisionsManager_->processCollisions();
    collisionsManager_->keepVevadInsideArea();
    timedWeaponClock();
    // Also where the level has no fall area: a ninja that falls out of the level always dies.
    fallCheck();
    view_->render();
}

void PlatformerEngine::pause(bool state) {
    if (view_) view_->pause(state);
}

void PlatformerEngine::showReceivePoints(double value, const Vec2& position) {
    if (view_) view_->drawReceivePoints(value, position);
}

unsigned PlatformerEngine::getGemsNumber() const { return model_ ? static_cast<unsigned>(model_->gems().size()) : 0; }

int PlatformerEngine::numCollectableScrolls() const { return model_ ? static_cast<int>(model_->scrolls().size()) : 0; }

int PlatformerEngine::numKillableMonsters() {
    if (!numKillableMonsters_) {
        int count = 0;
        if (model_)
            for (const Monster* monster : model_->monsters())
                if (monster->killable) ++count;
        numKillableMonsters_ = count;
    }
    return *numKillableMonsters_;
}

WeaponData PlatformerEngine::weapon() const {
    const WeaponBase* held = vevad_ ? vevad_->currentWeapon() : nullptr;
    return held ? WeaponData{held->strikes, held->key()} : WeaponData{};
}

void PlatformerEngine::destroy() {
    if (state_ == State::Destroyed) return;
    state_ = State::Destroyed;
    if (controls_) controls_->destroy();
    if (collisionsManager_) collisionsManager_->destroy();
    if (movements_) movements_->destroy();
    stopTimedChannel();
    cancel(blink_);
    cancel(invulnerability_);
    cancel(readyWatchdog_, waitClock());
    for (ViewWait& wait : waits_) {
        wait.waiting = false;
        cancel(wait.watchdog);
    }
    if (view_) {
        view_->removeAllListeners(this);
        view_->destroy();
    }
    killerType_.reset();
    if (vevad_) vevad_->removeAllListeners(this);
    if (exitWalk_) {
        exitWalk_->cancel();
        setup_.context.clock->remove(exitWalk_.get());
        exitWalk_.reset();
    }
    view_.reset();
    controls_.reset();
    collisionsManager_.reset();
    movements_.reset();
    collisions_.reset();
    if (model_) model_->destroy();
    model_.reset();
    vevad_ = nullptr;
    lastMonk_ = nullptr;
    container_.reset();
    removeEventListeners();
}

// ----- helpers -----

std::shared_ptr<platform::DelayedCall> PlatformerEngine::later(double seconds, std::function<void()> call) {
    return setup_.context.clock->delayCall(std::move(call), seconds);
}

void PlatformerEngine::cancel(std::shared_ptr<platform::DelayedCall>& call) { cancel(call, setup_.context.clock); }

void PlatformerEngine::cancel(std::shared_ptr<platform::DelayedCall>& call, platform::Juggler* clock) {
    if (!call) return;
    call->cancel();
    if (clock) clock->remove(call.get());
    call.reset();
}

platform::Juggler* PlatformerEngine::waitClock() const {
    return setup_.context.waitClock ? setup_.context.waitClock : setup_.context.clock;
}

void PlatformerEngine::playSound(const std::string& name) {
    if (setup_.context.sound) setup_.context.sound->playSound(name);
}

void PlatformerEngine::trackFueStep(int step, const std::string& name) {
    if (setup_.context.telemetry) setup_.context.telemetry->trackFueEvent({step, name, "FUE"}, true);
}

void PlatformerEngine::listenForViewAnswers() {
    for (std::size_t i = 0; i < waits_.size(); ++i)
        vevad_->addEventListener(*waits_[i].type, this, [this, i](platform::Event&) {
            if (waits_[i].waiting) (this->*waits_[i].answer)();
        });
}

void PlatformerEngine::waitForView(ViewAnswer answer) {
    ViewWait& wait = waits_[answer];
    wait.waiting = true;
    cancel(wait.watchdog);
    wait.watchdog = later(setup_.viewAnswerTimeout, [this, answer] { viewNeverAnswered(answer); });
}

void PlatformerEngine::viewNeverAnswered(ViewAnswer answer) {
    ViewWait& wait = waits_[answer];
    wait.watchdog.reset();
    Trace::warning("the ninja's view never answered " + *wait.type + "; going on without it");
    (this->*wait.answer)();
}

void PlatformerEngine::stopWaiting(ViewAnswer answer) {
    ViewWait& wait = waits_[answer];
    wait.waiting = false;
    cancel(wait.watchdog);
}

// ----- command state -----

void PlatformerEngine::stopMotion() {
    if (controls_) controls_->stopMotion();
}

void PlatformerEngine::resetSideMotion() {
    if (controls_) controls_->onResetSideKey();
}

void PlatformerEngine::makeAdditionalPlatformsCollisionCheck() {
    if (state_ == State::Running) collisionsManager_->checkPlatformsCollisions();
}

// ----- weapons -----

void PlatformerEngine::applySword(const std::string& key, bool rageSword) {
    if (state_ != State::Running) return;
    const SwordConfig* config = setup_.swordConfig(key);
    if (!config) {
        Trace::warning("no weapon configuration for \"" + key + "\"; nothing given");
        return;
    }
    if (WeaponBase* held = vevad_->currentWeapon(); held && held->isTimed())
        held->weaponTimedSavedTime = levelClockSeconds();
    vevad_->addWeapon(*config, levelClockSeconds());
    updateWeapon();
    if (!rageSword) weaponMessageEvent_.send(*vevad_);
}

void PlatformerEngine::sendWeaponChange() {
    weaponEvent_.send<WeaponData>(*this, [&](WeaponData& data) {
        const WeaponBase* held = vevad_ ? vevad_->currentWeapon() : nullptr;
        data.num = held ? held->strikes : 0;
        if (held)
            data.type.assign(held->key());  // in the storage the event has
        else
            data.type.clear();
    });
}

void PlatformerEngine::updateWeapon() {
    if (!vevad_) return;
    sendWeaponChange();
    const WeaponBase* held = vevad_->currentWeapon();
    if (held && held->time > 0) {
        if (!timedChannel_ && setup_.context.sound) {
            const auto loop = kTimedLoops.find(held->key());
            if (loop != kTimedLoops.end())
                timedChannel_ = setup_.context.sound->playSound(loop->second, 1, SoundDefines::INFINITE_LOOPS);
        }
    } else {
        stopTimedChannel();
    }
}

void PlatformerEngine::stopTimedChannel() {
    if (!timedChannel_) return;
    timedChannel_->stop();
    timedChannel_.reset();
}

void PlatformerEngine::timedWeaponClock() {
    WeaponBase* held = vevad_->currentWeapon();
    if (!held || !held->isTimed()) return;
    const int now = levelClockSeconds();
    if (held->weaponTimedSavedTime != -1) {
        held->weaponTimedStartTime -= held->weaponTimedSavedTime - now;
        held->weaponTimedSavedTime = -1;
    }
    const int elapsed = held->weaponTimedStartTime - now;
    held->weaponTimedElapsedTime = elapsed;
    timedWeaponEvent_.send<TimedWeaponData>(*this, [&](TimedWeaponData& data) {
        data.from = held->time;
        data.left = held->time - elapsed;
    });
    if (elapsed >= held->time) {
        vevad_->breakWeapon();
        updateWeapon();
    }
}

void PlatformerEngine::parkTimedWeapon() {
    if (WeaponBase* held = vevad_ ? vevad_->currentWeapon() : nullptr; held && held->isTimed())
        held->weaponTimedSavedTime = levelClockSeconds();
}

int PlatformerEngine::levelClockSeconds() const {
    if (userData_->levelTime != LevelConfig::NO_COUNTDOWN) return static_cast<int>(userData_->time);
    // Without a countdown the record's time stays 0: the whole seconds played, counted down from 0,
    // serve instead, so that a timed weapon still runs out.
    return -static_cast<int>(steps_ * kStepMs / 1000);
}

void PlatformerEngine::timeIsOver() { parkTimedWeapon(); }

// ----- pick-ups, monsters, the monk, switches -----

void PlatformerEngine::vevadTakeScroll(const Vec2& position) {
    scrollEvent_.send<PositionData>(*this, [&](PositionData& data) { data.position = position; });
}

void PlatformerEngine::vevadTakeHourglass() {
    hourglassEvent_.send(*this);
    if (WeaponBase* held = vevad_ ? vevad_->currentWeapon() : nullptr; held && held->isTimed())
        held->weaponTimedStartTime += static_cast<int>(PlatfromerConstants::HOURGLASS_TIME_VALUE / 1000);
}

void PlatformerEngine::gemPickedUp() { gemEvent_.send(*this); }

void PlatformerEngine::vevadTakeCrate(Crate& crate) {
    if (userData_->globalLevelIndex == 2) trackFueStep(14, "ObtainSword");
    applySword(crate.swordSKU());
}

void PlatformerEngine::killMonster(const std::string& type, const Vec2& position) {
    killEvent_.send<MonsterKilledData>(*this, [&](MonsterKilledData& data) {
        data.type.assign(type);
        data.position = position;
    });
}

void PlatformerEngine::vevadHitMonk(Monk& monk) {
    vevad_->monkToIgnore = &monk;
    lastMonk_ = &monk;
    monkStoreEvent_.send(*this);
}

void PlatformerEngine::removeMonk() {
    if (!lastMonk_ || !model_) return;
    lastMonk_->setDead(true);
    std::erase(model_->monks(), lastMonk_);
    lastMonk_ = nullptr;
}

void PlatformerEngine::vevadHitSwitcher(const std::string& color) {
    // In list order; each opened door leaves the list before the next is looked at.
    auto& doors = model_->doors();
    for (std::size_t i = 0; i < doors.size();) {
        SwitcherDoor* door = doors[i];
        if (door->color != color) {
            ++i;
            continue;
        }
        door->openDoor();
        std::erase(doors, door);
        std::erase(model_->platforms(), static_cast<Platform*>(door));
    }
}

void PlatformerEngine::openGates() {
    if (!model_) return;
    model_->setGateIsOpened(true);
    openGateEvent_.send(*vevad_);
}

// ----- hits, knock-back, death -----

void PlatformerEngine::hitVevad(Monster& monster) {
    // Once dying (two monsters in one tick, a hit during a fall) a hit costs nothing more.
    if (vevad_->invulnerable || vevad_->dying() || vevad_->dead()) return;
    --userData_->lives;
    if (setup_.context.telemetry) {
        const Vec2& at = vevad_->position();
        setup_.context.telemetry->trackCustomEvent(
            "HitTaken",
            {{"LevelSelected", "Level" + std::to_string(setup_.context.currentLevelPlay + 1)},
             {"HitLocation", "X:" + std::to_string(static_cast<long long>(at.x)) +
                                 ",Y:" + std::to_string(static_cast<long long>(at.y))}},
            true);
    }
    if (userData_->lives <= 0) {
        stopTimedChannel();
        vevad_->setDying(true);
        stopMotion();
        killerType_ = monster.type();
        playSound("vevadDiedVO" + std::to_string(1 + random().index(6)));
        playSound("vevadDiedSFX");
        view_->gameComplete();
        waitForView(DIES);
        diesEvent_.send(*vevad_);
        removeVevadFromLantern(nullptr);
        dyingEvent_.send(*this);
        return;
    }
    playSound("vevadHitVO" + std::to_string(1 + random().index(4)));
    playSound("vevadHitSFX");
    knockBack();
}

void PlatformerEngine::knockBack() {
    vevad_->invulnerable = true;
    waitForView(KNOCKED);
    vevad_->setPositionState(PositionStateId::Knocked);
}

void PlatformerEngine::onKnockedCompleted() {
    stopWaiting(KNOCKED);
    // A fall begun during the knock stays a fall.
    if (!fallDeath_) vevad_->setDying(false);
    hitVevadEvent_.send<FlagData>(*vevad_, [](FlagData& data) { data.state = true; });
    blinkVisible_ = true;
    cancel(blink_);
    blink_ = later(0.1, [this] { blinkStep(); });
    cancel(invulnerability_);
    invulnerability_ = later(2.0, [this] { endInvulnerability(); });
    if (!vevad_->onLantern) vevad_->setPositionState(PositionStateId::Normal);
}

void PlatformerEngine::blinkStep() {
    blinkVisible_ = !blinkVisible_;
    vevad_->invulnerableVisible = blinkVisible_;
    if (vevad_->onLantern && vevad_->lanternToIgnore) vevad_->lanternToIgnore->vevadVisible = blinkVisible_;
    blink_ = later(0.1, [this] { blinkStep(); });
}

void PlatformerEngine::endInvulnerability() {
    invulnerability_.reset();
    vevad_->invulnerable = false;
    hitVevadEvent_.send<FlagData>(*vevad_, [](FlagData& data) { data.state = false; });
    if (vevad_->lanternToIgnore) vevad_->lanternToIgnore->vevadVisible = true;
    cancel(blink_);
}

void PlatformerEngine::onDiesCompleted() {
    stopWaiting(DIES);
    if (vevad_->dead()) return;
    vevad_->setDead(true);
    sendDead(VevadDeadData::KILLED_BY_MONSTER, killerType_ ? *killerType_ : kNoKiller);
    killerType_.reset();
    parkTimedWeapon();
}

void PlatformerEngine::vevadGetToFallDeathArea() {
    stopMotion();
    vevad_->setDying(true);
    fallDeath_ = true;
}

void PlatformerEngine::fallCheck() {
    if (vevad_->dead() || !(vevad_->position().y > fallMargin_)) return;
    vevad_->freeze();
    vevad_->setDead(true);
    parkTimedWeapon();
    if (killerType_)
        sendDead(VevadDeadData::KILLED_BY_MONSTER, *killerType_);
    else
        sendDead(VevadDeadData::KILLED_BY_FALLING, kNoKiller);
    stopWaiting(DIES);
    killerType_.reset();
}

void PlatformerEngine::sendDead(const std::string& type, const std::string& monsterType) {
    deadEvent_.send<VevadDeadData>(*this, [&](VevadDeadData& data) {
        data.type.assign(type);
        data.monsterType.assign(monsterType);
    });
}

void PlatformerEngine::removeVevadFromLantern(Lantern* lanternAttached) {
    Lantern* lantern = lanternAttached ? lanternAttached : vevad_->freeze(false);
    if (!vevad_->onLantern) return;
    vevad_->onLantern = false;
    if (lantern) lantern->attachVevad(0, false);
    vevad_->setVelocityY(0);
    vevad_->setPositionState(PositionStateId::Normal);
}

void PlatformerEngine::saveVevad() {
    if (state_ != State::Running) return;
    vevad_->setDying(false);
    vevad_->setDead(false);
    vevad_->justCollidedWithLantern = false;
    vevad_->justCollidedWithShadow = false;
    fallDeath_ = false;
    model_->putVevadToInitialPosition();
    vevad_->setVelocityY(0);
    if (Lantern* lantern = vevad_->freeze(false)) removeVevadFromLantern(lantern);
    knockBack();
    view_->gameContinue();
}

// ----- the exit -----

void PlatformerEngine::vevadReachedExit(double gateX, double gateY) {
    (void)gateY;
    stopTimedChannel();
    stopMotion();
    vevad_->reachedExit = true;
    playSound("reachedDoor");
    waitForView(GO_TO_GATE);
    goToGateEvent_.send(*vevad_);
    startedExitEvent_.send(*this);
    exitWalk_->start(gateX + 20 * constants().ASSETS_SCALE_FACTOR, 0.8);
    if (!setup_.context.clock->contains(exitWalk_.get())) setup_.context.clock->add(exitWalk_);
    view_->gameComplete();
}

void PlatformerEngine::onGoToGateCompleted() {
    stopWaiting(GO_TO_GATE);
    reachedExitEvent_.send(*this);
}

// ----- shadows and hints -----

void PlatformerEngine::putVevadToShadow(Shadow& shadow, bool hide) {
    if (vevad_->currentShadow() == &shadow && (hide || vevad_->insideShadow())) return;
    if (userData_->globalLevelIndex == 2) trackFueStep(16, "EnterFogLevel3");
    stopMotion();
    vevad_->setCurrentShadow(&shadow);
    vevad_->setInsideShadow(hide);
    const double s = constants().ASSETS_SCALE_FACTOR;
    const double dx = std::trunc((vevad_->facing() == Direction::Left ? 11 : 5) * s);
    vevad_->move(shadow.bounds().x + dx, shadow.bounds().y - std::trunc(4 * s), true);
    vevad_->freeze(hide);
    vevad_->setCollisionCurrent(Contact::None);
}

void PlatformerEngine::checkShadowTap(Shadow& shadow) {
    if (vevad_->currentShadow() == &shadow) {
        if (vevad_->insideShadow()) {
            vevad_->setInsideShadow(false);
            vevad_->freeze(false);
        } else {
            vevad_->setCurrentShadow(nullptr);
            putVevadToShadow(shadow, true);
        }
        return;
    }
    putVevadToShadow(shadow, true);
}

Shadow* PlatformerEngine::didITouchAShadow(Vec2 tapPosition) {
    const double scale = constants().SCREEN_SCALE_FACTOR;
    if (!(scale > 0) || !collisions_) return nullptr;
    const double offsetX = container_ ? container_->x() : 0;
    const double offsetY = container_ ? container_->y() : 0;
    const Vec2 world{(tapPosition.x - offsetX) / scale, (tapPosition.y - offsetY) / scale};
    Shadow* shadow = collisions_->getTappedShadow(world, model_->shadows());
    if (shadow && shadow != vevad_->currentShadow()) {
        if (userData_->globalLevelIndex == 1) trackFueStep(10, "ExitFogClickLevel2");
        if (userData_->globalLevelIndex == 2) trackFueStep(17, "ExitFogClickLevel3");
    }
    return shadow;
}

void PlatformerEngine::darkBG(bool state) {
    if (view_) view_->darkBG(state);
}

void PlatformerEngine::sendShowFueStep(const std::string& fueId) {
    const Shadow* target = nullptr;
    if (fueId == "fueStepShadow") {
        if (vevad_->currentShadow()) {
            const auto& shadows = model_->shadows();
            for (std::size_t i = 0; i < shadows.size() && i < 2; ++i)
                if (shadows[i] != vevad_->currentShadow()) {
                    target = shadows[i];
                    break;
                }
        }
        if (userData_->globalLevelIndex == 1) trackFueStep(9, "EnterFogLevel2");
    }
    fueEvent_.send<FueStepData>(*this, [&](FueStepData& data) {
        data.stepId.assign(fueId);
        data.point = FueStepData{}.point;
        data.container.reset();
        data.position.reset();
        if (!target) return;
        const double s = constants().ASSETS_SCALE_FACTOR;
        data.point = {0, 0};
        data.container = container_;
        data.position =
            Vec2{target->position().x + 15 * s * target->scaleX(), target->position().y + 40 * s * target->scaleY()};
    });
}

}  // namespace quorvale::engine

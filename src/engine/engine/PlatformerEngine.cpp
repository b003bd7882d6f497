/*
 * Builds one level's model, collision utilities, managers, view and rules, steps them in a fixed
 * order and takes them down again. init() has to succeed before render() does anything, and
 * destroy() is final, since init() accepts only the Created state. The collision response and the
 * controls call back into the engine, which hands each rule operation to one rule object; the
 * rules share the model, the ninja, the view and the user data through seams_. When a rule waits
 * for an animation, a watchdog answers in the view's place if the view stays silent.
 */
#include "engine/engine/PlatformerEngine.hpp"

#include "app/core/Trace.hpp"
#include "engine/collisions/Collisions.hpp"
#include "engine/collisions/CollisionsManager.hpp"
#include "engine/controls/ControllersManager.hpp"
#include "engine/controls/MovementsManager.hpp"
#include "engine/core/LevelIssues.hpp"
#include "engine/rules/GateRules.hpp"
#include "engine/rules/LifeRules.hpp"
#include "engine/rules/MonkRules.hpp"
#include "engine/rules/PickUpRules.hpp"
#include "engine/rules/ShadowRules.hpp"
#include "engine/rules/SwitchRules.hpp"
#include "engine/rules/WeaponRules.hpp"
#include "engine/vevad/VevadEvent.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Juggler.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace quorvale::engine {

namespace {

// A document's first child can be a declaration or a comment, so the first element is searched
// for. A node that is no document, the empty node included, comes back unchanged.
pugi::xml_node rootOf(const pugi::xml_node& node) {
    if (node.type() != pugi::node_document) return node;
    return node.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
}

}  // namespace

// The entries of waits_ must stand in the order of ViewAnswer's values, because an answer is cast
// to an index and an index back to an answer.
PlatformerEngine::PlatformerEngine(EngineSetup setup)
    : setup_(std::move(setup)),
      seams_{*this, *this, *this, setup_.context},
      waits_{{{&VevadEvent::ANIM_KNOCKED_COMPLETED, false, nullptr},
              {&VevadEvent::ANIM_DIES_COMPLETED, false, nullptr},
              {&VevadEvent::ANIM_GO_TO_GATE_COMPLETED, false, nullptr}}} {
    for (const pugi::xml_node& element : rootOf(setup_.gameConfig).child("swords").children("sword")) {
        SwordConfig sword;
        sword.deserialize(element);
        // Of two swords with the same key, the later one in the configuration wins.
        swords_[sword.key] = sword;
    }
    // A lookup given in the setup takes precedence. The default one returns pointers into swords_,
    // which stay good because the map is filled only here.
    if (!setup_.swordConfig)
        setup_.swordConfig = [this](const std::string& key) -> const SwordConfig* {
            const auto it = swords_.find(key);
            return it == swords_.end() ? nullptr : &it->second;
        };
}

PlatformerEngine::~PlatformerEngine() { destroy(); }

bool PlatformerEngine::init(std::shared_ptr<platform::DisplayObjectContainer> container,
                            const pugi::xml_node& physicsXML, LevelUserData& userData, LevelIssues* issues) {
    // A failed init() leaves the state at Created, so another attempt is allowed; a running or
    // destroyed engine refuses without adding a fault.
    if (state_ != State::Created) return false;
    LevelIssues local;
    LevelIssues& faults = issues ? *issues : local;
    if (!setup_.context.clock || !setup_.context.random || !setup_.viewFactory) {
        faults.add("the engine needs a clock, a random source and a view");
        return false;
    }
    // Only the address is kept and each step reads through it, so the caller's object must outlive
    // the run.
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
    listenForViewAnswers();

    collisions_ = std::make_unique<Collisions>(*model_);
    collisionsManager_ = std::make_unique<CollisionsManager>(*collisions_);
    movements_ = std::make_unique<MovementsManager>(*collisions_);
    controls_ = std::make_unique<ControllersManager>();
    view_ = setup_.viewFactory(*model_, container_);

    movements_->init(*model_, *this);
    collisionsManager_->init(*model_, *this, setup_.context);
    controls_->init(*model_, *this, setup_.gestures, rootOf(setup_.gameConfig).child("gestures"));

    // The area's height plus a scaled 100, cut to a whole number: height 600 with a factor of 2
    // gives 800. It has to be known before makeRules(), which hands it to the life rules.
    fallMargin_ = static_cast<int>(model_->area().height + 100 * constants().ASSETS_SCALE_FACTOR);
    makeRules();
    // Set before the start weapon is given, because applySword() ignores calls in any other state.
    state_ = State::Running;

    // The text "-1" stands for no start weapon; any other key is applied with the rage flag set.
    if (userData.swordType != "-1") applySword(userData.swordType, true);

    // Subscribed before runWorld(), since a view without crates reports ready inside that call.
    // The ready_ flag keeps the engine's own event to one, whether the view or the watchdog comes
    // first.
    view_->addEventListener(IWorldView::READY, this, [this](platform::Event&) {
        view_->removeEventListener(IWorldView::READY, this);
        RuleSeams::cancel(readyWatchdog_, waitClock());
        if (ready_) return;
        ready_ = true;
        dispatchEventWith(EngineEvents::READY);
    });
    view_->initialize(userData.globalLevelIndex);
    std::vector<IWorldView::WeaponLook> weapons;
    weapons.reserve(swords_.size());
    // The looks point at the strings inside swords_, not at copies, so they remain valid after
    // this local vector is gone.
    for (const auto& [key, sword] : swords_) weapons.push_back({&sword.key, &sword.texture});
    view_->prepareWeapons(weapons);
    view_->runWorld();
    // Needed only when the view has not already reported during runWorld().
    if (!ready_ && state_ == State::Running)
        readyWatchdog_ = waitClock()->delayCall([this] { readyWithoutView(); }, setup_.viewReadyTimeout);
    return true;
}

// The seams are filled before any rule is made, and the weapon rules come before the pick-up, life
// and gate rules, which take a reference to them.
void PlatformerEngine::makeRules() {
    seams_.model = model_.get();
    seams_.vevad = vevad_;
    seams_.userData = userData_;
    seams_.view = view_.get();
    weapons_ = std::make_unique<WeaponRules>(seams_, setup_.swordConfig);
    pickUps_ = std::make_unique<PickUpRules>(seams_, *weapons_);
    lives_ = std::make_unique<LifeRules>(seams_, *weapons_, fallMargin_);
    shadows_ = std::make_unique<ShadowRules>(seams_, *collisions_, container_);
    switches_ = std::make_unique<SwitchRules>(seams_);
    monks_ = std::make_unique<MonkRules>(seams_);
    gate_ = std::make_unique<GateRules>(seams_, *weapons_);
}

// Undoes makeRules() in reverse, so the weapon rules outlast those that refer to them. Clearing
// the seams leaves no pointer to the model or view that destroy() frees next.
void PlatformerEngine::dropRules() {
    gate_.reset();
    monks_.reset();
    switches_.reset();
    shadows_.reset();
    lives_.reset();
    pickUps_.reset();
    weapons_.reset();
    seams_.model = nullptr;
    seams_.vevad = nullptr;
    seams_.userData = nullptr;
    seams_.view = nullptr;
}

// Runs from the watchdog when the view stayed silent. The listener is removed so that a late
// report cannot announce the level a second time.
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
    ++seams_.steps;
    vevad_->setFrameRateCoef(frameRateCoef);
    // Moving comes first, so that collisions are resolved on this step's positions. The area
    // bounds follow, the fall check sees the resulting position, and the view draws the finished
    // step.
    movements_->moveAll(*userData_, frameRateCoef);
    collisionsManager_->processCollisions();
    collisionsManager_->keepVevadInsideArea();
    weapons_->timedWeaponClock();
    // Also where the level has no fall area: a ninja that falls out of the level always dies.
    lives_->fallCheck();
    view_->render();
}

// Only the view is told. The state stays Running, so the simulation stands still only if the owner
// stops calling render().
void PlatformerEngine::pause(bool state) {
    if (view_) view_->pause(state);
}

void PlatformerEngine::showReceivePoints(double value, const Vec2& position) {
    if (view_) view_->drawReceivePoints(value, position);
}

unsigned PlatformerEngine::getGemsNumber() const { return model_ ? static_cast<unsigned>(model_->gems().size()) : 0; }

int PlatformerEngine::numCollectableScrolls() const { return model_ ? static_cast<int>(model_->scrolls().size()) : 0; }

int PlatformerEngine::numKillableMonsters() {
    // Ask only after init(): a first call without a model stores 0, and that remains the answer.
    if (!numKillableMonsters_) {
        int count = 0;
        if (model_)
            for (const Monster* monster : model_->monsters())
                if (monster->killable) ++count;
        numKillableMonsters_ = count;
    }
    return *numKillableMonsters_;
}

WeaponData PlatformerEngine::weapon() const { return weapons_ ? weapons_->weapon() : WeaponData{}; }

// The state changes first, so a nested call returns at once and render() does nothing more.
// Managers and watchdogs are stopped while the objects they use still exist; then the rules go,
// then the view, managers and collisions, and the model last, because the others were built on it.
void PlatformerEngine::destroy() {
    if (state_ == State::Destroyed) return;
    state_ = State::Destroyed;
    if (controls_) controls_->destroy();
    if (collisionsManager_) collisionsManager_->destroy();
    if (movements_) movements_->destroy();
    if (weapons_) weapons_->stopTimedChannel();
    // This watchdog was placed on the wait clock, so it is cancelled there and not through the
    // seams like the ones below.
    RuleSeams::cancel(readyWatchdog_, waitClock());
    for (ViewWait& wait : waits_) {
        wait.waiting = false;
        seams_.cancel(wait.watchdog);
    }
    if (view_) {
        view_->removeAllListeners(this);
        view_->destroy();
    }
    // The ninja was obtained from the model, so its listeners are removed before the model is
    // released.
    if (vevad_) vevad_->removeAllListeners(this);
    dropRules();
    view_.reset();
    controls_.reset();
    collisionsManager_.reset();
    movements_.reset();
    collisions_.reset();
    if (model_) model_->destroy();
    model_.reset();
    vevad_ = nullptr;
    container_.reset();
    removeEventListeners();
}

// ----- helpers -----

platform::Juggler* PlatformerEngine::waitClock() const {
    // Without a wait clock of its own, the ready wait shares the engine's clock and advances only
    // when that one does.
    return setup_.context.waitClock ? setup_.context.waitClock : setup_.context.clock;
}

void PlatformerEngine::playSound(const std::string& name) { seams_.playSound(name); }

void PlatformerEngine::trackFueStep(int step, const std::string& name) { seams_.trackFueStep(step, name); }

// ----- the waits on the view -----

void PlatformerEngine::listenForViewAnswers() {
    // Each listener stays for the whole level and finds its entry by index; an animation event
    // that no rule is waiting for is dropped.
    for (std::size_t i = 0; i < waits_.size(); ++i)
        vevad_->addEventListener(*waits_[i].type, this, [this, i](platform::Event&) {
            if (waits_[i].waiting) answered(static_cast<ViewAnswer>(i));
        });
}

void PlatformerEngine::waitForView(ViewAnswer answer) {
    ViewWait& wait = waits_[static_cast<std::size_t>(answer)];
    wait.waiting = true;
    // Asking again for the same answer restarts its timeout, so an earlier watchdog cannot cut the
    // new wait short.
    seams_.cancel(wait.watchdog);
    wait.watchdog = seams_.later(setup_.viewAnswerTimeout, [this, answer] { viewNeverAnswered(answer); });
}

void PlatformerEngine::viewNeverAnswered(ViewAnswer answer) {
    ViewWait& wait = waits_[static_cast<std::size_t>(answer)];
    // The call has just fired, so its handle is dropped, not cancelled. The rule then continues
    // through the same path as after a real answer.
    wait.watchdog.reset();
    Trace::warning("the ninja's view never answered " + *wait.type + "; going on without it");
    answered(answer);
}

void PlatformerEngine::stopWaiting(ViewAnswer answer) {
    ViewWait& wait = waits_[static_cast<std::size_t>(answer)];
    wait.waiting = false;
    seams_.cancel(wait.watchdog);
}

// The waiting flag is not cleared here; only stopWaiting() and destroy() do that, so ending the
// wait is up to the rules.
void PlatformerEngine::answered(ViewAnswer answer) {
    switch (answer) {
        case ViewAnswer::Knocked:
            lives_->onKnockedCompleted();
            return;
        case ViewAnswer::Dies:
            lives_->onDiesCompleted();
            return;
        case ViewAnswer::GoToGate:
            gate_->onGoToGateCompleted();
            return;
    }
}

// ----- command state -----

void PlatformerEngine::stopMotion() {
    if (controls_) controls_->stopMotion();
}

void PlatformerEngine::resetSideMotion() {
    if (controls_) controls_->onResetSideKey();
}

void PlatformerEngine::makeAdditionalPlatformsCollisionCheck() {
    // The state check also covers the pointer: the manager exists whenever the engine is Running.
    if (state_ == State::Running) collisionsManager_->checkPlatformsCollisions();
}

// ----- the rules -----

void PlatformerEngine::applySword(const std::string& key, bool rageSword) {
    if (state_ == State::Running) weapons_->applySword(key, rageSword);
}

void PlatformerEngine::updateWeapon() {
    if (weapons_) weapons_->updateWeapon();
}

void PlatformerEngine::timeIsOver() {
    if (weapons_) weapons_->parkTimedWeapon();
}

// No null check here, nor in the other pick-up, monk, switch, exit and hit operations: call them
// only while the rules exist, between makeRules() and destroy().
void PlatformerEngine::vevadTakeScroll(const Vec2& position) { pickUps_->vevadTakeScroll(position); }

void PlatformerEngine::vevadTakeHourglass() { pickUps_->vevadTakeHourglass(); }

void PlatformerEngine::gemPickedUp() { pickUps_->gemPickedUp(); }

void PlatformerEngine::vevadTakeCrate(Crate& crate) { pickUps_->vevadTakeCrate(crate); }

void PlatformerEngine::killMonster(const std::string& type, const Vec2& position) {
    pickUps_->killMonster(type, position);
}

void PlatformerEngine::vevadHitMonk(Monk& monk) { monks_->vevadHitMonk(monk); }

void PlatformerEngine::removeMonk() {
    if (monks_) monks_->removeMonk();
}

void PlatformerEngine::vevadHitSwitcher(const std::string& color) { switches_->vevadHitSwitcher(color); }

// The owner may call this at any time; without rules it does nothing.
void PlatformerEngine::openGates() {
    if (gate_) gate_->openGates();
}

void PlatformerEngine::vevadReachedExit(double gateX, double gateY) { gate_->vevadReachedExit(gateX, gateY); }

void PlatformerEngine::hitVevad(Monster& monster) { lives_->hitVevad(monster); }

void PlatformerEngine::vevadGetToFallDeathArea() { lives_->vevadGetToFallDeathArea(); }

void PlatformerEngine::removeVevadFromLantern(Lantern* lanternAttached) {
    lives_->removeVevadFromLantern(lanternAttached);
}

void PlatformerEngine::saveVevad() {
    if (state_ == State::Running) lives_->saveVevad();
}

void PlatformerEngine::putVevadToShadow(Shadow& shadow, bool hide) { shadows_->putVevadToShadow(shadow, hide); }

void PlatformerEngine::checkShadowTap(Shadow& shadow) { shadows_->checkShadowTap(shadow); }

Shadow* PlatformerEngine::didITouchAShadow(Vec2 tapPosition) {
    return shadows_ ? shadows_->didITouchAShadow(tapPosition) : nullptr;
}

void PlatformerEngine::darkBG(bool state) {
    if (shadows_) shadows_->darkBG(state);
}

void PlatformerEngine::sendShowFueStep(const std::string& fueId) { shadows_->sendShowFueStep(fueId); }

}  // namespace quorvale::engine

#include "engine/vevad/Vevad.hpp"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "engine/core/EventData.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/core/Random.hpp"
#include "engine/entities/Entities.hpp"
#include "engine/entities/Lantern.hpp"
#include "engine/vevad/VevadEvent.hpp"

namespace quorvale::engine {

namespace {

const std::array<const std::string*, kPositionStateCount> kStateNames = {
    &Vevad::POSITION_NORMAL,  &Vevad::POSITION_WALL, &Vevad::POSITION_KNOCKED,
    &Vevad::POSITION_LANTERN, &Vevad::POSITION_STOP,
};

}  // namespace

void PositionStop::update(Vevad& vevad) { vevad.setPositionState(PositionStateId::Normal); }

const std::string& Vevad::positionStateName(PositionStateId id) { return *kStateNames[static_cast<std::size_t>(id)]; }

Vevad::Vevad(const EngineContext& context) : context_(context) {
    for (int i = 0; i < kPositionStateCount; ++i) {
        const auto id = static_cast<PositionStateId>(i);
        if (id == PositionStateId::Stop)
            states_[i] = std::make_unique<PositionStop>(id, *kStateNames[i]);
        else
            states_[i] = std::make_unique<VevadPositionState>(id, *kStateNames[i]);
    }
    current_ = states_[0].get();
}

Vevad::~Vevad() = default;

void Vevad::parseParams(const pugi::xml_node& params, double s) {
    velocityY_ = 0;
    speedSideDash_ = attrNum(params, "speedDash") * s;
    speedSideDashFaster_ = attrNum(params, "speedDashRageFaster") * s;
    speedJump_ = attrNum(params, "speedJump") * s;
    maxWalkGestureDistance_ = attrNum(params, "maxWalkGestureDistance");
    for (auto& state : states_) {
        state->gravity = attrNum(params, "gravity") * s;
        state->velocityYMax = attrNum(params, "velocityYMax") * s;
        state->speedSide = attrNum(params, "speedSide") * s;
        state->speedSideFaster = attrNum(params, "speedSideRageFaster") * s;
        state->velocityYSwipeDown = attrNum(params, "velocityYSwipeDown") * s;
        state->walkSpeed = attrNum(params, "walkSpeed") * s;
        state->turnAnimation = false;
    }
    states_[static_cast<std::size_t>(PositionStateId::Normal)]->turnAnimation = true;
    states_[static_cast<std::size_t>(PositionStateId::Knocked)]->turnAnimation = true;
    VevadPositionState& wall = *states_[static_cast<std::size_t>(PositionStateId::Wall)];
    wall.gravity = attrNum(params, "gravityWall") * s;
    wall.velocityYMax = attrNum(params, "velocityYMaxWall") * s;
    states_[static_cast<std::size_t>(PositionStateId::Stop)]->speedSide = 0;
    // A fresh selection: the first change of state is always announced.
    current_ = nullptr;
    setPositionState(PositionStateId::Normal);
}

void Vevad::setPositionState(PositionStateId id) {
    VevadPositionState* next = states_[static_cast<std::size_t>(id)].get();
    if (next == current_) return;
    current_ = next;
    current_->init(*this);
    sendStateChange();
}

void Vevad::sendStateChange() {
    if (sendingState_) {  // changed again from inside the delivery under way: that one keeps its payload
        dispatchEventWith(VevadEvent::CHANGE_STATE, false, StateData{current_->name});
        return;
    }
    sendingState_ = true;
    stateEvent_.rearm();
    stateEvent_.dataAs<StateData>()->state.assign(current_->name);
    dispatchEvent(stateEvent_);
    sendingState_ = false;
}

void Vevad::setPositionState(const std::string& stateName) {
    for (int i = 0; i < kPositionStateCount; ++i)
        if (*kStateNames[i] == stateName) return setPositionState(static_cast<PositionStateId>(i));
}

void Vevad::move(double newX, double newY, bool ignoreMovement) {
    if (freezed_ && !ignoreMovement) return;
    current_->update(*this);
    if (!ignoreMovement && insideShadow_) setInsideShadow(false);
    DynamicEntity::move(newX, newY, ignoreMovement);
    if (current_->turnAnimation) {
        if (newX > positionOld_.x)
            facing_ = Direction::Right;
        else if (newX < positionOld_.x)
            facing_ = Direction::Left;
    }
}

Lantern* Vevad::freeze(bool state) {
    freezed_ = state;
    return lanternToIgnore;
}

void Vevad::setVelocityY(double value) {
    const double old = velocityY_;
    if (old <= 0 && value > 0 && collisionCurrent_ == Contact::None) {
        jumpDownEvent_.rearm();
        dispatchEvent(jumpDownEvent_);
    } else if (old >= 0 && value < 0) {
        jumpUpEvent_.rearm();
        dispatchEvent(jumpUpEvent_);
    }
    velocityY_ = value > current_->velocityYMax ? current_->velocityYMax : value;
}

void Vevad::setCollisionCurrent(Contact contact) {
    if (collisionCurrent_ == contact) return;
    collisionOld_ = collisionCurrent_;
    collisionCurrent_ = contact;
}

double Vevad::speedSide() const {
    return (rageFaster_ ? current_->speedSideFaster : current_->speedSide) * frameRateCoef_;
}

double Vevad::speedSideDash() const { return (rageFaster_ ? speedSideDashFaster_ : speedSideDash_) * frameRateCoef_; }

void Vevad::setCurrentShadow(Shadow* shadow) {
    if (shadow == currentShadow_) return;
    if (shadow) shadow->dispatchEventWith(VevadEvent::ANIM_IN_SHADOW, false, FlagData{true});
    if (currentShadow_) currentShadow_->dispatchEventWith(VevadEvent::ANIM_IN_SHADOW, false, FlagData{false});
    currentShadow_ = shadow;
}

void Vevad::setInsideShadow(bool value) {
    if (value == insideShadow_) return;
    dirty_ = true;
    if (value) {
        const int entries = laughingInShadows_++;
        if (entries % 5 == 0) playSound("inShadowsLaugh");
        playSound("stepIntoShadowsSound");
        sendFog("EnterLocation");
    } else {
        playSound("stepOutOfShadowsSound");
        sendFog("ExitLocation");
    }
    insideShadow_ = value;
}

void Vevad::sendFog(const char* key) {
    if (!context_.telemetry) return;
    const Vec2& at = currentShadow_ ? currentShadow_->position() : position_;
    nlohmann::json payload = {
        {key, "X:" + formatNumber(at.x) + ",Y:" + formatNumber(at.y)},
        {"Level", "Level" + std::to_string(context_.currentLevelPlay + 1)},
    };
    context_.telemetry->trackCustomEvent("Fog", payload, true);
}

void Vevad::addWeapon(const WeaponBase& weapon) {
    if (hasBackpack && currentWeapon_) weapons_.push_back(std::move(*currentWeapon_));
    currentWeapon_ = weapon;
    dispatchEventWith(VevadEvent::ANIM_GRAB_WEAPON);
}

void Vevad::hitMonster() {
    if (!currentWeapon_) return;
    const std::string& key = currentWeapon_->key();
    std::string strike;
    if (key == "sword_time_laserbeam")
        strike = "laser_beam_sword_hit";
    else if (key == "sword_time_chainsaw")
        strike = "flaming_chainsaw_hit";
    else if (key == "sword_time_fireknukles")
        strike = "flaming_fire_knuckle_hit";
    else
        strike = "swordStrike" + std::to_string(1 + context_.random->index(3));
    const std::string voice = "vevadAttackVO" + std::to_string(1 + context_.random->index(7));
    playSound(strike);
    rememberSound(strike);
    playSound(voice);
    rememberSound(voice);
    if (!currentWeapon_->isTimed()) {
        --currentWeapon_->strikes;
        if (currentWeapon_->strikes <= 0) breakWeapon();
    }
    hitMonsterEvent_.rearm();
    dispatchEvent(hitMonsterEvent_);
}

void Vevad::breakWeapon() {
    playSound("swordBroke");
    currentWeapon_.reset();
    if (hasBackpack && !weapons_.empty()) {
        currentWeapon_ = std::move(weapons_.back());
        weapons_.pop_back();
    }
    dispatchEventWith(VevadEvent::ANIM_WEAPON_BROKE);
    if (lanternToIgnore) {
        if (currentWeapon_)
            lanternToIgnore->breakWeapon(currentWeapon_->texture, currentWeapon_->key());
        else
            lanternToIgnore->breakWeapon("-1", "-1");
    }
}

void Vevad::destroy() {
    if (destroyed()) return;
    if (context_.sound)
        for (const std::string& name : sounds_) context_.sound->stopSound(name);
    sounds_.clear();
    collisionCurrent_.reset();
    collisionOld_.reset();
    platformsToIgnore.clear();
    lanternToIgnore = nullptr;
    monkToIgnore = nullptr;
    currentShadow_ = nullptr;
    freezed_ = false;
    velocityY_ = std::numeric_limits<double>::quiet_NaN();
    insideShadow_ = false;
    weapons_.clear();
    currentWeapon_.reset();
    DynamicEntity::destroy();
}

void Vevad::playSound(const std::string& name) {
    if (context_.sound) context_.sound->playSound(name);
}

void Vevad::rememberSound(const std::string& name) {
    // Stopping a name stops all its channels, so each name is kept once.
    if (std::find(sounds_.begin(), sounds_.end(), name) == sounds_.end()) sounds_.push_back(name);
}

}  // namespace quorvale::engine

/*
 * Runs the player's entity: its position state, vertical speed, shadow status and carried weapons,
 * with events that are built once and sent again. The active state object supplies gravity, speeds
 * and the fall cap, and parseParams must fill the states before these values mean anything.
 * Weapons are kept in one hand slot and a stack whose live part is counted by spares_; with the
 * backpack, taking a weapon pushes the old one and breaking one pops the last. Sound and telemetry
 * are optional and are skipped when the context has none.
 */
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

// Indexed by PositionStateId, so the order must be that of the enum: Normal, Wall, Knocked,
// Lantern, Stop. The entries are addresses of the class constants, which copies no text.
const std::array<const std::string*, kPositionStateCount> kStateNames = {
    &Vevad::POSITION_NORMAL,  &Vevad::POSITION_WALL, &Vevad::POSITION_KNOCKED,
    &Vevad::POSITION_LANTERN, &Vevad::POSITION_STOP,
};

// The sounds' names are made once: a strike or a step into a shadow builds no text.
const std::array<std::string, 3> kSwordStrikes = {"swordStrike1", "swordStrike2", "swordStrike3"};
const std::array<std::string, 7> kAttackVoices = {"vevadAttackVO1", "vevadAttackVO2", "vevadAttackVO3",
                                                  "vevadAttackVO4", "vevadAttackVO5", "vevadAttackVO6",
                                                  "vevadAttackVO7"};
const std::string kLaserBeamHit = "laser_beam_sword_hit";
const std::string kChainsawHit = "flaming_chainsaw_hit";
const std::string kFireKnuckleHit = "flaming_fire_knuckle_hit";
const std::string kInShadowsLaugh = "inShadowsLaugh";
const std::string kStepIntoShadows = "stepIntoShadowsSound";
const std::string kStepOutOfShadows = "stepOutOfShadowsSound";
const std::string kSwordBroke = "swordBroke";
const std::string kNoWeapon = "-1";

}  // namespace

// Runs from inside move, so the switch happens before that same move reaches the base class; the
// rest of the move already uses the normal state's values.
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
    stateEvent_.data<StateData>().state.reserve(32);
    currentFUEStep.reserve(ReusedEvent::kTextRoom);
}

Vevad::~Vevad() = default;

void Vevad::parseParams(const pugi::xml_node& params, double s) {
    velocityY_ = 0;
    speedSideDash_ = attrNum(params, "speedDash") * s;
    speedSideDashFaster_ = attrNum(params, "speedDashRageFaster") * s;
    speedJump_ = attrNum(params, "speedJump") * s;
    maxWalkGestureDistance_ = attrNum(params, "maxWalkGestureDistance");
    // Every state first gets the shared values; the wall, turning and stop exceptions are written
    // afterwards, since an earlier write would be lost in this loop.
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
    stateEvent_.send<StateData>(*this, [&](StateData& data) { data.state.assign(current_->name); });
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
    // A fall is announced only with contact None, so not before the first collision pass, when the
    // contact is still empty. A rise is announced whatever the contact. With a cap of 10, a value
    // of 12 is stored as 10; rising speeds have no cap.
    if (old <= 0 && value > 0 && collisionCurrent_ == Contact::None)
        jumpDownEvent_.send(*this);
    else if (old >= 0 && value < 0)
        jumpUpEvent_.send(*this);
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
    // The new shadow hears true before the old one hears false, and currentShadow_ still names the
    // old one during both sends.
    if (shadow) sendInShadow(*shadow, true);
    if (currentShadow_) sendInShadow(*currentShadow_, false);
    currentShadow_ = shadow;
}

void Vevad::sendInShadow(Shadow& shadow, bool state) {
    inShadowEvent_.send<FlagData>(shadow, [&](FlagData& data) { data.state = state; });
}

void Vevad::setInsideShadow(bool value) {
    if (value == insideShadow_) return;
    dirty_ = true;
    if (value) {
        // The count is read before it rises, so the laugh comes on entries 0, 5, 10: the first,
        // sixth and eleventh step into a shadow.
        const int entries = laughingInShadows_++;
        if (entries % 5 == 0) playSound(kInShadowsLaugh);
        playSound(kStepIntoShadows);
        sendFog("EnterLocation");
    } else {
        playSound(kStepOutOfShadows);
        sendFog("ExitLocation");
    }
    insideShadow_ = value;
}

void Vevad::sendFog(const char* key) {
    if (!context_.telemetry || !context_.telemetry->takesEvents()) return;
    const Vec2& at = currentShadow_ ? currentShadow_->position() : position_;
    nlohmann::json payload = {
        {key, "X:" + formatNumber(at.x) + ",Y:" + formatNumber(at.y)},
        {"Level", "Level" + std::to_string(context_.currentLevelPlay + 1)},
    };
    context_.telemetry->trackCustomEvent("Fog", payload, true);
}

void Vevad::reserveWeapons(std::size_t count) {
    currentWeapon_.reserveNames(ReusedEvent::kTextRoom);
    while (weapons_.size() < count) weapons_.emplace_back().reserveNames(ReusedEvent::kTextRoom);
}

// Copies the hand onto the stack, reusing a slot above spares_ if there is one and growing the
// vector only when all are taken. Without the backpack nothing is saved and the caller overwrites
// the weapon held.
void Vevad::pushHeldWeapon() {
    if (!hasBackpack || !holding_) return;
    if (spares_ == weapons_.size()) weapons_.emplace_back();
    weapons_[spares_++] = currentWeapon_;
}

void Vevad::grabbed() {
    holding_ = true;
    grabWeaponEvent_.send(*this);
}

void Vevad::addWeapon(const WeaponBase& weapon) {
    pushHeldWeapon();
    currentWeapon_ = weapon;
    grabbed();
}

void Vevad::addWeapon(const SwordConfig& config, int timedStartTime) {
    pushHeldWeapon();
    // Made over in the slot's own room.
    currentWeapon_.deserialize(config);
    // The slot still holds the last weapon's clock, which deserialize does not touch, so all three
    // fields are set anew; a saved time of -1 means not parked.
    currentWeapon_.weaponTimedStartTime = currentWeapon_.isTimed() ? timedStartTime : 0;
    currentWeapon_.weaponTimedElapsedTime = 0;
    currentWeapon_.weaponTimedSavedTime = -1;
    grabbed();
}

void Vevad::hitMonster() {
    if (!holding_) return;
    const std::string& key = currentWeapon_.key();
    const std::string* strike = nullptr;
    if (key == "sword_time_laserbeam")
        strike = &kLaserBeamHit;
    else if (key == "sword_time_chainsaw")
        strike = &kChainsawHit;
    else if (key == "sword_time_fireknukles")
        strike = &kFireKnuckleHit;
    else
        strike = &kSwordStrikes[context_.random->index(3)];
    const std::string& voice = kAttackVoices[context_.random->index(7)];
    playSound(*strike);
    rememberSound(*strike);
    playSound(voice);
    rememberSound(voice);
    // A weapon with 3 strikes goes to 2, 1, then 0 and breaks on the third blow; a timed one is
    // worn down by its clock instead. The break comes before the hit event, so listeners to that
    // event find the spare or an empty hand.
    if (!currentWeapon_.isTimed()) {
        --currentWeapon_.strikes;
        if (currentWeapon_.strikes <= 0) breakWeapon();
    }
    hitMonsterEvent_.send(*this);
}

void Vevad::breakWeapon() {
    playSound(kSwordBroke);
    // The spare is back in hand before the event and the lantern call, so both see what replaces
    // the broken weapon. Its slot stays in weapons_ for the next push; only the count drops.
    holding_ = false;
    if (hasBackpack && spares_ > 0) {
        currentWeapon_ = weapons_[--spares_];
        holding_ = true;
    }
    weaponBrokeEvent_.send(*this);
    if (lanternToIgnore) {
        if (holding_)
            lanternToIgnore->breakWeapon(currentWeapon_.texture, currentWeapon_.key());
        else
            lanternToIgnore->breakWeapon(kNoWeapon, kNoWeapon);
    }
}

void Vevad::destroy() {
    // A second call ends here. The sounds stopped are the strikes and voices kept by
    // rememberSound; shadow and break sounds are not in the list.
    if (destroyed()) return;
    if (context_.sound)
        for (const std::string* name : sounds_) context_.sound->stopSound(*name);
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
    spares_ = 0;
    holding_ = false;
    DynamicEntity::destroy();
}

void Vevad::playSound(const std::string& name) {
    if (context_.sound) context_.sound->playSound(name);
}

// The search compares addresses, not text, so pass only strings that outlive the entity, as the
// constants at the top do: the list keeps bare pointers. The strikes and voices come to 13 names
// (3 timed hits, 3 strikes, 7 voices), within the 16 places of sounds_.
void Vevad::rememberSound(const std::string& name) {
    // Stopping a name stops all its channels, so each name is kept once.
    if (std::find(sounds_.begin(), sounds_.end(), &name) == sounds_.end()) sounds_.push_back(&name);
}

}  // namespace quorvale::engine

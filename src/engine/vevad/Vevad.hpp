#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/EngineContext.hpp"
#include "engine/core/EventData.hpp"
#include "engine/core/InlineVector.hpp"
#include "engine/core/ReusedEvent.hpp"
#include "engine/entities/WorldEntity.hpp"
#include "engine/vevad/VevadEvent.hpp"
#include "engine/vevad/VevadPositionState.hpp"
#include "engine/vevad/WeaponBase.hpp"

namespace quorvale::engine {

class Lantern;
class Monk;
class Platform;
class Shadow;

// The player's entity. It holds the parameters of its position states, its vertical speed, its contact
// with the level, its facing, the weapon in hand (and the backpack of spare weapons), its shadow and
// lantern status and the flags through which the controls, the movement step, the collision response
// and the rules coordinate. It does not decide its own motion: it caps its fall, announces rises and
// falls, keeps the previous contact, turns toward its motion, plays its strike and shadow sounds and
// tells its view of every change.
class Vevad : public DynamicEntity {
public:
    static inline const std::string POSITION_NORMAL = "positionState.normal";
    static inline const std::string POSITION_WALL = "positionState.wall";
    static inline const std::string POSITION_KNOCKED = "positionState.knocked";
    static inline const std::string POSITION_LANTERN = "positionState.lantern";
    static inline const std::string POSITION_STOP = "positionState.stop";
    static const std::string& positionStateName(PositionStateId id);

    explicit Vevad(const EngineContext& context);
    ~Vevad() override;

    // Builds the five states from the catalogue's `params` and selects the normal state (which sends
    // the first "ninjaevent.change_state").
    void parseParams(const pugi::xml_node& params, double scaleFactor) override;

    // Switches the state and sends "ninjaevent.change_state" {state}; the same state again does
    // nothing, and so does a name that is no state. Listeners run inside this call.
    void setPositionState(PositionStateId id);
    void setPositionState(const std::string& stateName);
    const VevadPositionState& currentPositionState() const { return *current_; }
    PositionStateId positionStateId() const { return current_->id; }
    const VevadPositionState& positionState(PositionStateId id) const { return *states_[static_cast<std::size_t>(id)]; }

    // Frozen, only moves with ignoreMovement are taken; an ordinary move ends hiding in a shadow.
    void move(double newX, double newY, bool ignoreMovement = false) override;
    // Sets the frozen flag and returns the lantern last caught (nullptr for none).
    Lantern* freeze(bool state = true);
    bool freezed() const { return freezed_; }

    // Puts a weapon in hand; with the backpack the weapon held goes onto the spare stack.
    void addWeapon(const WeaponBase& weapon);
    // The same, the weapon made from its configuration (a timed one started at timedStartTime).
    void addWeapon(const SwordConfig& config, int timedStartTime);
    // Room on the spare stack for this many weapons, so that taking one allocates nothing.
    void reserveWeapons(std::size_t count);
    // One strike at a monster (call only with a weapon in hand).
    void hitMonster();
    // Loses the weapon in hand; with the backpack the last spare comes back.
    void breakWeapon();
    void destroy() override;

    // Falls are capped at the state's velocityYMax; turning from rising to falling in the air sends
    // "ninjaevent.anim_jump_down", from falling or rest to rising "ninjaevent.anim_jump_up".
    double velocityY() const { return velocityY_; }
    void setVelocityY(double value);

    // The contact with the level; nullopt until the first collision pass. A change moves the current
    // contact to collisionOld; setting the same value changes nothing.
    std::optional<Contact> collisionCurrent() const { return collisionCurrent_; }
    void setCollisionCurrent(Contact contact);
    std::optional<Contact> collisionOld() const { return collisionOld_; }

    bool insideShadow() const { return insideShadow_; }
    void setInsideShadow(bool value);
    Shadow* currentShadow() const { return currentShadow_; }
    void setCurrentShadow(Shadow* shadow);

    // The current state's values; speedSide and speedSideDash include the tick's frame-time factor.
    double speedSide() const;
    double walkSpeed() const { return current_->walkSpeed; }
    double gravity() const { return current_->gravity; }
    double velocityYSwipeDown() const { return current_->velocityYSwipeDown; }
    bool turnAnimation() const { return current_->turnAnimation; }
    double speedJump() const { return speedJump_; }
    double speedSideDash() const;
    double maxWalkGestureDistance() const { return maxWalkGestureDistance_; }
    void setRageFaster(bool value) { rageFaster_ = value; }

    const WeaponBase* currentWeapon() const { return holding_ ? &currentWeapon_ : nullptr; }
    WeaponBase* currentWeapon() { return holding_ ? &currentWeapon_ : nullptr; }
    // The spare weapons, the last one on top.
    std::span<const WeaponBase> weapons() const { return {weapons_.data(), spares_}; }
    int laughingInShadows() const { return laughingInShadows_; }

    bool hasBackpack = false;
    bool invulnerable = false;
    bool invulnerableVisible = true;
    std::string currentFUEStep;
    bool reachedExit = false;
    bool onLantern = false;
    Lantern* lanternToIgnore = nullptr;
    Monk* monkToIgnore = nullptr;
    Direction movingDirection = Direction::None;
    Direction movingDirectionLast = Direction::None;
    Direction tryToMoveToDirection = Direction::None;
    bool justCollidedWithShadow = false;
    bool justCollidedWithLantern = false;
    std::vector<Platform*> platformsToIgnore;
    std::optional<Contact> collisionSecondary;

private:
    void sendStateChange();
    void playSound(const std::string& name);
    void rememberSound(const std::string& name);
    void sendFog(const char* key);
    void sendInShadow(Shadow& shadow, bool state);
    void pushHeldWeapon();
    void grabbed();

    const EngineContext& context_;
    std::array<std::unique_ptr<VevadPositionState>, kPositionStateCount> states_;
    VevadPositionState* current_ = nullptr;
    double velocityY_ = 0;
    std::optional<Contact> collisionCurrent_;
    std::optional<Contact> collisionOld_;
    double speedJump_ = 0;
    double speedSideDash_ = 0;
    double speedSideDashFaster_ = 0;
    double maxWalkGestureDistance_ = 0;
    bool freezed_ = false;
    Shadow* currentShadow_ = nullptr;
    bool insideShadow_ = false;
    int laughingInShadows_ = 0;
    bool rageFaster_ = false;
    // The weapons are copied into slots that keep their room: the one in hand and the spare stack
    // (the first spares_ of weapons_).
    WeaponBase currentWeapon_;
    bool holding_ = false;
    std::vector<WeaponBase> weapons_;
    std::size_t spares_ = 0;
    // The strike and attack sounds played (the names are the sound tables' own), stopped when the ninja
    // is destroyed.
    InlineVector<const std::string*, 16> sounds_;
    // Sent on every jump, fall, strike and state change: made once.
    ReusedEvent jumpUpEvent_{VevadEvent::ANIM_JUMP_UP};
    ReusedEvent jumpDownEvent_{VevadEvent::ANIM_JUMP_DOWN};
    ReusedEvent hitMonsterEvent_{VevadEvent::ANIM_HIT_MONSTER};
    ReusedEvent stateEvent_{VevadEvent::CHANGE_STATE, StateData{}};
    ReusedEvent grabWeaponEvent_{VevadEvent::ANIM_GRAB_WEAPON};
    ReusedEvent weaponBrokeEvent_{VevadEvent::ANIM_WEAPON_BROKE};
    ReusedEvent inShadowEvent_{VevadEvent::ANIM_IN_SHADOW, FlagData{}};
};

}  // namespace quorvale::engine

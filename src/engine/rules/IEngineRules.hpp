#pragma once

#include <string>

#include "engine/core/Geometry.hpp"

namespace quorvale::engine {

class Crate;
class Lantern;
class Monk;
class Monster;
class Shadow;
struct LevelUserData;

// The engine's rule operations and command state, as the collision response and the controls see
// them. The engine implements them; tests of the response use a recording fake.
class IEngineRules {
public:
    // Side key states of the controls.
    static constexpr int KEY_NONE = 0;
    static constexpr int KEY_RUN_LEFT = 37;
    static constexpr int KEY_RUN_RIGHT = 39;
    static constexpr int KEY_WALK_LEFT = 75;
    static constexpr int KEY_WALK_RIGHT = 77;

    virtual ~IEngineRules() = default;

    // Pick-ups: the events of the scroll (with its position), the hourglass and the gem.
    virtual void vevadTakeScroll(const Vec2& position) = 0;
    virtual void vevadTakeHourglass() = 0;
    virtual void gemPickedUp() = 0;
    // The monk's store is offered (the monk becomes the ninja's monkToIgnore).
    virtual void vevadHitMonk(Monk& monk) = 0;
    // Every closed door of the colour starts opening and leaves the model's doors and platforms.
    virtual void vevadHitSwitcher(const std::string& color) = 0;
    // Motion stops and the ninja is dying.
    virtual void vevadGetToFallDeathArea() = 0;
    // A monster hurts the ninja: a life lost with knock-back, or death; nothing while invulnerable.
    virtual void hitVevad(Monster& monster) = 0;
    virtual void killMonster(const std::string& type, const Vec2& position) = 0;
    // "engine.weapon_change" for the weapon in hand, and its loop sound.
    virtual void updateWeapon() = 0;
    // The crate's weapon is given to the ninja.
    virtual void vevadTakeCrate(Crate& crate) = 0;
    // The exit sequence starts; the ninja's reachedExit becomes true.
    virtual void vevadReachedExit(double gateX, double gateY) = 0;
    // Hides the ninja in the shadow, unless it is already its current shadow.
    virtual void putVevadToShadow(Shadow& shadow, bool hide = true) = 0;
    virtual void darkBG(bool state) = 0;
    virtual void sendShowFueStep(const std::string& fueId) = 0;
    // A first-use step reported to the telemetry (step 15 "UseSword" on a killing strike).
    virtual void trackFueStep(int step, const std::string& name) = 0;
    // Takes the ninja off the lantern (or off none).
    virtual void removeVevadFromLantern(Lantern* lanternAttached) = 0;

    // Clears the jump request and the side key and sets the moving direction to none.
    virtual void stopMotion() = 0;
    // Releases the side key.
    virtual void resetSideMotion() = 0;

    // The command state: the side key (KEY_*), and the drop-through request of a downward swipe.
    virtual int keyPressed() const = 0;
    virtual bool downPressed() const = 0;
    virtual void setDownPressed(bool value) = 0;
    virtual const LevelUserData& userData() const = 0;
};

}  // namespace quorvale::engine

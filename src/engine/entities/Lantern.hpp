#pragma once

#include "engine/core/EventData.hpp"
#include "engine/core/ReusedEvent.hpp"
#include "engine/entities/WorldEntity.hpp"
#include "engine/vevad/VevadEvent.hpp"

namespace quorvale::engine {

// A pendulum hanging from a pin (its position). The collision box sits at the end of the rope and
// follows the swing. The ninja catches it by touching the box; while the ninja hangs on, the swing
// grows toward its maximum, after the ninja lets go it dies away and stops. The lantern also keeps
// what its view needs to draw the hanging ninja.
class Lantern : public DynamicEntity {
public:
    Lantern();

    // Each of speedMax, angleMax, accel and length that the element gives replaces the current value:
    // the factory passes the catalogue's params, then the level's.
    void parseParams(const pugi::xml_node& params, double scaleFactor) override;
    // Catch (state true) or let go (state false, which sends "ninjaevent.change_state" on the lantern).
    void attachVevad(double startSpeed, bool state = true, Direction vevadFacing = Direction::Left,
                     const std::string& swordTexture = "-1", const std::string& swordKey = "-1");
    // One tick of the swing.
    void swing();
    // angle in degrees: turns the lantern and places its box at the end of the rope.
    void rotate(double angle) override;
    // The hanging ninja's weapon changed ("-1" for none): sends "ninjaevent.anim_weapon_broke".
    void breakWeapon(const std::string& swordTexture, const std::string& swordKey);

    bool withVevad() const { return withVevad_; }
    // Rope length in world units.
    double lanternLength() const { return length_ * scale_; }
    Direction vevadFacing() const { return vevadFacing_; }
    const std::string& vevadSwordTexture() const { return vevadSwordTexture_; }
    const std::string& vevadSwordKey() const { return vevadSwordKey_; }
    bool stopped() const { return stopped_; }

    double angleW = 0;
    double rotateCurrent = 1;
    double rotateMax = 60;
    double rotateAcceleration = 5;
    double speedCurrent = 0.06;
    double speedMax = 0.06;
    double speedAcceleration = 0.001;
    bool vevadVisible = true;
    bool vevadInvulnerable = false;
    double newImpulse = 1;
    double impulseCoolDown = 0.1;
    double movingDirection = 1;
    bool impulseDone = true;

private:
    double length_ = 50;  // level units
    double scale_ = 1;
    bool withVevad_ = false;
    Direction vevadFacing_ = Direction::Left;
    std::string vevadSwordTexture_ = "-1";
    std::string vevadSwordKey_ = "-1";
    bool stopped_ = false;
    // The ninja catches and lets go many times: nothing of it allocates.
    ReusedEvent releasedEvent_{VevadEvent::CHANGE_STATE};
    ReusedEvent weaponBrokeEvent_{VevadEvent::ANIM_WEAPON_BROKE, SwordData{}};
};

}  // namespace quorvale::engine

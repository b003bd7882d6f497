/*
 * Swings the lantern as a pendulum: angleW is the phase in radians, speedCurrent the phase step
 * per tick and rotateCurrent the amplitude in degrees. attachVevad sets how a catch starts the
 * swing; swing then advances the phase and hands the angle to rotate, which moves the box.
 * Amplitude and speed change as the swing passes the middle.
 */
#include "engine/entities/Lantern.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/EventData.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/vevad/VevadEvent.hpp"

namespace quorvale::engine {

Lantern::Lantern() {
    vevadSwordTexture_.reserve(ReusedEvent::kTextRoom);
    vevadSwordKey_.reserve(ReusedEvent::kTextRoom);
    SwordData& broke = weaponBrokeEvent_.data<SwordData>();
    broke.swordTexture.reserve(ReusedEvent::kTextRoom);
    broke.swordKey.reserve(ReusedEvent::kTextRoom);
}

void Lantern::parseParams(const pugi::xml_node& params, double scaleFactor) {
    scale_ = scaleFactor;
    // The scale is taken even without a params element; the other values then stay.
    if (!params) return;
    speedMax = attrNum(params, "speedMax", speedMax);
    rotateMax = attrNum(params, "angleMax", rotateMax);
    speedAcceleration = attrNum(params, "accel", speedAcceleration);
    length_ = attrNum(params, "length", length_);
}

void Lantern::attachVevad(double startSpeed, bool state, Direction vevadFacing, const std::string& swordTexture,
                          const std::string& swordKey) {
    if (!state) {
        withVevad_ = false;
        releasedEvent_.send(*this);
        return;
    }
    vevadSwordTexture_ = swordTexture;
    vevadSwordKey_ = swordKey;
    vevadFacing_ = vevadFacing;
    if (startSpeed != 0) {
        if (startSpeed > 0) {
            movingDirection = 1;
        } else {
            // Half a turn of phase flips the sine's sign, so a lantern at rest sets off the other
            // way.
            if (stopped_) angleW += std::numbers::pi;
            movingDirection = -1;
        }
        newImpulse = 2;
        impulseDone = false;
        if (rotateCurrent < 10) rotateCurrent = 30;
    } else {
        newImpulse = 1;
        // With amplitude 0 the angle would stay 0 and never cross the middle, where the swing
        // grows.
        if (rotateCurrent == 0) rotateCurrent = 2;
    }
    withVevad_ = true;
    stopped_ = false;
}

void Lantern::swing() {
    if (stopped_) return;
    const double k = withVevad_ ? -1 : 1;
    const double d = std::sin(angleW + speedCurrent) - std::sin(angleW);
    double f = 1;
    if (withVevad_ && !impulseDone) {
        if ((movingDirection < 0 && d < 0) || (movingDirection > 0 && d > 0)) {
            if (newImpulse == 1) newImpulse = 0.2;
            newImpulse += impulseCoolDown;
            if (newImpulse > 1) {
                newImpulse = 1;
                impulseDone = true;
            }
            f = newImpulse;
        } else if (newImpulse > 1) {
            // A catch against the current motion runs the phase faster for a while: with the
            // default cooldown at 1.9, 1.8 and so on down to 1.
            newImpulse -= impulseCoolDown;
            if (newImpulse < 1) {
                newImpulse = 1;
                impulseDone = true;
            }
            f = newImpulse;
        }
    }
    angleW += speedCurrent * f;
    const double previous = rotation_;
    rotate(std::sin(angleW) * rotateCurrent);
    const double now = rotation_;
    if ((previous > 0 && now < 0) || (previous < 0 && now > 0)) {
        // k is -1 while the ninja hangs on, so subtracting adds: with the defaults an amplitude of
        // 30 grows to 35, 40 and at last 60 at successive crossings. After release, 60 loses 5 a
        // crossing and the swing stops at the twelfth.
        speedCurrent -= speedAcceleration * k;
        rotateCurrent -= rotateAcceleration * k;
        if (rotateCurrent <= 0) {
            rotateCurrent = 0;
            stopped_ = true;
            return;
        }
        if (speedCurrent > speedMax) speedCurrent = speedMax;
        if (rotateCurrent > rotateMax) rotateCurrent = rotateMax;
    }
}

void Lantern::rotate(double angle) {
    const double radians = angle * std::numbers::pi / 180;
    if (radians == rotation_) return;
    rotation_ = radians;
    const double a = (angle + boxRotationShift_) * std::numbers::pi / 180;
    const double length = lanternLength();
    // Half the width is taken off to centre the box across the rope's end: with a at 90 degrees,
    // length 50 and width 20, the shift is (-10, 50).
    boxShift_.x = length * std::cos(a) - bounds_.width / 2;
    boxShift_.y = length * std::sin(a);
    adjustBox();
    dirty_ = true;
}

void Lantern::breakWeapon(const std::string& swordTexture, const std::string& swordKey) {
    vevadSwordTexture_ = swordTexture;
    vevadSwordKey_ = swordKey;
    weaponBrokeEvent_.send<SwordData>(*this, [&](SwordData& data) {
        data.swordTexture.assign(swordTexture);
        data.swordKey.assign(swordKey);
    });
}

}  // namespace quorvale::engine

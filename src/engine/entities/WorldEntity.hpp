#pragma once

#include <cmath>
#include <limits>
#include <pugixml.hpp>
#include <string>

#include "engine/core/Geometry.hpp"
#include "engine/core/Vocabulary.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale::engine {

// Every object of a level: a position, a collision box, a picture name, scale and flip, and the flags
// through which the simulation and the level view talk about it. Entities send and receive events by
// type; the view answers animation ends on the entity itself.
class IWorldEntity : public platform::EventDispatcher {
public:
    ~IWorldEntity() override = default;

    virtual const Vec2& position() const = 0;
    virtual void setPosition(const Vec2& position) = 0;
    virtual const Vec2& positionOld() const = 0;
    virtual const Vec2& positionSuperOld() const = 0;
    virtual void parseParams(const pugi::xml_node& params, double scaleFactor) = 0;
    virtual const Rect& bounds() const = 0;
    virtual void setBounds(const Rect& bounds) = 0;
    virtual double rotation() const = 0;
    virtual void setRotation(double radians) = 0;
    virtual const std::string& textureName() const = 0;
    virtual void setTextureName(const std::string& name) = 0;
    virtual double scaleX() const = 0;
    virtual void setScaleX(double value) = 0;
    virtual double scaleY() const = 0;
    virtual void setScaleY(double value) = 0;
    virtual double flipX() const = 0;
    virtual void setFlipX(double value) = 0;
    virtual bool dirty() const = 0;
    virtual void setDirty(bool value) = 0;
    virtual bool dead() const = 0;
    virtual void setDead(bool value) = 0;
    virtual bool dying() const = 0;
    virtual void setDying(bool value) = 0;
    virtual const Vec2& boxShift() const = 0;
    virtual void setBoxShift(const Vec2& shift) = 0;
    virtual double boxRotationShift() const = 0;
    virtual void setBoxRotationShift(double degrees) = 0;
    virtual double proximityToVevad() const = 0;
    virtual void setProximityToVevad(double value) = 0;
    virtual void destroy() = 0;
};

class WorldEntity : public IWorldEntity {
public:
    const Vec2& position() const override { return position_; }
    void setPosition(const Vec2& position) override { position_ = position; }
    const Vec2& positionOld() const override { return positionOld_; }
    const Vec2& positionSuperOld() const override { return positionSuperOld_; }
    void parseParams(const pugi::xml_node&, double) override {}
    const Rect& bounds() const override { return bounds_; }
    void setBounds(const Rect& bounds) override { bounds_ = bounds; }
    double rotation() const override { return rotation_; }
    void setRotation(double radians) override { rotation_ = radians; }
    const std::string& textureName() const override { return textureName_; }
    void setTextureName(const std::string& name) override { textureName_ = name; }
    double scaleX() const override { return scaleX_; }
    void setScaleX(double value) override { scaleX_ = value; }
    double scaleY() const override { return scaleY_; }
    void setScaleY(double value) override { scaleY_ = value; }
    double flipX() const override { return flipX_; }
    void setFlipX(double value) override { flipX_ = value; }
    bool dirty() const override { return dirty_; }
    void setDirty(bool value) override { dirty_ = value; }
    bool dead() const override { return dead_; }
    void setDead(bool value) override { dead_ = value; }
    bool dying() const override { return dying_; }
    void setDying(bool value) override { dying_ = value; }
    const Vec2& boxShift() const override { return boxShift_; }
    void setBoxShift(const Vec2& shift) override { boxShift_ = shift; }
    double boxRotationShift() const override { return boxRotationShift_; }
    void setBoxRotationShift(double degrees) override { boxRotationShift_ = degrees; }
    double proximityToVevad() const override { return proximityToVevad_; }
    void setProximityToVevad(double value) override { proximityToVevad_ = value; }

    // Off while a teleporting monster is hidden: the collision response then ignores it.
    bool checkCollisions() const { return checkCollisions_; }
    // A change also marks the entity changed, so its view follows (a teleporting monster fading out).
    void setCheckCollisions(bool value) {
        if (value != checkCollisions_) dirty_ = true;
        checkCollisions_ = value;
    }

    // Releases the entity's data: scale and rotations become NaN, the picture name, positions and box
    // are dropped, dead and dirty are cleared. Runs once; a second call does nothing.
    void destroy() override;
    bool destroyed() const { return destroyed_; }

protected:
    Vec2 position_;
    Vec2 positionOld_;
    Vec2 positionSuperOld_;
    Rect bounds_;
    double rotation_ = 0;
    std::string textureName_;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double flipX_ = 1;
    bool dirty_ = false;
    bool dead_ = false;
    bool dying_ = false;
    Vec2 boxShift_;
    double boxRotationShift_ = 0;
    double proximityToVevad_ = 999;
    bool checkCollisions_ = true;
    bool destroyed_ = false;
};

// Entities that never move.
class StaticEntity : public WorldEntity {};

// Entities that move: the ninja, lanterns, monsters and the magnet's pickups.
class DynamicEntity : public WorldEntity {
public:
    // "direction_left" or "direction_right"; None until the first turn.
    Direction facing() const { return facing_; }
    void setFacing(Direction facing) { facing_ = facing; }
    double frameRateCoef() const { return frameRateCoef_; }
    void setFrameRateCoef(double coef) { frameRateCoef_ = coef; }

    // Marks the entity changed (lanterns turn their box here).
    virtual void rotate(double /*angle*/) { dirty_ = true; }
    // An ordinary move shifts the history (the old position becomes the one before it, the current one
    // the old one); a move with ignoreMovement keeps it (corrections, carries, snaps). The box follows.
    virtual void move(double newX, double newY, bool ignoreMovement = false);
    // Sets the previous position without a move (a monster's first path point, the ninja after a wall
    // push).
    void setPositionOld(const Vec2& point) { positionOld_ = point; }

protected:
    void adjustBox() {
        bounds_.x = position_.x + boxShift_.x;
        bounds_.y = position_.y + boxShift_.y;
    }

    Direction facing_ = Direction::None;
    double frameRateCoef_ = 1;
};

// Pickups the magnet pulls toward the ninja: the speed grows by the acceleration on every tick inside
// the magnet radius and is never reset.
class MagneticEntity : public DynamicEntity {
public:
    double velocity = 0;
    double acceleration = 0.1;
};

}  // namespace quorvale::engine

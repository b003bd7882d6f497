#pragma once

#include <memory>
#include <string>

#include "engine/engine/EngineEvents.hpp"
#include "engine/level/LevelUserData.hpp"
#include "platform/EventDispatcher.hpp"

namespace pugi {
class xml_node;
}

namespace quorvale::platform {
class DisplayObjectContainer;
}

namespace quorvale::engine {

class LevelIssues;
struct Vec2;

// What the level controller drives of one level's engine: building it, stepping it, the rules it calls
// (weapons, the gate, the monk, revive, time-out) and the EngineEvents it listens to. The platformer
// engine implements it; the controller's tests use a scripted fake.
class IPlatformerEngine : public platform::EventDispatcher {
public:
    ~IPlatformerEngine() override = default;

    // Builds the location; "engine.ready" comes inside the call or later. False, with the faults in
    // issues, when the location cannot be played.
    virtual bool init(std::shared_ptr<platform::DisplayObjectContainer> container, const pugi::xml_node& physicsXML,
                      LevelUserData& userData, LevelIssues* issues = nullptr) = 0;
    virtual unsigned getGemsNumber() const = 0;
    virtual WeaponData weapon() const = 0;
    virtual int numKillableMonsters() = 0;
    virtual int numCollectableScrolls() const = 0;
    virtual void runEngine() = 0;
    virtual void render(double frameRateCoef) = 0;
    virtual void pause(bool state) = 0;
    // Stops the ninja's motion.
    virtual void stop() = 0;
    virtual void showReceivePoints(double value, const Vec2& position) = 0;
    virtual void destroy() = 0;

    virtual void applySword(const std::string& key, bool rageSword = false) = 0;
    virtual void openGates() = 0;
    virtual void removeMonk() = 0;
    virtual void saveVevad() = 0;
    virtual void timeIsOver() = 0;
};

}  // namespace quorvale::engine

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/EventDispatcher.hpp"

namespace quorvale::platform {
class DisplayObjectContainer;
}

namespace quorvale::engine {

struct Vec2;
class WorldModel;

// What the engine asks of the level view: it draws the model and answers the entities' animation
// requests (the ninja's knocked, death and gate walks, the teleports) on the entities themselves.
class IWorldView : public platform::EventDispatcher {
public:
    // Sent once per view, when every crate's animation has loaded (inside runWorld without crates).
    static inline const std::string READY = "worldviewevent.ready";

    ~IWorldView() override = default;
    virtual void initialize(int userGlobalLevelIndex) = 0;
    // The weapons the ninja may hold in the level (key and texture), told before runWorld(), so that the
    // view can make what it shows for them before the level starts. Nothing to do by default.
    struct WeaponLook {
        const std::string* key;
        const std::string* texture;
    };
    virtual void prepareWeapons(const std::vector<WeaponLook>& weapons) { (void)weapons; }
    virtual void runWorld() = 0;
    virtual void render() = 0;
    virtual void pause(bool state) = 0;
    virtual void gameComplete() = 0;
    virtual void gameContinue() = 0;
    virtual void darkBG(bool state) = 0;
    virtual void drawReceivePoints(double value, const Vec2& position) = 0;
    virtual void destroy() = 0;
};

// Makes the view of one level: the real level view in the game, a null view headless.
using WorldViewFactory = std::function<std::unique_ptr<IWorldView>(
    WorldModel& model, std::shared_ptr<platform::DisplayObjectContainer> container)>;

}  // namespace quorvale::engine

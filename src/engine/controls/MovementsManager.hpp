#pragma once

#include <vector>

namespace quorvale::engine {

class Collisions;
class Gem;
class Lantern;
class MagneticEntity;
class Monster;
class PlatformerEngine;
class Vevad;
class WorldModel;
struct LevelUserData;

// The movements: once per tick, monsters step along their paths, lanterns swing and carry the hanging
// ninja, the ninja moves by the motion requests with gravity and the wall slide, and the rage magnet
// pulls pickups toward it.
class MovementsManager {
public:
    // A teleporting monster whose view has not answered its hide for this many ticks (10 s) is answered
    // in the view's place, so that it never stands frozen for the rest of the level.
    static constexpr int kTeleportWatchdogTicks = 625;

    explicit MovementsManager(Collisions& collisions) : collisions_(collisions) {}
    ~MovementsManager();

    void init(WorldModel& model, PlatformerEngine& engine);
    // One tick: c is the tick's frame-time factor.
    void moveAll(const LevelUserData& userData, double c);
    void destroy();

private:
    void moveVevad(double c);
    void verticalStep(double c);
    void wallSlide(double c);
    template <class T>
    void pull(std::vector<T*>& list, double radiusSquared);

    Collisions& collisions_;
    PlatformerEngine* engine_ = nullptr;
    WorldModel* model_ = nullptr;
    Vevad* vevad_ = nullptr;
};

}  // namespace quorvale::engine

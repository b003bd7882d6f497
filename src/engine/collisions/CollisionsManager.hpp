#pragma once

#include <string>

#include "engine/collisions/Collisions.hpp"
#include "engine/core/EngineContext.hpp"

namespace quorvale::engine {

class IEngineRules;
class Vevad;
class WorldModel;

// The collision response: once per tick, after everything has moved, it settles what the ninja's new
// position means. It pushes the ninja out of platforms and doors (landings, walls, ceilings, one-way
// platforms that are jumped through from below and dropped through on request) and finds every other
// overlap that matters: pick-ups, first-use hint areas, shadows, switches, crates, the monk, monsters,
// lanterns, the gate and the fall area. It changes the ninja's contact state and position itself and
// hands every consequence for the game to the engine's rule operations.
class CollisionsManager {
public:
    // The first-use step that hides the hint, and the tap hint that hides while the ninja stands still.
    static inline const std::string HIDE_FUE = "hideFUE";
    static inline const std::string FUE_STEP_TAP = "fueStepTap";
    // The squared distance given to every monster while the ninja is dying: beyond hearing.
    static constexpr double FAR_FROM_VEVAD = 10000000000;
    // The first-use step reported on a strike in the level of global index 2.
    static constexpr int USE_SWORD_STEP = 15;
    static inline const std::string USE_SWORD = "UseSword";
    static constexpr int USE_SWORD_LEVEL_INDEX = 2;
    // A crate opens as the ninja comes near; the ninja drops through a one-way platform.
    static inline const std::string OPEN_BOX_SOUND = "openBox";
    static inline const std::string DOWN_STRIKE_SOUND = "downStrikeSound";

    explicit CollisionsManager(Collisions& collisions) : collisions_(collisions) {}

    // Takes the ninja, the lists, the gate and the fall area from the model (the lists are read from
    // the model at each use, so removals by the rules are seen at once).
    void init(WorldModel& model, IEngineRules& engine, const EngineContext& context);

    // The per-tick response.
    void processCollisions();
    // The platform resolution. The tick runs it with the half-way step; a downward swipe asks for one
    // more plain pass.
    void checkPlatformsCollisions(bool ignoreHalfWayCheck = true, bool initialMovement = true);
    // The level's sides hold like walls that nothing else provides: a ninja whose box passes x 0 or
    // the area's width is put back on that side and a side key into it is released. The engine runs
    // it after the response, so no move of the tick (run, carry, push, catch) leaves the level.
    void keepVevadInsideArea();
    // Drops every reference; a later tick does nothing.
    void destroy();

private:
    // The deepest landing of one resolution, so several floors lift the ninja only by the deepest.
    struct Landings {
        bool any = false;
        int deepest = 0;
    };

    void checkHalfWayCollisions(double dx, double dy);
    void processDownCollision(const CollisionData& contact, int depth, Landings& landings);
    int checkProcessedCollisionsAndGetValue(int depth, Landings& landings) const;
    void processUpCollision(int depth, std::size_t contactsCount);
    void processSideCollision(const CollisionData& contact, int depth, Direction startDirection,
                              std::size_t contactsCount);
    bool wallIsReal() const;
    // The ninja's box as if its position were (x, y).
    Rect probeBox(double x, double y) const;
    bool ignoresPlatform(const Platform& platform) const;
    void ignorePlatform(Platform& platform);

    void checkScrollsCollisions();
    void checkHourglassesCollissions();
    void checkGemsCollisions();
    void checkMonksCollisions();
    void checkFallDeathAreaCollision();
    void checkSwitchersCollisions();
    void checkMonstersCollisions();
    void checkShadowsCollisions();
    void checkLanternsCollisions();
    void checkCratesCollisions();
    void checkApproachingToCrates();
    void checkGateCollision();
    void checkFUECollisions();

    void playSound(const std::string& name) const;

    Collisions& collisions_;
    WorldModel* model_ = nullptr;
    IEngineRules* engine_ = nullptr;
    const EngineContext* context_ = nullptr;
    Vevad* vevad_ = nullptr;
    // Where the last half-way step started.
    Vec2 savedPosition_;
};

}  // namespace quorvale::engine

#pragma once

namespace quorvale::engine {

// The engine's numbers for one level. The scale factors have one home, the application's
// CommonConstants (set at start-up and at each level start); the engine takes a copy when a level
// starts, so the engine, the collision response and the level view always agree on them.
struct PlatfromerConstants {
    // Level units times this are world units (1 or 2).
    double ASSETS_SCALE_FACTOR = 2;
    // World units to stage pixels (tap positions are divided by it); 0 until the level controller sets it.
    double SCREEN_SCALE_FACTOR = 0;
    // Contacts whose overlap box is no wider or higher than this are ignored.
    double COLLISIONS_TOLERANCE() const { return 3 * ASSETS_SCALE_FACTOR; }
    // Whether the collision response's wall probe treats a diagonal jump as the run it contains: a
    // right jump probes to the right and a lone probe contact on the jump's side confirms the wall.
    // Off, only an exact right run probes to the right and every other direction, a right jump
    // included, probes to the left, so a wall met in a diagonal jump together with another contact is
    // easily taken for not real and the ninja sinks into it for a tick.
    bool WALL_PROBE_FOLLOWS_JUMPS = true;

    // Milliseconds one hourglass adds to the level clock.
    static constexpr double HOURGLASS_TIME_VALUE = 10000;
    // Milliseconds to which a revive raises a lower level clock.
    static constexpr double SAVE_VEVAD_TIME_VALUE = 30000;

    // The application's current values.
    static PlatfromerConstants fromApplication();
};

}  // namespace quorvale::engine

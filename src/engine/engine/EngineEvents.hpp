#pragma once

#include <string>

namespace quorvale::engine {

// The events the engine sends to its owner, the level controller. The data of the events that carry a
// world position (a scroll taken, a monster killed, a hint step) is in EngineEventPositions.hpp.
struct EngineEvents {
    static inline const std::string READY = "engine.ready";
    static inline const std::string GEM_COLLECTED = "engine.gem_collected";
    static inline const std::string SCROLL_COLLECTED = "engine.scroll_collected";
    static inline const std::string HOURGLASS_COLLECTED = "engine.hourglass_collected";
    static inline const std::string MONSTER_KILLED = "engine.monster_killed";
    static inline const std::string WEAPON_CHANGE = "engine.weapon_change";
    static inline const std::string UPDATE_TIMED_WEAPON = "engine.updateTimedWeapon";
    static inline const std::string SHOW_FUE_STEP = "engine.show_fue_step";
    static inline const std::string SHOW_MONK_STORE = "engine.show_monk_store";
    static inline const std::string STARTED_EXIT = "engine.started_exit";
    static inline const std::string REACHED_EXIT = "engine.reached_exit";
    static inline const std::string VEVAD_DYING = "engine.vevad_dying";
    static inline const std::string VEVAD_DEAD = "engine.vevad_dead";
};

// The level controller's events (sent by the level controller and the crate views).
struct VevadGameEvent {
    static inline const std::string PRESS_PAUSE = "ninjagameevent.close";
    static inline const std::string COMPLETE = "ninjagameevent.complete";
    static inline const std::string FAIL = "ninjagameevent.fail";
    static inline const std::string OPEN_IN_GAME_STORE = "ninjagameevent.open_in_game_store";
    static inline const std::string FLUMP_OBJECT_LOADED = "ninjagameevent.flump_object_loaded";
    static inline const std::string VIEW_IS_READY_TO_PLAY = "ninjagameevent.view_is_ready_to_play";
};

// {num, type}: strikes left of the weapon in hand (0 without one) and its key ("" without one).
struct WeaponData {
    int num = 0;
    std::string type;
};

// {from, left}: a timed weapon's seconds, and the seconds it has left.
struct TimedWeaponData {
    int from = 0;
    int left = 0;
};

// {type: "killed_by_monster", monsterType} or {type: "killed_by_falling"}.
struct VevadDeadData {
    static inline const std::string KILLED_BY_MONSTER = "killed_by_monster";
    static inline const std::string KILLED_BY_FALLING = "killed_by_falling";
    std::string type;
    std::string monsterType;
};

}  // namespace quorvale::engine

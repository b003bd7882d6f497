/*
 * Names the events sent between the ninja and its listeners. The text is the event's identity, so
 * sender and listener should both use these constants and not retype it. Being static inline, each
 * string is one object for the whole program, defined here without a .cpp file.
 */
#pragma once

#include <string>

namespace quorvale::engine {

// The ninja's events, exchanged with its view (and with lanterns and shadows).
struct VevadEvent {
    static inline const std::string CHANGE_STATE = "ninjaevent.change_state";
    static inline const std::string ANIM_GRAB_WEAPON = "ninjaevent.anim_grab_weapon";
    static inline const std::string ANIM_HIT_MONSTER = "ninjaevent.anim_hit_monster";
    static inline const std::string ANIM_HIT_VEVAD = "ninjaevent.anim_hit_vevad";
    static inline const std::string ANIM_JUMP_UP = "ninjaevent.anim_jump_up";
    static inline const std::string ANIM_JUMP_DOWN = "ninjaevent.anim_jump_down";
    static inline const std::string ANIM_NORMAL = "ninjaevent.anim_normal";
    static inline const std::string ANIM_DIES = "ninjaevent.anim_dies";
    static inline const std::string ANIM_DIES_COMPLETED = "ninjaevent.anim_dies_completed";
    static inline const std::string ANIM_KNOCKED_COMPLETED = "ninjaevent.anim_knocked_completed";
    static inline const std::string ANIM_GO_TO_GATE = "ninjaevent.anim_go_to_gate";
    static inline const std::string ANIM_GO_TO_GATE_COMPLETED = "ninjaevent.anim_go_to_gate_completed";
    static inline const std::string ANIM_IN_SHADOW = "ninjaevent.anim_in_shadow";
    static inline const std::string ANIM_WEAPON_BROKE = "ninjaevent.anim_weapon_broke";
    // This value and the next are in camel case after the prefix, unlike the ones above.
    // WeaponRules::applySword sends the weapon message when rageSword is false.
    static inline const std::string ANIM_MESSAGE_OPEN_GATE = "ninjaevent.animMessageOpenGate";
    static inline const std::string ANIM_MESSAGE_WEAPON = "ninjaevent.animMessageWeapon";
};

}  // namespace quorvale::engine

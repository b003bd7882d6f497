#pragma once

// The small entity kinds, which add at most a field or two to their bases.

#include <string>

#include "engine/entities/WorldEntity.hpp"

namespace quorvale::engine {

// A first-use hint area: the step it stands for, a box and no picture.
class FUEEntity : public StaticEntity {
public:
    std::string fueId;
};

// A background picture on one of four layers; the first of type "tile" marks where the drawing moves
// from below the platforms to above them.
class Decoration : public StaticEntity {
public:
    std::string type;
    int order = 0;
};

class Gem : public MagneticEntity {};
class Scroll : public MagneticEntity {};
class Hourglass : public MagneticEntity {};

// A hiding place; told "ninjaevent.anim_in_shadow" {state} when the ninja enters or leaves it.
class Shadow : public StaticEntity {};
// The exit.
class Gate : public StaticEntity {};
// The keeper of the in-level store.
class Monk : public StaticEntity {};
// Touching its box starts a deadly fall.
class FallDeathArea : public StaticEntity {};
// An animated decoration: the picture name names its clip.
class DecorationAnimation : public StaticEntity {};

// The monster type ids. Types are compared as these texts.
struct MonsterType {
    static inline const std::string MONSTER_1 = "0";
    static inline const std::string MONSTER_SPIKES = "1";
    static inline const std::string MONSTER_3 = "2";
    static inline const std::string MONSTER_4 = "3";  // teleports
    static inline const std::string MONSTER_5 = "4";
    static inline const std::string MONSTER_6 = "5";
};

// One point of a monster's path: x and y in world units, r as the level file wrote it (unused).
struct MonsterStep {
    double x = 0;
    double y = 0;
    double r = 0;
};

}  // namespace quorvale::engine

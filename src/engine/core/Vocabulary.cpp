/*
 * Translates contacts and directions to their names and back through two tables, in which an
 * entry's position is the enum's numeric value.
 */
#include "engine/core/Vocabulary.hpp"

#include <array>

namespace quorvale::engine {

namespace {

// The order must follow the Contact enum, or both conversions go wrong together. Storing addresses
// avoids reading the strings during static initialisation.
const std::array<const std::string*, 7> kContacts = {
    &ContactTypes::TYPE_NONE,  &ContactTypes::TYPE_DOWN, &ContactTypes::TYPE_UP,      &ContactTypes::TYPE_LEFT,
    &ContactTypes::TYPE_RIGHT, &ContactTypes::TYPE_FULL, &ContactTypes::TYPE_LANTERN,
};

const std::array<const std::string*, 7> kDirections = {
    &Directions::DIRECTION_NONE,       &Directions::DIRECTION_UP,    &Directions::DIRECTION_DOWN,
    &Directions::DIRECTION_LEFT,       &Directions::DIRECTION_RIGHT, &Directions::DIRECTION_LEFT_JUMP,
    &Directions::DIRECTION_RIGHT_JUMP,
};

}  // namespace

const std::string& contactName(Contact contact) { return *kContacts[static_cast<std::size_t>(contact)]; }

// The match is exact, and an unknown name gives None, just as the name of None does.
Contact contactFromName(std::string_view name) {
    for (std::size_t i = 0; i < kContacts.size(); ++i)
        if (*kContacts[i] == name) return static_cast<Contact>(i);
    return Contact::None;
}

const std::string& directionName(Direction direction) { return *kDirections[static_cast<std::size_t>(direction)]; }

Direction directionFromName(std::string_view name) {
    for (std::size_t i = 0; i < kDirections.size(); ++i)
        if (*kDirections[i] == name) return static_cast<Direction>(i);
    return Direction::None;
}

// Not symmetric: RightJump contains Right, but Right doesn't contain RightJump. Up isn't reported
// as part of either jump.
bool directionContains(Direction direction, Direction part) {
    if (direction == part) return true;
    if (part == Direction::Left) return direction == Direction::LeftJump;
    if (part == Direction::Right) return direction == Direction::RightJump;
    return false;
}

}  // namespace quorvale::engine

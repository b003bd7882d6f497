#include "engine/rules/SwitchRules.hpp"

#include <algorithm>

#include "engine/entities/SwitcherDoor.hpp"
#include "engine/world/WorldModel.hpp"

namespace quorvale::engine {

void SwitchRules::vevadHitSwitcher(const std::string& color) {
    // In list order; each opened door leaves the list before the next is looked at.
    auto& doors = seams_.model->doors();
    for (std::size_t i = 0; i < doors.size();) {
        SwitcherDoor* door = doors[i];
        if (door->color != color) {
            ++i;
            continue;
        }
        door->openDoor();
        std::erase(doors, door);
        std::erase(seams_.model->platforms(), static_cast<Platform*>(door));
    }
}

}  // namespace quorvale::engine

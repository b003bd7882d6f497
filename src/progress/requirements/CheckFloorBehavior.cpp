/*
 * Decides from the registry's inventory whether a floor or a level may open, reading it afresh on
 * each call. Both checks pass at once under the unlock-all cheat or with an empty list, and refuse
 * when there is no inventory. The floor check hands each level requirement to the level check as a
 * list of one.
 */
#include "progress/requirements/CheckFloorBehavior.hpp"

#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/Utils.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/requirements/Requirement.hpp"

namespace quorvale {

bool CheckFloorBehavior::check(const RequirementList& requirements, const std::string& purchaseKey) {
    if (Utils::CHEAT_UNLOCK_ALL_LEVELS || requirements.empty()) return true;
    IUserInventory* inventory = CommonManager::instance().inventory();
    if (inventory == nullptr) return false;
    // An owned unlock key opens the floor whatever the requirements say; the default empty key
    // skips this route.
    if (!purchaseKey.empty() && inventory->getQuantity(purchaseKey) >= 1) return true;
    for (const auto& requirement : requirements) {
        if (requirement->type() == Requirement::TYPE_LEVEL && !CheckLevelBehavior::check({requirement})) return false;
        // A level requirement that passed the star check comes through here too, so a quantity in
        // its options still counts.
        if (inventory->getQuantity(Requirement::keyOf(*requirement)) < Requirement::quantityOf(*requirement))
            return false;
    }
    return true;
}

bool CheckLevelBehavior::check(const RequirementList& requirements) {
    if (Utils::CHEAT_UNLOCK_ALL_LEVELS || requirements.empty()) return true;
    IUserInventory* inventory = CommonManager::instance().inventory();
    if (inventory == nullptr) return false;
    for (const auto& requirement : requirements) {
        std::string starKey = CatalogItemKey::getLevelStarKeyFrom(Requirement::keyOf(*requirement));
        // A star record holding 0 still counts as finished; a missing record or a negative count
        // refuses.
        if (!inventory->isItemExist(starKey) || inventory->getQuantity(starKey) < 0) return false;
    }
    return true;
}

}  // namespace quorvale

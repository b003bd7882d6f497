/*
 * Derives achievements from the current progress, submits those reached and then opens the
 * achievements view. The managers come from the registry: without a leaderboard nothing happens,
 * while a missing floors or rage manager only skips its own checks. Each run submits again
 * whatever is reached, since no record is kept here.
 */
#include "play/stats/CommandShowAchievements.hpp"

#include <algorithm>

#include "app/api/IFloorsManager.hpp"
#include "app/api/IRageManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/rage/RageItem.hpp"

namespace quorvale {

void CommandShowAchievements::execute() {
    CommonManager& registry = CommonManager::instance();
    ISocialManager* social = registry.socialManager();
    ILeaderBoard* board = social != nullptr ? social->leaderBoard() : nullptr;
    if (board == nullptr) return;

    if (IFloorsManager* floors = registry.floorsManager()) {
        const int opened = floors->numOpenedLevels();
        IUserInventory* inventory = registry.inventory();
        // Without an inventory the star count is 0, which rules out the fourth achievement.
        const int last =
            inventory != nullptr ? inventory->getQuantity(CatalogItemKey::getLevelStarKeyFrom(LAST_LEVEL_ID)) : 0;
        // The limits are strict and add up: 10 open levels earn only the first, 31 earn the first
        // three.
        if (opened > 1) board->submitAchievementByNum(1);
        if (opened > 10) board->submitAchievementByNum(2);
        if (opened > 30) board->submitAchievementByNum(3);
        if (opened == ALL_LEVELS && last > 0) board->submitAchievementByNum(4);
    }

    // Every power unlocked; a game without powers earns nothing here.
    if (IRageManager* rage = registry.rageManager()) {
        const auto& rages = rage->rages();
        // std::none_of is true for an empty list, hence the separate check; a null entry counts as
        // locked.
        if (!rages.empty() && std::none_of(rages.begin(), rages.end(),
                                           [](const auto& item) { return item == nullptr || item->locked(); }))
            board->submitAchievementByNum(5);
    }

    board->showAchievements();
}

}  // namespace quorvale

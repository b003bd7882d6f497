/*
 * Opens the leaderboard of the stored level number through the social manager's board, and does
 * nothing when either is absent.
 */
#include "play/stats/CommandShowLeaderboard.hpp"

#include "app/api/ISocialManager.hpp"
#include "app/core/CommonManager.hpp"

namespace quorvale {

void CommandShowLeaderboard::execute() {
    ISocialManager* social = CommonManager::instance().socialManager();
    if (ILeaderBoard* board = social != nullptr ? social->leaderBoard() : nullptr)
        board->showLeaderboardByLevelNum(levelNum_);
}

}  // namespace quorvale

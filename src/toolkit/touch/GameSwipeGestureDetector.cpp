/*
 * Filters the swipe detector's directions so that an upward key is not repeated within a stroke.
 */
#include "toolkit/touch/GameSwipeGestureDetector.hpp"

namespace quorvale {

void GameSwipeGestureDetector::tryToSendNotification(const std::string& direction) {
    if (lastProccessedDirectionThisSession_.find("top") != std::string::npos &&
        lastProccessedDirectionThisSession_ == direction) {
        return;
    }
    lastProccessedDirectionThisSession_ = direction;
    SwipeGestureDetector::tryToSendNotification(direction);
}

void GameSwipeGestureDetector::onEndedPhase(const Touches& touches) {
    SwipeGestureDetector::onEndedPhase(touches);
    // Cleared after the base class has run, so a key sent while it handles the lift still meets
    // the filter.
    lastProccessedDirectionThisSession_.clear();
}

}  // namespace quorvale

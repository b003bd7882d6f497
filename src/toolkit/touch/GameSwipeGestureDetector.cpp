#include "toolkit/touch/GameSwipeGestureDetector.hpp"

namespace quorvale {

void GameSwipeGestureDetector::tryToSendNotification(const std::string& direction) {
    if (_lastProccessedDirectionThisSession.find("top") != std::string::npos &&
        _lastProccessedDirectionThisSession == direction) {
        return;
    }
    _lastProccessedDirectionThisSession = direction;
    SwipeGestureDetector::tryToSendNotification(direction);
}

void GameSwipeGestureDetector::onEndedPhase(const Touches& touches) {
    SwipeGestureDetector::onEndedPhase(touches);
    _lastProccessedDirectionThisSession.clear();
}

}  // namespace quorvale

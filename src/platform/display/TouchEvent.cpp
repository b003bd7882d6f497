/*
 * Picks touches by phase and object, where an empty phase matches any, and hands back pointers
 * into the event's own list, which must not be used once the event is gone.
 */
#include "platform/display/TouchEvent.hpp"

namespace quorvale::platform {

const Touch* TouchEvent::getTouch(const DisplayObject* target, const std::string& phase) const {
    for (const auto& t : touches_) {
        if ((phase.empty() || t.phase() == phase) && t.isTouching(target)) return &t;
    }
    return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, const std::string& phase) const {
    std::vector<const Touch*> out;
    for (const auto& t : touches_) {
        if ((phase.empty() || t.phase() == phase) && t.isTouching(target)) out.push_back(&t);
    }
    return out;
}

}  // namespace quorvale::platform

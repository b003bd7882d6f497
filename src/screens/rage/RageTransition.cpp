/*
 * Slides the rage list in from the left and the background in from the right, and back out the
 * same ways on closing. prepare() must place the parts off screen before start() runs the opening
 * tweens. Either part may be absent; waiting_ counts the tweens whose end must be reported before
 * finish() is called.
 */
#include "screens/rage/RageTransition.hpp"

#include "app/core/CommonConstants.hpp"
#include "platform/Juggler.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayObject.hpp"

namespace quorvale {

RageTransition::RageTransition(KivPanel* panel, PanelObjects objects, bool opening)
    : PanelTransition(panel), objects_(std::move(objects)), opening_(opening) {}

std::shared_ptr<platform::DisplayObject> RageTransition::part(const std::string& key) const {
    auto it = objects_.find(key);
    return it != objects_.end() ? it->second : nullptr;
}

void RageTransition::prepare() {
    // Closing starts from wherever the parts stand, so nothing is moved beforehand.
    if (!opening_) return;
    // A list 300 wide starts at x = -600 and ends at 0.
    if (auto list = part(RAGE_LIST)) list->setX(-2 * list->width());
    if (auto back = part(BACKGROUND)) back->setX(CommonConstants::STAGE_WIDTH);
}

void RageTransition::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    auto list = part(RAGE_LIST);
    auto back = part(BACKGROUND);
    const std::string ease = platform::Transitions::EASE_IN_OUT_BACK;
    waiting_ = 0;
    if (list) {
        auto tween = juggler().tween(list, TIME, ease);
        tween->animate("x", opening_ ? 0.0 : -2 * list->width());
        tween->setOnComplete(later(&RageTransition::partDone));
        ++waiting_;
    }
    if (back) {
        auto tween = juggler().tween(back, TIME, ease);
        tween->animate("x", opening_ ? 0.0 : CommonConstants::STAGE_WIDTH);
        // Closing ends with the meter's move alone.
        if (opening_ || !list) {
            tween->setOnComplete(later(&RageTransition::partDone));
            ++waiting_;
        }
    }
    // With neither part there is no tween to report back, so the transition ends at once.
    if (waiting_ == 0) finish();
}

void RageTransition::partDone() {
    if (--waiting_ <= 0) finish();
}

void RageTransition::destroy() {
    // Must come before clear(), as the map is what tells which objects' tweens to stop.
    stopTweensOf(objects_);
    objects_.clear();
    PanelTransition::destroy();
}

}  // namespace quorvale

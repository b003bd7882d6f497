/*
 * Slides the menu's group out of view above the stage, or finishes at once when there is no group.
 */
#include "screens/pause/OptionsTransitionOut.hpp"

#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayObject.hpp"
#include "screens/pause/OptionsTransitionIn.hpp"

namespace quorvale {

void OptionsTransitionOut::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    auto group = part(OptionsTransitionKey::TRANSITION_BACK);
    if (!group) {
        onFinish();
        return;
    }
    // An opening slide may still be running; without this, two tweens would drive the same y.
    juggler().removeTweens(group);
    auto slide = juggler().tween(group, TIME, platform::Transitions::EASE_OUT_BACK);
    slide->animate("y", -group->height());
    slide->setOnComplete(later(&OptionsTransitionOut::onFinish));
}

}  // namespace quorvale

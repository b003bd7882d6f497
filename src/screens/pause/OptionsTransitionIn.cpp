/*
 * Slides the menu's group in from above. init() must have set the hidden position before start()
 * animates y to 0.
 */
#include "screens/pause/OptionsTransitionIn.hpp"

#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayObject.hpp"

namespace quorvale {

void OptionsTransitionIn::init() {
    // A group 300 high starts at y -300, with its lower edge on the stage's top.
    if (auto group = part(OptionsTransitionKey::TRANSITION_BACK)) group->setY(-group->height());
}

void OptionsTransitionIn::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    auto group = part(OptionsTransitionKey::TRANSITION_BACK);
    if (!group) {
        onFinish();
        return;
    }
    auto slide = juggler().tween(group, TIME, platform::Transitions::EASE_OUT_BACK);
    slide->animate("y", 0.0);
    slide->setOnComplete(later(&OptionsTransitionIn::onFinish));
}

}  // namespace quorvale

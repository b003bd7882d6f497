/*
 * Closes the store panel by moving two optional parts off the stage in opposite directions, with
 * exactly one of the moves, or neither when both are absent, leading to onFinish(). Without a
 * parts map, start() reports completion directly.
 */
#include "toolkit/transitions/StorePanelTransitionOut.hpp"

#include "app/core/CommonConstants.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayObject.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

StorePanelTransitionOut::StorePanelTransitionOut(KivPanel* panel, std::optional<PanelObjects> objects)
    : KivPanelDefaultTransition(panel, std::move(objects)) {}

void StorePanelTransitionOut::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    if (!objects_) {
        finish();
        return;
    }
    auto back = part(KivPanel::BACKGROUND);
    auto monk = part(MONK);
    if (back) {
        // An opening tween still running on y would compete with the closing one.
        juggler().removeTweens(back);
        auto drop = juggler().tween(back, TIME, platform::Transitions::EASE_OUT_BACK);
        drop->animate("y", CommonConstants::STAGE_HEIGHT + back->height());
        // The mascot's move ends the closing; a screen without one still closes.
        if (!monk) drop->setOnComplete(later(&StorePanelTransitionOut::onFinish));
    }
    if (monk) {
        juggler().removeTweens(monk);
        auto rise = juggler().tween(monk, TIME);
        // A mascot 120 high ends at y -120.
        rise->animate("y", -monk->height());
        rise->setOnComplete(later(&StorePanelTransitionOut::onFinish));
    } else if (!back) {
        // With nothing to move, no tween could report the end.
        onFinish();
    }
}

}  // namespace quorvale

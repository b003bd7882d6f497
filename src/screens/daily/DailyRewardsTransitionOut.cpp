/*
 * Closes the card with one tween of the container's y, first removing the container's earlier
 * tweens because a rise still running would move the same y; without a container it finishes at
 * once.
 */
#include "screens/daily/DailyRewardsTransitionOut.hpp"

#include "app/core/CommonConstants.hpp"
#include "platform/Juggler.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayObject.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale::daily {

void DailyRewardsTransitionOut::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    auto back = part(KivPanel::BACKGROUND);
    if (!back) {
        onFinish();
        return;
    }
    juggler().removeTweens(back);
    juggler()
        .tween(back, DROP_TIME, platform::Transitions::EASE_IN_OUT_BACK)
        ->animate("y", 1.5 * CommonConstants::STAGE_HEIGHT)
        .setOnComplete(later(&DailyRewardsTransitionOut::onFinish));
}

}  // namespace quorvale::daily

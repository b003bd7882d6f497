/*
 * Opens the help panel by running two timed steps side by side on the shared juggler, one for the
 * board and one for the close button. start() counts the parts present, and each step ends in
 * checkAndFinishTrasition().
 */
#include "screens/pause/HelpPanelTransitionIn.hpp"

#include <algorithm>

#include "app/core/CommonConstants.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayObject.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

void HelpPanelTransitionIn::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    auto back = part(KivPanel::BACKGROUND);
    auto button = part(KivPanel::CLOSE_BUTTON);
    // One step is counted per part found, so the count must match the steps set up below. With
    // neither part nothing would ever report back, hence the direct onFinish().
    countTransitions_ = (back ? 1 : 0) + (button ? 1 : 0);
    if (countTransitions_ == 0) {
        onFinish();
        return;
    }
    if (back) {
        back->setVisible(true);
        auto rise = juggler().tween(back, TIME);
        rise->animate("y", (CommonConstants::STAGE_HEIGHT - back->height()) * 0.5);
        rise->setOnComplete(later(&HelpPanelTransitionIn::checkAndFinishTrasition));
    }
    if (button) {
        auto wait = juggler().tween(button, CLOSE_BUTTON_WAIT);
        wait->setOnComplete(later(&HelpPanelTransitionIn::showCloseButton));
    }
}

void HelpPanelTransitionIn::showCloseButton() {
    auto button = part(KivPanel::CLOSE_BUTTON);
    auto back = part(KivPanel::BACKGROUND);
    if (button) {
        const double h = back ? back->height() : 0.0;
        button->setVisible(true);
        // In the board's top-right corner: at the stage's edge it would lie over the HUD's pause button.
        const double right = back ? back->x() + back->width() : CommonConstants::STAGE_WIDTH;
        button->setX(std::min(right, CommonConstants::STAGE_WIDTH) - button->width() * 1.25);
        // The top is worked out from the board's resting place, not its current y, which may still
        // be moving. Stage height 600 and board height 400 give 100 + 40 = 140.
        button->setY((CommonConstants::STAGE_HEIGHT - h) * 0.5 + h * 0.1);
    }
    // Reported even if the button is gone by now, because start() has counted this step.
    checkAndFinishTrasition();
}

}  // namespace quorvale

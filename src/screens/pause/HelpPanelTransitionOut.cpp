/*
 * Hands the closing to the inherited close-button step, or finishes at once without panel objects.
 */
#include "screens/pause/HelpPanelTransitionOut.hpp"

namespace quorvale {

void HelpPanelTransitionOut::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    if (!objects_) {
        finish();
        return;
    }
    closeButtonHided();
}

}  // namespace quorvale

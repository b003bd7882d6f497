/*
 * Opens the store panel by working out where its background must come to rest and handing that
 * height to openBackTo(); without parts it finishes at once.
 */
#include "toolkit/transitions/StorePanelTransition.hpp"

#include "app/core/CommonConstants.hpp"
#include "platform/display/DisplayObject.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

StorePanelTransition::StorePanelTransition(KivPanel* panel, std::optional<PanelObjects> objects)
    : KivPanelDefaultTransition(panel, std::move(objects)) {}

void StorePanelTransition::start(Callback callBack) {
    PanelTransition::start(std::move(callBack));
    if (!objects_) {
        finish();
        return;
    }
    auto back = part(KivPanel::BACKGROUND);
    // On a stage 640 high, a background of 500 rests at y 140.
    openBackTo(CommonConstants::STAGE_HEIGHT - (back ? back->height() : 0.0));
}

}  // namespace quorvale

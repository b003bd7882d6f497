/*
 * Hides the quit confirmation's picture and buttons, as far as they were handed over, before the
 * default closing movement starts.
 */
#include "screens/pause/AreYouSureQuitTransitionOut.hpp"

#include "platform/display/DisplayObject.hpp"

namespace quorvale {

void AreYouSureQuitTransitionOut::start(Callback callBack) {
    for (const std::string& key : {BTN_NO, BTN_YES, IMG_CONTENT}) {
        if (auto object = part(key)) object->setVisible(false);
    }
    KivPanelDefaultTransitionOut::start(std::move(callBack));
}

}  // namespace quorvale

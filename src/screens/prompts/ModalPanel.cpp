#include "screens/prompts/ModalPanel.hpp"

#include "toolkit/transitions/PanelTransition.hpp"

namespace quorvale {

bool ModalPanel::backButtonPressed() {
    simulatePressClose();
    return true;
}

void ModalPanel::closeScreen() {
    if (isClosing() || isDisposed()) return;
    if (state() == State::Opening && openTransition_) {
        openTransition_->destroy();
        openTransition_.reset();
    }
    KivPanel::closeScreen();
}

}  // namespace quorvale

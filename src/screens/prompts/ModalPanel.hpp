#pragma once

#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

// The base of the menu and prompt screens, pushed modal over whatever shows:
// - the back key is always taken and acts as the screen's close, so it never reaches the screens or
//   the platform behind a modal screen;
// - a close that begins while the screen still opens stops the opening where it is: the closing
//   transition carries on from there, and the opening's completion (which would open the screen's
//   controls and run a close remembered meanwhile) never runs later.
class ModalPanel : public KivPanel {
public:
    bool backButtonPressed() override;
    bool isClosing() const { return state() == State::Closing || state() == State::Closed; }

protected:
    void closeScreen() override;
};

}  // namespace quorvale

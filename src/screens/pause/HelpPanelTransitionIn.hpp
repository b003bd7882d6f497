#pragma once

#include "toolkit/transitions/KivPanelDefaultTransition.hpp"

namespace quorvale {

// The help screen's opening, two steps at once: the panel rises from below the stage to the vertical
// centre in 0.2 s; after a 0.2 s wait the close button appears (without motion) at the stage's right
// edge, a tenth of the panel's height below its top.
class HelpPanelTransitionIn : public KivPanelDefaultTransition {
public:
    static constexpr double TIME = 0.2;
    static constexpr double CLOSE_BUTTON_WAIT = 0.2;

    using KivPanelDefaultTransition::KivPanelDefaultTransition;
    void start(Callback callBack) override;

protected:
    void showCloseButton() override;
};

}  // namespace quorvale

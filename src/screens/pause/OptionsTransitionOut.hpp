#pragma once

#include "toolkit/transitions/KivPanelDefaultTransitionOut.hpp"

namespace quorvale {

// The pause menu's closing: the group slides from where it stands back up to one own height above the
// stage in 0.3 s, with the same ease as the opening.
class OptionsTransitionOut : public KivPanelDefaultTransitionOut {
public:
    static constexpr double TIME = 0.3;

    using KivPanelDefaultTransitionOut::KivPanelDefaultTransitionOut;
    void start(Callback callBack) override;
};

}  // namespace quorvale

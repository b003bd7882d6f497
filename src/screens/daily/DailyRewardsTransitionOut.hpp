#pragma once

#include "toolkit/transitions/KivPanelDefaultTransitionOut.hpp"

namespace quorvale::daily {

// The daily reward's closing: the whole card (button, logo and row inside) drops to 1.5 stage heights
// in 0.5 s with an overshoot at both ends.
class DailyRewardsTransitionOut : public KivPanelDefaultTransitionOut {
public:
    static constexpr double DROP_TIME = 0.5;

    using KivPanelDefaultTransitionOut::KivPanelDefaultTransitionOut;

    void start(Callback callBack) override;
};

}  // namespace quorvale::daily

#pragma once

#include <memory>
#include <string>

#include "toolkit/transitions/KivPanelDefaultTransition.hpp"

namespace quorvale {

namespace platform {
class DelayedCall;
}

namespace daily {

// The daily reward's opening: the card rises from below the stage to the middle (0.4 s, overshooting),
// which ends the transition; meanwhile the logo bounces in from 1.8 times its size, and 2 s after the
// start the close button pops in, squashed and then springing to its size. The logo's and the
// button's tweens run on after the end; destroy() stops them and cancels a pop still to come.
class DailyRewardsTransitionIn : public KivPanelDefaultTransition {
public:
    static inline const std::string VEVAD_LOGO = "DailyRewardsTransitionIn.vevadLogo";
    static constexpr double RISE_TIME = 0.4;
    static constexpr double BUTTON_DELAY = 2.0;

    DailyRewardsTransitionIn(KivPanel* panel, PanelObjects objects, double originalScale);

    void start(Callback callBack) override;
    void destroy() override;

protected:
    void showCloseButton() override;
    // Ends the transition without stopping the logo's and the button's tweens.
    void onFinish() override;

private:
    double originalScale_;
    PanelObjects parts_;
    std::shared_ptr<platform::DelayedCall> pop_;
};

}  // namespace daily
}  // namespace quorvale

#pragma once

#include "toolkit/buttons/Button.hpp"

namespace quorvale {

// A toggling button: a completed tap flips isActivate, shows the pressed look when active and the
// normal look when not, and sends "triggered". The touch-down changes nothing; sliding off and back
// onto it gives the normal and the pressed look as for any button.
class CheckMarkButton : public Button {
public:
    CheckMarkButton() = default;

    bool isActivate() const { return isActivate_; }
    // What a completed tap does, without a touch.
    void simulateTap();

protected:
    void onTap(const TapGestureEventData& data) override;
    bool restingState() const override { return isActivate_; }

    bool isActivate_ = false;
};

}  // namespace quorvale

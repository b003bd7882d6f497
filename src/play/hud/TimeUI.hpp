#pragma once

#include "play/hud/IconCounterUI.hpp"

namespace quorvale {

// The level clock: icon "top-ui-time" and m:ss in the "DomCasualStd_ingameTime_" digits (minutes
// without a leading zero: 0 -> 0:00, 75 -> 1:15, 3600 -> 60:00). It shows the whole seconds it is
// given and rounds nothing itself; a negative value shows 0:00.
class TimeUI : public IconCounterUI {
public:
    static inline const std::string ICON = "top-ui-time";
    static inline const std::string DIGITS = "DomCasualStd_ingameTime_";

    TimeUI();

    void setTime(int seconds);
    int time() const { return time_; }

private:
    int time_ = 0;
};

}  // namespace quorvale

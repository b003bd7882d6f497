#pragma once

#include "play/hud/IconCounterUI.hpp"

namespace quorvale {

// The gem counter: icon "top-ui-diamond" and collected/total in the "DomCasualStd_ingameGem_" digits.
// The value given is the number of gems still to collect; the first value ever given is the total.
class GemsUI : public IconCounterUI {
public:
    static inline const std::string ICON = "top-ui-diamond";
    static inline const std::string DIGITS = "DomCasualStd_ingameGem_";

    GemsUI();

    // Shows (total - value) + "/" + total.
    void setValue(int value);
    int value() const { return value_; }
    // -1 until the first value.
    int total() const { return total_; }

private:
    int value_ = 0;
    int total_ = -1;
};

}  // namespace quorvale

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/common/StandInPanel.hpp"

namespace quorvale {

// Stands in for the help screen: how the gestures play, and an OK button. Named "PanelNames.help";
// OK, the back key and an overlay touch close it, with no data.
class HelpStandInPanel : public StandInPanel {
public:
    static inline const std::string OK_LABEL = "OK";
    static inline const std::vector<std::string> LINES = {
        "Swipe right or left to run", "Swipe up to jump, again on a wall to jump off",
        "Swipe down to slide or drop", "Tap a shadow to hide in it",
        "Collect every gem to open the gate"};
    static constexpr std::uint32_t COLOR = 0x4A4A2E;

    HelpStandInPanel();

    bool backButtonPressed() override;
    void simulatePressClose() override { closeWith({}); }

protected:
    void buildContent() override;
};

}  // namespace quorvale

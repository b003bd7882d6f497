#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/cutscenes/TapToCloseStandInPanel.hpp"

namespace quorvale {

// Stands in for the credits: a page of names. Named "PanelNames.credits"; a tap anywhere or the back
// key closes it, with no data.
class CreditsStandInPanel : public TapToCloseStandInPanel {
public:
    static inline const std::string PANEL_NAME = "PanelNames.credits";
    static inline const std::vector<std::string> LINES = {"Quorvale", "Made by the Quorvale team",
                                                          "Art, sound and levels: our own"};
    static constexpr std::uint32_t COLOR = 0x1E3A2E;

    CreditsStandInPanel();
};

}  // namespace quorvale

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/cutscenes/TapToCloseStandInPanel.hpp"

namespace quorvale {

// Stands in for the comic cut-scenes: the start of the story (startCutscenes) or its ending, as a
// page of text. Named "PanelNames.cutscenes"; a tap anywhere or the back key closes it with
// CutscenesCloseData{showCredits = playFromButton}.
class CutscenesStandInPanel : public TapToCloseStandInPanel {
public:
    static inline const std::string PANEL_NAME = "PanelNames.cutscenes";
    static inline const std::vector<std::string> START_LINES = {
        "The monks of the tower were robbed", "of their gems by the night monsters.", "One ninja climbs to take them back."};
    static inline const std::vector<std::string> END_LINES = {
        "Every gem is back in the tower.", "The monks bow to the ninja.", "Thank you for playing!"};
    static constexpr std::uint32_t COLOR = 0x1E1E3A;

    CutscenesStandInPanel(bool playFromButton, bool startCutscenes);

    bool playFromButton() const { return playFromButton_; }
    bool startCutscenes() const { return startCutscenes_; }

private:
    bool playFromButton_;
    bool startCutscenes_;
};

}  // namespace quorvale

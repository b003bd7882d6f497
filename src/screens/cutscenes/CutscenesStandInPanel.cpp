/*
 * Picks the title and lines for the story's start or its ending and hands them to the tap-to-close
 * base, with playFromButton wrapped as close data.
 */
#include "screens/cutscenes/CutscenesStandInPanel.hpp"

#include "play/flow/ScreenCloseData.hpp"

namespace quorvale {

CutscenesStandInPanel::CutscenesStandInPanel(bool playFromButton, bool startCutscenes)
    : TapToCloseStandInPanel(PANEL_NAME, startCutscenes ? "The story" : "The end",
                             startCutscenes ? START_LINES : END_LINES, COLOR,
                             CutscenesCloseData{playFromButton}),
      playFromButton_(playFromButton),
      startCutscenes_(startCutscenes) {}

}  // namespace quorvale

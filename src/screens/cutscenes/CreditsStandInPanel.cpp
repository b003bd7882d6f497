/*
 * Hands the base panel its fixed name, title, lines and colour.
 */
#include "screens/cutscenes/CreditsStandInPanel.hpp"

namespace quorvale {

CreditsStandInPanel::CreditsStandInPanel() : TapToCloseStandInPanel(PANEL_NAME, "Credits", LINES, COLOR, {}) {}

}  // namespace quorvale

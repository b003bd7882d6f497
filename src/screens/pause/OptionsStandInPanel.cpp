/*
 * Offers three buttons in a centred column that all go through choose(), as do the back key and
 * the simulated close press.
 */
#include "screens/pause/OptionsStandInPanel.hpp"

#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

OptionsStandInPanel::OptionsStandInPanel() : StandInPanel(PanelNames::OPTIONS, "Paused", COLOR, 400, 340) {}

void OptionsStandInPanel::buildContent() {
    const double w = 260;
    // On the card 400 wide this gives 70; the buttons are 56 high and 80 apart, leaving gaps of
    // 24.
    const double x = (cardWidth() - w) * 0.5;
    addButton(CONTINUE_LABEL, x, 80, w, 56, [this] { choose(KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE); });
    addButton(HELP_LABEL, x, 160, w, 56, [this] { choose(KivPanelEvent::OPTIONS_PANEL_PRESS_HELP); });
    addButton(LEVEL_SELECT_LABEL, x, 240, w, 56, [this] { choose(KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT); });
}

void OptionsStandInPanel::choose(const std::string& eventType) {
    if (closeRequested() || isDisposed()) return;
    // Keeps the panel alive until closeWith() has run, even if a listener lets go of it during the
    // dispatch.
    auto keep = weak_from_this().lock();
    KivPanelEvent chosen(eventType);
    dispatchEvent(chosen);
    closeWith({});
}

bool OptionsStandInPanel::backButtonPressed() {
    choose(KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE);
    return true;
}

void OptionsStandInPanel::simulatePressClose() { choose(KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE); }

}  // namespace quorvale

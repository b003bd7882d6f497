/*
 * Shows the quit question as a plain card whose buttons, back key and simulated close all end in
 * answer(). That method records the choice and starts the close; the choice goes out as an event
 * only when the close has finished.
 */
#include "screens/pause/AreYouSureQuitStandInPanel.hpp"

#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

AreYouSureQuitStandInPanel::AreYouSureQuitStandInPanel(std::string title, std::string message)
    : StandInPanel(PanelNames::ARE_YOU_SURE, std::move(title), COLOR, 460, 240), message_(std::move(message)) {}

void AreYouSureQuitStandInPanel::buildContent() {
    addText(message_, 0, 70, cardWidth(), 30, 20);
    addButton(QUIT_LABEL, 20, cardHeight() - 80, 180, 56, [this] { answer(true); });
    addButton(CONTINUE_LABEL, cardWidth() - 200, cardHeight() - 80, 180, 56, [this] { answer(false); });
}

void AreYouSureQuitStandInPanel::answer(bool quit) {
    // The first answer stands: a later press during the close cannot change it.
    if (closeRequested()) return;
    confirmed_ = quit;
    closeWith({});
}

bool AreYouSureQuitStandInPanel::backButtonPressed() {
    answer(false);
    return true;
}

void AreYouSureQuitStandInPanel::onFinishClosed() {
    // Keeps the panel alive should a listener drop the last outside reference.
    auto keep = weak_from_this().lock();
    KivPanelEvent answered(confirmed_ ? KivPanelEvent::QUIT_GAME : KivPanelEvent::CONTINUE_GAME);
    dispatchEvent(answered);
    if (isDisposed()) return;
    StandInPanel::onFinishClosed();
}

}  // namespace quorvale

/*
 * Lays text lines out on a card and closes it on a finished tap or the back key, both through
 * simulatePressClose, so either way sends the same stored close data.
 */
#include "screens/cutscenes/TapToCloseStandInPanel.hpp"

#include "platform/display/TouchEvent.hpp"
#include "platform/display/TouchPhase.hpp"

namespace quorvale {

TapToCloseStandInPanel::TapToCloseStandInPanel(std::string panelName, std::string title, std::vector<std::string> lines,
                                               std::uint32_t color, std::any closeData)
    : StandInPanel(std::move(panelName), std::move(title), color), lines_(std::move(lines)), closeData_(std::move(closeData)) {}

void TapToCloseStandInPanel::buildContent() {
    // Each line stands 38 below the one before: three lines start at 84, 122 and 160. The hint is
    // placed from the card's bottom instead.
    double y = 84;
    for (const std::string& line : lines_) {
        addText(line, 24, y, cardWidth() - 48, 32, 22);
        y += 38;
    }
    addText(HINT, 0, cardHeight() - 56, cardWidth(), 32, 18);
}

void TapToCloseStandInPanel::initialized() {
    StandInPanel::initialized();
    // The base call can leave the panel disposed, and then no listener is added.
    if (isDisposed()) return;
    // A tap on the card (the overlay's touches come through simulatePressClose).
    addEventListener(platform::TouchEvent::TOUCH, this, [this](platform::Event& event) {
        const auto* touches = platform::TouchEvent::from(event);
        if (touches != nullptr && touches->getTouch(this, platform::TouchPhase::ENDED) != nullptr) {
            simulatePressClose();
        }
    });
}

bool TapToCloseStandInPanel::backButtonPressed() {
    simulatePressClose();
    return true;
}

}  // namespace quorvale

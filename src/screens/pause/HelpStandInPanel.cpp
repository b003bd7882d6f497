#include "screens/pause/HelpStandInPanel.hpp"

#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

HelpStandInPanel::HelpStandInPanel() : StandInPanel(PanelNames::HELP, "How to play", COLOR, 560, 360) {}

void HelpStandInPanel::buildContent() {
    double y = 70;
    for (const std::string& line : LINES) {
        addText(line, 24, y, cardWidth() - 48, 30, 20, TEXT_COLOR, platform::HAlign::Left);
        // Five lines start at 70, 106, 142, 178 and 214.
        y += 36;
    }
    addButton(OK_LABEL, (cardWidth() - 140) * 0.5, cardHeight() - 70, 140, 50, [this] { closeWith({}); });
}

bool HelpStandInPanel::backButtonPressed() {
    closeWith({});
    return true;
}

}  // namespace quorvale

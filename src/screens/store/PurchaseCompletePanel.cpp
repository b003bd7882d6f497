/*
 * Puts a title and a line of text around the picture of a picture panel. The fields are created
 * once the base has built its own parts, sized from the board and the picture before the
 * transition, and released ahead of the base's disposal.
 */
#include "screens/store/PurchaseCompletePanel.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include "app/utils/Utils.hpp"
#include "platform/display/TextField.hpp"
#include "screens/common/ScreenWords.hpp"
#include "screens/prompts/PanelParts.hpp"

namespace quorvale {

PurchaseCompletePanel::PurchaseCompletePanel(int coins)
    : PicturePanel(PanelNames::MESSAGE_PANEL, PURCHASE_COMPLETE), coins_(coins) {}

void PurchaseCompletePanel::constructCommon() {
    PicturePanel::constructCommon();
    // A count of zero or less selects the general line, so no amount is shown.
    const std::string bought = coins_ > 0 ? screenWord(COINS_KEY, Utils::formatScore(coins_)) : screenWord(THANKS_KEY);
    // The pairs hold the members' addresses, so the loop fills title_ and line_ themselves.
    for (auto [field, text] : {std::pair{&title_, screenWord(TITLE_KEY)}, std::pair{&line_, bought}}) {
        *field = std::make_shared<platform::TextField>(1, 1, text, FONT, -1.0, TEXT_COLOR);
        (*field)->setAutoScale(true);
        (*field)->setTouchable(false);
        backContainer_->addChild(*field);
    }
}

// The title stands between the board's top and the picture, the line between the picture and the
// board's bottom, each inside the board's frame.
void PurchaseCompletePanel::alignBeforeTransition() {
    PicturePanel::alignBeforeTransition();
    const double w = back_ ? back_->width() : 0.0;
    const double h = back_ ? back_->height() : 0.0;
    // Without a picture the texts keep clear of the band from 40% to 60% of the board's height.
    const double top = image_ ? image_->y() : h * 0.4;
    const double bottom = image_ ? image_->y() + image_->height() : h * 0.6;
    for (auto [field, y0, y1] : {std::tuple{title_, h * 0.12, top}, std::tuple{line_, bottom, h * 0.88}}) {
        if (!field) continue;
        field->setWidth(w * 0.8);
        // Each field takes the middle 70% of its band. With h = 400 and no picture, the title's
        // band runs from 48 to 160, giving height 78.4 at y 64.8. The floor of 1 covers a picture
        // that leaves no band.
        field->setHeight(std::max(1.0, (y1 - y0) * 0.7));
        field->setPosition(w * 0.1, y0 + (y1 - y0) * 0.15);
    }
}

void PurchaseCompletePanel::dispose() {
    panel_parts::release(title_);
    panel_parts::release(line_);
    PicturePanel::dispose();
}

}  // namespace quorvale

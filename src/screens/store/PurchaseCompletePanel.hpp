#pragma once

#include <string>

#include "screens/prompts/PicturePanel.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

// The pop-up over the coin store after a successful pack purchase: the picture
// "result_purchaseSuccessful" on the base screen's background, closed by its next button or the
// overlay. It leaves the back key to the screens below.
class PurchaseCompletePanel : public PicturePanel {
public:
    static inline const std::string PURCHASE_COMPLETE = "result_purchaseSuccessful";
    PurchaseCompletePanel() : PicturePanel(PanelNames::MESSAGE_PANEL, PURCHASE_COMPLETE) {}
};

}  // namespace quorvale

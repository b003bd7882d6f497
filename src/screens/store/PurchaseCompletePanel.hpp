#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "screens/prompts/PicturePanel.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

namespace platform {
class TextField;
}

// The pop-up over the coin store after a successful pack purchase: the picture
// "result_purchaseSuccessful" on the base screen's background, a title above it and, below it, what
// was bought (the pack's coins; a general line when they are not known). Closed by its next button or
// the overlay; it leaves the back key to the screens below.
class PurchaseCompletePanel : public PicturePanel {
public:
    static inline const std::string PURCHASE_COMPLETE = "result_purchaseSuccessful";
    static inline const std::string TITLE_KEY = "purchaseCompleteTitle";
    static inline const std::string COINS_KEY = "purchaseCompleteCoins";
    static inline const std::string THANKS_KEY = "purchaseCompleteThanks";
    static inline const std::string FONT = "dom-casual-std_0";
    static constexpr std::uint32_t TEXT_COLOR = 0x5A2D0C;

    // coins: the coins the pack granted (0: not known).
    explicit PurchaseCompletePanel(int coins = 0);

    const std::shared_ptr<platform::TextField>& title() const { return title_; }
    const std::shared_ptr<platform::TextField>& line() const { return line_; }

protected:
    void constructCommon() override;
    void alignBeforeTransition() override;
    void dispose() override;

private:
    int coins_;
    std::shared_ptr<platform::TextField> title_;
    std::shared_ptr<platform::TextField> line_;
};

}  // namespace quorvale

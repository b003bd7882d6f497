#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "play/flow/ScreenInputData.hpp"
#include "screens/common/StandInPanel.hpp"

namespace quorvale {

// Stands in for the in-level weapon store: one row per weapon the level offers, with its price in
// coins from the registry's store and a Buy button, the player's coins, and a Close button. Named
// "PanelNames.inGameStore".
// - Buy sends "storeitemrendererevent.press_purchase" (StoreItemPressData{key, the price shown, an
//   analytics context}) from the screen; the game flow makes the purchase and, when it completes,
//   removes the screen itself. A weapon the store has no price for is listed as not for sale, with no
//   button.
// - Close, the back key and an overlay touch close it with no data.
class InGameStoreStandInPanel : public StandInPanel {
public:
    static inline const std::string CLOSE_LABEL = "Close";
    static inline const std::string BUY_LABEL = "Buy";
    static inline const std::string NOT_FOR_SALE = "not for sale";
    static constexpr std::uint32_t COLOR = 0x3A3A5A;
    static constexpr std::size_t MAX_ROWS = 5;

    explicit InGameStoreStandInPanel(const InGameStorePanelData& data);

    bool backButtonPressed() override;
    void simulatePressClose() override { closeWith({}); }

    const InGameStorePanelData& data() const { return data_; }
    // The Buy button of that weapon, or nullptr (not offered, or not for sale).
    std::shared_ptr<Button> buyButton(const std::string& key) const;
    // The price shown for that weapon, -1 when it is not for sale or not offered.
    std::int32_t priceOf(const std::string& key) const;

protected:
    void buildContent() override;

private:
    void press(const std::string& key, std::int32_t price);

    InGameStorePanelData data_;
    std::map<std::string, std::int32_t> prices_;
    std::map<std::string, std::shared_ptr<Button>> buyButtons_;
};

}  // namespace quorvale

#pragma once

#include <cstdint>
#include <string>

#include "play/flow/ScreenInputData.hpp"
#include "screens/common/StandInPanel.hpp"

namespace quorvale {

class IStore;

// Stands in for the level-failed screen: how the level was lost, and the Revive and Retry buttons.
// Named "PanelNames.level_fail".
// - Revive buys one "save_vevad_pu" in "currency-soft" through the registry's store at the store's
//   price, shown on the button. When the store completes that purchase the screen closes with
//   saveMe true; when it fails (the store-panels controller then offers coins) the screen stays
//   open and says why, and Revive can be tried again. Without a price for the revive the button is
//   grey and does nothing.
// - Retry and the back key close with saveMe false. An overlay touch does nothing.
// It closes with ResultPanelCloseData{panelFrom "PanelNames.level_fail", saveMe, isReplayLevel true}.
class LevelFailStandInPanel : public StandInPanel {
public:
    static inline const std::string REVIVE_LABEL = "Revive";
    static inline const std::string RETRY_LABEL = "Retry";
    static inline const std::string NOT_ENOUGH_COINS = "Not enough coins";
    static inline const std::string CANNOT_BUY = "The revive cannot be bought";
    static constexpr std::uint32_t COLOR = 0x5A2E6A;

    explicit LevelFailStandInPanel(const LevelFailPanelData& data);
    ~LevelFailStandInPanel() override;

    bool backButtonPressed() override;
    void simulatePressClose() override {}
    void dispose() override;

    const LevelFailPanelData& data() const { return data_; }
    // The revive's price in coins, -1 when the store has none.
    std::int32_t revivePrice() const { return price_; }
    // What the last failed purchase said ("" until then).
    const std::string& failure() const { return failure_; }
    // The label of the revive button ("Revive 150").
    std::string reviveLabel() const;

    // The words for a LevelFailType text.
    static std::string describe(const std::string& failType);

protected:
    void buildContent() override;

private:
    void revive();
    void finish(bool saveMe);
    void stopListening();

    LevelFailPanelData data_;
    std::int32_t price_ = -1;
    IStore* store_ = nullptr;
    bool bought_ = false;
    std::string failure_;
    std::shared_ptr<platform::TextField> status_;
};

}  // namespace quorvale

#pragma once

#include <memory>
#include <string>

#include "platform/display/TextField.hpp"
#include "play/flow/ScreenInputData.hpp"
#include "screens/results/ResultPanel.hpp"

namespace quorvale {

namespace platform {
class Image;
}
class CurrencyBalance;
class IStore;
class SaveVevadBuyButton;

// The screen over a lost level: a picture of how it was lost, the player's coins with an add-coins
// button, the revive button with its price, and next. Named "PanelNames.level_fail".
//
// The revive buys one "save_vevad_pu" in "currency-soft" through the registry's store. Bought, the
// screen closes with saveMe true and the game flow resumes the level; when the coins are short the
// store's failure makes the store-panels controller offer the coin store over this screen, and the
// revive can be tapped again. When the store sells no revive the offer is not shown at all. Next, the
// overlay and the back key give the attempt up. It closes once, with ResultPanelCloseData{panelFrom
// "PanelNames.level_fail", saveMe, isReplayLevel true}.
class LevelFailPanel : public ResultPanel {
public:
    static inline const std::string REVIVE_KEY = "save_vevad_pu";
    static inline const std::string COINS = "currency-soft";
    static inline const std::string REVIVE_ICON = "revive_icon";
    static inline const std::string REVIVE_UP = "btn_revive_normal";
    static inline const std::string REVIVE_DOWN = "btn_revive_press";
    static inline const std::string PRICE_ICON = "shop_coin";
    static inline const std::string PRICE_FONT = "weapon_hit";
    static inline const std::string OPEN_SOUND = "messageWindowOpen";
    // Word keys: the title, why the level was lost ("levelFail." + the fail type, or the general
    // one) and what the buttons do (with or without a revive on offer).
    static inline const std::string TITLE_WORD = "levelFail.title";
    static inline const std::string REASON_PREFIX = "levelFail.";
    static inline const std::string OTHER_REASON_WORD = "levelFail.other";
    static inline const std::string HINT_WORD = "levelFail.hint";
    static inline const std::string HINT_NO_REVIVE_WORD = "levelFail.hintNext";

    explicit LevelFailPanel(LevelFailPanelData data);
    ~LevelFailPanel() override;

    bool backButtonPressed() override;
    void dispose() override;

    // The picture for a failure kind (and, for a monster, its type).
    static std::string failPicture(const std::string& failType, const std::string& monsterType);
    // The level summary's failure reason for a failure kind; empty for a kind it does not know.
    static std::string failureReason(const std::string& failType);

    // The revive's price in coins, read when the screen was built; -1 when the store sells none.
    int revivePrice() const { return price_; }
    const std::shared_ptr<SaveVevadBuyButton>& reviveButton() const { return btSaveMe_; }
    const std::shared_ptr<platform::Image>& failImage() const { return failImage_; }
    // The word key saying why the level was lost.
    static std::string reasonWord(const std::string& failType);
    const std::shared_ptr<platform::TextField>& reasonText() const { return reason_; }
    const std::string& failImageName() const { return failImageName_; }
    const std::shared_ptr<CurrencyBalance>& currencyBalance() const { return currencyBalance_; }
    bool reviveHooked() const { return reviveHooked_; }

protected:
    void constructCommon() override;
    void alignBeforeTransition() override;
    void initTransitions() override;
    void initialized() override;
    void onCloseScreen(platform::Event* event) override;
    void onFinishClosed() override;

private:
    void hookRevive(bool on);
    void addWords();
    void alignWords(double s);
    void onRevive();
    void listenToStore();
    void stopListeningToStore();
    void reportRevive(const std::string& transactionId);

    LevelFailPanelData data_;
    std::shared_ptr<platform::Image> failImage_;
    std::shared_ptr<platform::TextField> title_;
    std::shared_ptr<platform::TextField> reason_;
    std::shared_ptr<platform::TextField> hint_;
    std::string failImageName_;
    std::shared_ptr<CurrencyBalance> currencyBalance_;
    std::shared_ptr<SaveVevadBuyButton> btSaveMe_;
    bool saveMeThisTime_ = false;
    bool reviveHooked_ = false;
    IStore* store_ = nullptr;
    int price_ = -1;
};

}  // namespace quorvale

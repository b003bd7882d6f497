#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IAnalyticsObject.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "play/flow/IGameScreens.hpp"
#include "play/flow/ScreenInputData.hpp"
#include "screens/rage/RageScreenHooks.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

class Button;
class CurrencyBalance;
class CurrentLevel;
class IRageManager;
class RageList;
class VevadAnimations;
struct PurchaseCompleteData;

// The rage screen, between the level select or a finished level and the next start: the rage meter,
// the ninja, the coins, the badge of the level Play starts, and the Play and Menu buttons. The player
// charges and unlocks rage powers here; Play starts the level. Named "PanelNames.rage".
//
// Opening: the folder "assets/{s}x/panels/rage", sound pack 2, then the ninja's library; the meter
// and the background block slide in; after a won level the newly earned rows fill (0.8 s later), then
// Play, Menu and the badge rise and the rating prompt or the daily reward is offered. Without Play the
// screen closes itself 2 s after that. Play: the buttons drop away, the preloader turns, and
// "kivpanelevent.quit_game" goes out 0.2 s later; the screen stays until hidePanel(). It closes with
// RagePanelCloseData{withoutPlayButton = not showPlayButton}. The back key is always consumed.
class RagePanel : public KivPanel, public IRagePanel {
public:
    static inline const std::string FOLDER = "assets/{0}x/panels/rage";
    // The folder's atlas, and its sub-folder of animation libraries.
    static inline const std::string ATLAS = "rage";
    static inline const std::string ANIMATIONS_FOLDER = "animations";
    static inline const std::string BACKGROUND = "rageMeter_background";
    static inline const std::string MENU_SKIN = "rage_btn_levelSelect_normal";
    static inline const std::string PLAY_SKIN = "btn_play_normal";
    static inline const std::string REPLAY_SKIN = "btn_repeat_normal";
    static inline const std::string BALANCE_BUTTON = "rage_currency_balane_btn_add_normal";
    static inline const std::string BALANCE_BACK = "rage_currency_balane_back";
    static inline const std::string PRELOADER = "preloader";
    static inline const std::string EFFECT_LIBRARY = "flumpRageScreen";
    static constexpr int SOUND_PACK = 2;
    static constexpr int ROWS = 7;
    static constexpr int TILE_WIDTH = 112;
    static constexpr int TILE_HEIGHT = 55;
    static constexpr double CHARGE_UP_DELAY = 0.8;
    static constexpr std::uint64_t AUTO_CLOSE_MS = 2000;
    static constexpr std::uint32_t FLASH_COLOR = 0xFF9A9A;

    explicit RagePanel(const RagePanelData& data, RageScreenHooks hooks = {});
    ~RagePanel() override;

    void hidePanel() override;
    bool backButtonPressed() override;
    void simulatePressClose() override;
    void dispose() override;

    const RagePanelData& data() const { return data_; }
    const RageScreenHooks& hooks() const { return hooks_; }
    bool playPressed() const { return playPressed_; }
    bool openingDone() const { return openingDone_; }
    int rageLevel() const { return rage_; }
    int purchasedAbilities() const { return purchasedAbilities_; }
    int beginsRecorded() const { return begins_; }
    const std::vector<std::string>& newKeys() const { return newKeys_; }
    const std::shared_ptr<RageList>& list() const { return list_; }
    const std::shared_ptr<VevadAnimations>& ninja() const { return ninja_; }
    const std::shared_ptr<Button>& playButton() const { return play_; }
    const std::shared_ptr<Button>& menuButton() const { return menu_; }
    const std::shared_ptr<CurrentLevel>& badge() const { return badge_; }
    const std::shared_ptr<CurrencyBalance>& balance() const { return balance_; }
    const std::shared_ptr<platform::Quad>& flash() const { return flash_; }
    const std::shared_ptr<platform::MovieClip>& loadingClip() const { return preloaderClip_; }

protected:
    void pushdAssetsToLoadQueue() override;
    void construct() override;
    void constructCommon() override;
    void alignBeforeTransition() override;
    void initTransitions() override;
    void initialized() override;
    void onFinishClosed() override;

private:
    void onSoundPack();
    void onNinjaReady();
    void buildRows();
    void chargeUp(const std::vector<std::string>& keys);
    void onOpeningDone();
    void offerRatingOrReward();
    void onPlay();
    void runAdsRule();
    void begin();
    void purchase(const std::string& key);
    void onPurchaseComplete(const PurchaseCompleteData& data);
    // The virtual-purchase record of a completed purchase, R being already brought up to date.
    PurchaseVirtualAnalyticsData purchaseRecord(const PurchaseCompleteData& data, const IRageManager* rages,
                                                int count) const;
    // The floor and level ids of the level the screen was opened for ("Stage #", "Level #").
    std::pair<std::string, std::string> summaryPackage() const;
    void stopListeningToStore();
    void close();
    int currentRage() const;
    int powerCount() const;
    std::string levelText(bool withSpace) const;
    bool alive() const;

    RagePanelData data_;
    RageScreenHooks hooks_;
    int obtained_ = 0;
    int rage_ = 0;
    int purchasedAbilities_ = 0;
    int begins_ = 0;
    std::vector<std::string> newKeys_;
    bool playPressed_ = false;
    bool openingDone_ = false;
    bool closing_ = false;
    bool waitingForAd_ = false;
    std::shared_ptr<platform::Image> background_;
    std::shared_ptr<Button> menu_;
    std::shared_ptr<Button> play_;
    std::shared_ptr<RageList> list_;
    std::shared_ptr<VevadAnimations> ninja_;
    std::shared_ptr<CurrencyBalance> balance_;
    std::shared_ptr<CurrentLevel> badge_;
    std::shared_ptr<platform::Quad> flash_;
    std::shared_ptr<platform::MovieClip> preloaderClip_;
    std::shared_ptr<IAnalyticsObject> purchaseContext_;
    std::vector<std::shared_ptr<platform::DelayedCall>> delays_;
    double playY_ = 0.0;
    double menuY_ = 0.0;
    double badgeY_ = 0.0;
    platform::Runtime::TimerId autoClose_ = 0;
};

}  // namespace quorvale

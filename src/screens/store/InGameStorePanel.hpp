#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "play/records/InGameStorePanelData.hpp"
#include "screens/store/StorePanelBase.hpp"

namespace quorvale {

class IRewardedVideo;
class InAppStorePanel;
class IStore;

// The in-level weapon store, opened by the game flow over the paused level when the ninja meets the
// monk: the level's weapons as a two-by-two grid of tiles, the coin balance with an add-coins button,
// and the monk. A confirmed tile's PRESS_PURCHASE goes on from the screen (StoreItemPressData); the
// flow buys the weapon and, on success, removes and disposes the screen itself without a close event.
// Leaving (close button, back key while visible, overlay) closes it at once with no data.
//
// The add-coins button hides the screen and opens the coin store over it (keeping the store's
// assets for this screen); the screen shows again when that closes. The store-panels controller hides
// and shows it the same way. The store atlas and the monk library are released when it is disposed.
class InGameStorePanel : public StorePanelBase {
public:
    // video: the rewarded-video service of the free offer (nullptr: no offer).
    InGameStorePanel(const InGameStorePanelData& data, IRewardedVideo* video);
    ~InGameStorePanel() override;

    // The registry's ads service when it offers rewarded videos, else nullptr.
    static IRewardedVideo* registryVideo();

    bool backButtonPressed() override;
    void dispose() override;

    const InGameStorePanelData& data() const { return data_; }
    bool purchasedSomething() const { return purchaseSmth_; }
    const std::shared_ptr<InAppStorePanel>& openCoinStore() const { return inAppStore_; }
    // "Level " and the 1-based number of the level in play.
    std::string levelText() const;

protected:
    void constructCommon() override;
    void alignBeforeTransition() override;
    void initTransitions() override;
    void onCloseScreen(platform::Event* event) override;

private:
    // The frame of the panel picture around its inner board, in asset units.
    static constexpr double INNER_MARGIN = 14.0;

    void fitGridWithButtons(double f);
    void onAddCoins(const platform::Event& event);
    void closeCoinStore();
    void stopFollowingStore();

    InGameStorePanelData data_;
    IRewardedVideo* video_;
    IStore* store_;
    std::shared_ptr<InAppStorePanel> inAppStore_;
    std::uint64_t timeStamp_ = 0;
    bool purchaseSmth_ = false;
    bool leftByPlayer_ = false;
    bool followingStore_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace quorvale

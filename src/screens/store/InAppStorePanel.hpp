#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/api/IAnalyticsObject.hpp"
#include "platform/Runtime.hpp"
#include "progress/gate/InAppStorePanelData.hpp"
#include "screens/store/StorePanelBase.hpp"

namespace quorvale {

class IAppPurchaseAPI;
namespace platform {
class TextField;
}
struct InAppPurchaseCompleteData;
struct PurchaseAnalyticsData;

// The coin store: the coin packs of the coin-pack file as a two-by-two grid, the coin balance (no add
// button) and the monk. A tap on a pack starts its billing purchase at once behind a full-stage
// loading indicator; one purchase runs at a time. The billing client credits the coins itself; the
// store only reports the answer, stores "lastPurchasedTime" and shows PurchaseCompletePanel on success.
//
// - 0.1 s after it starts loading it asks whether the device is online (CoinStoreHooks); offline, it
//   closes once built and the no-connection screen opens. It raises no connectivity event itself.
// - A billing client that does not answer within BILLING_TIMEOUT_MS: the store stops waiting, takes
//   presses again and shows the store-error message (NO_ANSWER). A late answer is still reported.
// - Each purchase gets its own copy of the opener's context with a fresh transaction id.
// - Closing (close button, back key, overlay, simulatePressClose) runs the closing transition, then
//   sends "kivpanelevent.closed" and, with autoClose, removes itself from the stack.
// - At disposal it releases the store atlas and the monk library, unless the in-level store is to keep
//   them (InAppStorePanelData::isCalledFromInGameStore).
class InAppStorePanel : public StorePanelBase {
public:
    static constexpr std::uint64_t CONNECTION_CHECK_MS = 100;
    static constexpr std::uint64_t BILLING_TIMEOUT_MS = 30000;
    static constexpr double PURCHASE_DIM = 0.6;
    // The setting holding the sale-attribution token sent with "SaleRTB".
    static inline const std::string SALE_TOKEN_SETTING = "sale_attribution_token";
    // The line over the grid (a word of the localisation file), its font and colour, and where it
    // starts: the panel's frame ends at that share of its height.
    static inline const std::string TITLE_KEY = "coinStoreTitle";
    static inline const std::string TITLE_FONT = "dom-casual-std_0";
    static constexpr std::uint32_t TITLE_COLOR = 0x5A2D0C;
    static constexpr double TITLE_TOP = 0.17;
    // The grid's share of the scale the panel gives it.
    static constexpr double GRID_SHARE = 0.88;

    InAppStorePanel(const InAppStorePanelData& data, bool autoClose = true, IAnalyticsObject obj = {},
                    bool outOfCoins = false);
    ~InAppStorePanel() override;

    void simulatePressClose() override;
    bool backButtonPressed() override;
    void dispose() override;

    const InAppStorePanelData& data() const { return data_; }
    const IAnalyticsObject& analyticsObject() const { return analyticsObj_; }
    bool purchasing() const { return pending_; }
    bool purchasedSomething() const { return purchaseSmth_; }
    const std::shared_ptr<platform::TextField>& title() const { return title_; }

protected:
    void pushdAssetsToLoadQueue() override;
    void constructCommon() override;
    void alignBeforeTransition() override;
    void initTransitions() override;
    void initialized() override;
    void onCloseScreen(platform::Event* event) override;
    void onFinishClosed() override;

private:
    IAppPurchaseAPI* client() const;
    // The coins the pack grants (0 when the billing client does not describe it).
    int coinsOf(const std::string& sku) const;
    void centreGrid();
    void placeTitle();
    void checkConnection();
    void onPress(const platform::Event& event);
    void onBillingAnswer(const platform::Event& event);
    // The "Purchase" record of one billing answer, success or not.
    PurchaseAnalyticsData purchaseRecord(const InAppPurchaseCompleteData& answer) const;
    void onBillingTimeout();
    void endWaiting();
    void cancelTimer(platform::Runtime::TimerId& id);

    InAppStorePanelData data_;
    IAnalyticsObject analyticsObj_;
    bool autoClose_;
    bool outOfCoins_;
    bool purchaseSmth_ = false;
    bool pending_ = false;
    bool listening_ = true;
    IAppPurchaseAPI* followedClient_ = nullptr;
    IAnalyticsObject purchaseContext_;
    std::shared_ptr<platform::TextField> title_;
    platform::Runtime::TimerId connectionTimer_ = 0;
    platform::Runtime::TimerId billingTimer_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace quorvale

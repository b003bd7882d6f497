#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "progress/billing/BasePurchaseAPI.hpp"
#include "progress/billing/IBillingService.hpp"

namespace quorvale {

// The billing client of the Android store, over the device's billing service.
//
// Start: when the platform has billing, starts the service with the store account's public key (the
// setting "billing_public_key"); once ready it loads the owned purchases, grants every verified one not
// granted before, consumes them, then loads the details of every coin pack. New details replace the
// pack list. Reconnection ("kivnetconnectionevent.connected" on the connectivity monitor) restarts a
// stopped service.
//
// A purchase's coins are granted only when its data carries a valid signature of that key and names the
// pack; the grant is saved, together with the order id, before the item is consumed, so a purchase whose
// grant or consumption was cut off is granted at the next start and never twice. Each request keeps its
// own context. A request the client cannot pass on (unsupported, unknown pack, service stopped) is
// answered at once with a failure; a stopped service is restarted.
class AndroidPurchaseAPI : public BasePurchaseAPI, private IBillingListener {
public:
    static inline const std::string PUBLIC_KEY_SETTING = "billing_public_key";
    // Local-store key of the order ids already granted.
    static inline const std::string GRANTED_ORDERS_KEY = "billingGrantedOrders";
    static constexpr int USER_CANCELLED = -1005;

    // connectivity: the monitor that announces a returning connection (nullptr: none).
    AndroidPurchaseAPI(IBillingService& service, platform::EventDispatcher* connectivity = nullptr);
    AndroidPurchaseAPI(IBillingService& service, platform::EventDispatcher* connectivity, std::string publicKey);
    ~AndroidPurchaseAPI() override;

    void init() override;
    void buyItem(const std::string& sku, const IAnalyticsObject* obj = nullptr) override;

    // Called when the service reports itself unsupported (the gate closes an open coin store then).
    void setOnServiceUnsupported(std::function<void()> callback) { onUnsupported_ = std::move(callback); }

private:
    enum class Grant { Granted, AlreadyGranted, Rejected };

    void onServiceReady() override;
    void onServiceNotSupported() override;
    void onOwnedPurchasesLoaded(const std::vector<BillingPurchase>& purchases) override;
    void onOwnedPurchasesFailed(int code, const std::string& text) override;
    void onPurchaseSucceeded(const std::string& itemId, const std::vector<BillingPurchase>& purchases) override;
    void onPurchaseFailed(const std::string& itemId, int code, const std::string& text) override;
    void onConsumeSucceeded(const std::string& itemId) override;
    void onConsumeFailed(int code, const std::string& text) override;
    void onItemDetailsLoaded(const std::vector<BillingItemDetail>& details) override;
    void onItemDetailsFailed(int code, const std::string& text) override;

    // Verifies the purchase and grants its pack once; sku receives the signed product id.
    Grant grant(const BillingPurchase& purchase, IAnalyticsObject& context, std::string& sku);
    IAnalyticsObject takeContext(const std::string& sku);
    void fillContext(IAnalyticsObject& context, const std::string& sku) const;
    void loadGranted();
    void startService();

    IBillingService& service_;
    platform::EventDispatcher* connectivity_;
    std::string publicKey_;
    std::function<void()> onUnsupported_;
    std::map<std::string, std::deque<IAnalyticsObject>> pending_;
    std::set<std::string> granted_;
    bool started_ = false;
};

}  // namespace quorvale

#pragma once

#include <string>
#include <vector>

namespace quorvale {

// One purchase the billing service reports: the item and order ids as the service lists them, and the
// purchase data it signed with the store account's key (a JSON text holding "productId" and
// "orderId") with its Base64 signature.
struct BillingPurchase {
    std::string itemId;
    std::string orderId;
    std::string signedData;
    std::string signature;
};

// The details of one item at the billing service.
struct BillingItemDetail {
    std::string itemId;
    std::string title;
    std::string description;
    std::string price;
};

// What the billing service reports, one call per answer, on the loop thread.
class IBillingListener {
public:
    virtual ~IBillingListener() = default;
    virtual void onServiceReady() = 0;
    virtual void onServiceNotSupported() = 0;
    virtual void onOwnedPurchasesLoaded(const std::vector<BillingPurchase>& purchases) = 0;
    virtual void onOwnedPurchasesFailed(int code, const std::string& text) = 0;
    virtual void onPurchaseSucceeded(const std::string& itemId, const std::vector<BillingPurchase>& purchases) = 0;
    virtual void onPurchaseFailed(const std::string& itemId, int code, const std::string& text) = 0;
    virtual void onConsumeSucceeded(const std::string& itemId) = 0;
    virtual void onConsumeFailed(int code, const std::string& text) = 0;
    virtual void onItemDetailsLoaded(const std::vector<BillingItemDetail>& details) = 0;
    virtual void onItemDetailsFailed(int code, const std::string& text) = 0;
};

// The device's in-app billing service, as the billing client uses it. Answers come later through the
// listener given to start().
class IBillingService {
public:
    virtual ~IBillingService() = default;
    // Whether billing exists on this platform at all.
    virtual bool isSupported() const = 0;
    virtual void start(const std::string& publicKey, IBillingListener* listener) = 0;
    virtual bool isRunning() const = 0;
    virtual void loadOwnedPurchases() = 0;
    virtual void consume(const std::string& itemId) = 0;
    virtual void loadItemDetails(const std::vector<std::string>& skus) = 0;
    virtual void purchase(const std::string& sku) = 0;
};

}  // namespace quorvale

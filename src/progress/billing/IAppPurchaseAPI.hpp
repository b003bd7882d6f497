#pragma once

#include <string>
#include <vector>

#include "platform/EventDispatcher.hpp"

namespace quorvale {

class IAnalyticsObject;
class InAppPurchasableItem;
class InAppPurchaseAnalytics;

// A billing client for coin packs. Every buyItem() is answered by one "purchase_complete" event
// {state, price, analytics}, sent on the client.
class IAppPurchaseAPI : public platform::EventDispatcher {
public:
    ~IAppPurchaseAPI() override = default;

    virtual void init() = 0;
    virtual void getItems() = 0;
    // obj: the caller's context; the client fills its own copy of it for this request.
    virtual void buyItem(const std::string& sku, const IAnalyticsObject* obj = nullptr) = 0;
    // The first pack whose key is the SKU, or nullptr.
    virtual const InAppPurchasableItem* getPurchasableItem(const std::string& sku) const = 0;
    // The packs, sorted by price once the details are in.
    virtual const std::vector<InAppPurchasableItem>& getPurchasableItems() const = 0;
    virtual const InAppPurchaseAnalytics& analytics() const = 0;
    virtual bool isSupported() const = 0;
    // Pack details have been received and the list is not empty.
    virtual bool isDataRecived() const = 0;
    virtual bool isStoreDisabled() const = 0;
};

}  // namespace quorvale

#pragma once

#include <string>
#include <vector>

#include "app/api/IAnalyticsObject.hpp"
#include "progress/billing/IAppPurchaseAPI.hpp"
#include "progress/billing/InAppPurchasableItem.hpp"
#include "progress/billing/InAppPurchaseAnalytics.hpp"

namespace quorvale {

// What both billing clients share: the pack list built from price texts, the bonus computation, the
// grant of a pack's coins and the result event.
class BasePurchaseAPI : public IAppPurchaseAPI {
public:
    void getItems() override {}
    const InAppPurchasableItem* getPurchasableItem(const std::string& sku) const override;
    const std::vector<InAppPurchasableItem>& getPurchasableItems() const override { return items_; }
    const InAppPurchaseAnalytics& analytics() const override { return analytics_; }
    bool isSupported() const override { return isSupported_; }
    bool isDataRecived() const override { return isDataRecived_ && !items_.empty(); }
    bool isStoreDisabled() const override { return false; }

    // One pack as the billing service describes it.
    struct PackDetail {
        std::string sku;
        std::string title;
        std::string priceText;
    };

    // Sorts the packs by price (an amount that is no number sorts last) and sets each one's bonus
    // against the cheapest: ((coins / cheapest coins x cheapest price - price) x 10 / price) rounded
    // half up, divided by 10. A pack or a cheapest pack without a positive price or coins gets 0.
    static void calculateDiscount(std::vector<InAppPurchasableItem>& items);

    // A fresh transaction id (a GUID).
    static std::string freshTransactionId();

protected:
    // Replaces the pack list by the details (SKUs the coin-pack file does not know are left out), then
    // computes the bonuses; the data counts as received when the list is not empty.
    void setPacks(const std::vector<PackDetail>& details);
    // Adds the SKU's coins to "currency-soft" with a forced save, reporting the context.
    void grantCoins(const std::string& sku, IAnalyticsObject& context);
    void dispatchComplete(bool state, const std::string& sku, const IAnalyticsObject& context);

    std::vector<InAppPurchasableItem> items_;
    bool isSupported_ = false;
    bool isDataRecived_ = false;
    InAppPurchaseAnalytics analytics_;
};

}  // namespace quorvale

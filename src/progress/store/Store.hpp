#pragma once

#include <map>
#include <string>

#include "app/api/IStore.hpp"
#include "progress/store/PurchasableItem.hpp"

namespace quorvale {

class IUserInventory;

// The soft-coin store. A purchase either charges its total and grants every item of the unit, then
// saves the inventory with a forced write, or changes nothing; both answers are sent inside the call.
// A purchase is refused without charging when the unit is unknown, has no price in the currency, is
// asked for other than once (grants are per unit), or its total leaves the 32-bit range.
class Store : public IStore {
public:
    explicit Store(IUserInventory* inventory);
    ~Store() override = default;

    void initialize(const pugi::xml_node& xml) override;
    std::int32_t getCost(const std::string& key, const std::string& currency) const override;
    const PurchasableItem* getPuItem(const std::string& key) const override;
    PurchaseResult purchase(const std::string& key, std::int32_t quantity, const std::string& currency,
                            double additionalPrice = 0, IAnalyticsObject* obj = nullptr) override;
    void setDiscountTo(double rate, const std::vector<std::string>& keys) override;
    void setCostTo(const std::string& key, const std::string& currency, std::int32_t quantity) override;
    const StoreAnalytics& analytics() const override { return analytics_; }
    void destroy() override;

private:
    PurchaseResult fail(const std::string& key, PurchaseResult result, const std::string& currency, std::int32_t total,
                        const IAnalyticsObject* obj);
    static std::string levelInGame();

    IUserInventory* inventory_;
    std::map<std::string, PurchasableItem> units_;
    StoreAnalytics analytics_;
};

}  // namespace quorvale

#pragma once

#include <string>

#include "progress/billing/BasePurchaseAPI.hpp"

namespace quorvale {

// The desktop's billing stand-in, for development only: fixed prices, and every purchase succeeds at
// once, granting the pack's coins for nothing. It is off unless the setting "desktop_billing_stand_in"
// is "1"; while off, init() leaves the client unsupported and the coin store stays closed.
//
// Prices: the i-th SKU of the coin-pack file costs the i-th of 0.99, 3.99, 9.99, 19.99 (later SKUs the
// last one), written with "¥USD" after the number.
class DesktopPurchaseAPI : public BasePurchaseAPI {
public:
    static inline const std::string ENABLE_SETTING = "desktop_billing_stand_in";
    static inline const std::string PRICE_SUFFIX = "¥USD";

    // enabled: whether the stand-in sells; by default the setting decides.
    DesktopPurchaseAPI();
    explicit DesktopPurchaseAPI(bool enabled) : enabled_(enabled) {}

    void init() override;
    // Answers inside the call. Unknown SKUs, and any purchase while the stand-in is off, fail.
    void buyItem(const std::string& sku, const IAnalyticsObject* obj = nullptr) override;

    bool enabled() const { return enabled_; }

private:
    bool enabled_ = false;
};

}  // namespace quorvale

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/api/IAnalyticsObject.hpp"

namespace quorvale {

// The store's events. COST_UPDATED is a prefix: the event sent is "costUpdated" directly followed by
// the unit key.
struct StoreEvent {
    static inline const std::string PURCHASE_COMPLETE = "storeevent.purchase_complete";
    static inline const std::string PURCHASE_FAILED = "storeevent.purchase_failed";
    static inline const std::string COST_UPDATED = "costUpdated";
};

// PURCHASE_COMPLETE: the unit and the total charged (currency and cost both hold it).
struct PurchaseCompleteData {
    std::string key;
    std::int32_t currency = 0;
    std::int32_t cost = 0;
    std::string transactionId;
};

// PURCHASE_FAILED: the unit, why it failed ("out_of_coins" only for a shortage of coins), and for a
// shortage with a caller's context the out-of-coins record.
struct PurchaseFailedData {
    std::string key;
    std::shared_ptr<IAnalyticsObject> analyticsObject;
    std::string reason;
};

// COST_UPDATED: the unit, the currency and the new price.
struct CostUpdatedData {
    std::string key;
    std::string currency;
    std::int32_t quantity = 0;
};

}  // namespace quorvale

#pragma once

#include <string>

#include "app/api/IAnalyticsObject.hpp"

namespace quorvale {

// The billing client's one result event, sent on the client for successes and failures alike.
struct InAppPurchaseEvents {
    static inline const std::string PURCHASE_COMPLETE = "purchase_complete";
};

// The data of "purchase_complete": whether the coins were granted, the pack's price text and the
// purchase's analytics context (a copy, filled by the client).
struct InAppPurchaseCompleteData {
    bool state = false;
    std::string price;
    IAnalyticsObject analytics;
};

}  // namespace quorvale

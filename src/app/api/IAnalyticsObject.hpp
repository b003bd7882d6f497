#pragma once

#include <string>

namespace quorvale {

// The analytics context of one transaction: who spends or grants what, where and why. Callers make one
// per purchase or reward and hand it to the store or the inventory, which fill their own copies of it
// for the records they report. Fields a record does not use stay empty.
class IAnalyticsObject {
public:
    std::string type;
    std::string location;
    std::string transactionId;
    std::string transactionProvider;
    std::string sku;
    int quantity = 0;
    std::string levelInGame;
    std::string itemType;
    std::string itemName;
    // A real-money purchase: the price text, who took the payment and how it ended ("Success",
    // "Cancel", "FailTechnical").
    std::string currencyCode;
    std::string paymentProvider;
    std::string action;
    bool addGamePlayId = false;
    // Set by the inventory once an addition made with this context has been reported.
    bool isFree = false;
};

}  // namespace quorvale

#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/EventDispatcher.hpp"

namespace quorvale {

class IAnalyticsObject;
class PurchasableItem;

// What the store's purchases did in this run, for the session summary.
struct StoreAnalytics {
    bool isRageLevelPurchased = false;
    bool isItemsPurchased = false;
};

// The answer of a purchase. Only OutOfCoins is a shortage of coins: every other failure is a unit the
// store cannot sell as asked, and takes nothing.
enum class PurchaseResult { Complete, OutOfCoins, UnknownUnit, NoPrice, BadQuantity, Overflow };

// The reason text a failure carries ("out_of_coins", "unknown_unit", ...); "" for Complete.
inline const char* purchaseFailureReason(PurchaseResult result) {
    switch (result) {
        case PurchaseResult::Complete:
            return "";
        case PurchaseResult::OutOfCoins:
            return "out_of_coins";
        case PurchaseResult::UnknownUnit:
            return "unknown_unit";
        case PurchaseResult::NoPrice:
            return "no_price";
        case PurchaseResult::BadQuantity:
            return "bad_quantity";
        case PurchaseResult::Overflow:
            return "overflow";
    }
    return "";
}

// Soft-coin units with prices, discounts and purchases. Every purchase is answered by an event
// ("storeevent.purchase_complete" or "storeevent.purchase_failed") before purchase() returns.
class IStore : public platform::EventDispatcher {
public:
    ~IStore() override = default;

    // Reads the units of the store file; an empty node does nothing.
    virtual void initialize(const pugi::xml_node& xml) = 0;
    // The current price of one unit in that currency; -1 when the unit or that price is absent.
    virtual std::int32_t getCost(const std::string& key, const std::string& currency) const = 0;
    virtual const PurchasableItem* getPuItem(const std::string& key) const = 0;
    virtual PurchaseResult purchase(const std::string& key, std::int32_t quantity, const std::string& currency,
                                    double additionalPrice = 0, IAnalyticsObject* obj = nullptr) = 0;
    virtual void setDiscountTo(double rate, const std::vector<std::string>& keys) = 0;
    virtual void setCostTo(const std::string& key, const std::string& currency, std::int32_t quantity) = 0;
    virtual const StoreAnalytics& analytics() const = 0;
    virtual void destroy() = 0;
};

}  // namespace quorvale

/*
 * Plays a whole purchase inside buyItem(), from filling the context to the result event. init()
 * has to run first, because it builds the pack list in which buyItem() looks up the SKU; until
 * then each purchase fails.
 */
#include "progress/billing/DesktopPurchaseAPI.hpp"

#include <array>

#include "app/core/Trace.hpp"
#include "app/utils/Log.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Settings.hpp"
#include "progress/billing/InAppPurchaseData.hpp"

namespace quorvale {

namespace {
constexpr std::array<double, 4> kFixedPrices = {0.99, 3.99, 9.99, 19.99};
}

DesktopPurchaseAPI::DesktopPurchaseAPI() : enabled_(platform::Settings::get(ENABLE_SETTING, "0") == "1") {}

void DesktopPurchaseAPI::init() {
    if (!enabled_) {
        Trace::line("DesktopPurchaseAPI: the billing stand-in is off; no coin packs on sale");
        return;
    }
    isSupported_ = true;
    std::vector<PackDetail> details;
    const auto& skus = InAppPurchaseData::getItemsList();
    for (std::size_t i = 0; i < skus.size(); ++i) {
        // The clamp keeps the index inside the array: for the sixth SKU, i = 5 becomes 3 and the
        // price 19.99.
        const double price = kFixedPrices[std::min(i, kFixedPrices.size() - 1)];
        details.push_back({skus[i], "Coins Pack", Utils::numberToText(price) + PRICE_SUFFIX});
    }
    setPacks(details);
}

void DesktopPurchaseAPI::buyItem(const std::string& sku, const IAnalyticsObject* obj) {
    IAnalyticsObject context = obj != nullptr ? *obj : IAnalyticsObject{};
    const InAppPurchasableItem* pack = getPurchasableItem(sku);
    context.sku = sku;
    context.quantity = 1;
    context.itemName = sku;
    context.transactionId = freshTransactionId();
    context.currencyCode = pack != nullptr ? pack->currency : std::string();
    context.paymentProvider = "Desktop";
    // Tested after the context is filled, so a failed request also reports its SKU and transaction
    // id.
    if (!enabled_ || pack == nullptr) {
        context.action = "FailTechnical";
        dispatchComplete(false, sku, context);
        return;
    }
    analytics_.purchased(sku);
    context.action = "Success";
    Log::add("Desktop :" + sku);
    // Comes before the event, so a listener reacting to the success runs after the grant call.
    grantCoins(sku, context);
    dispatchComplete(true, sku, context);
}

}  // namespace quorvale

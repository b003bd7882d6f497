/*
 * Drives a billing service and turns its answers into coins and completion reports. init() starts
 * the service; once it is ready, owned purchases are settled first and pack details requested
 * after. A restored or newly bought purchase goes through grant(), which checks the signature, the
 * pack and the orders already granted, and it is consumed unless rejected. Analytics contexts wait
 * in pending_, by pack, from buyItem() until the success or failure callback takes them.
 */
#include "progress/billing/AndroidPurchaseAPI.hpp"

#include <nlohmann/json.hpp>

#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/net/KivNetConnectionEvent.hpp"
#include "app/utils/Log.hpp"
#include "platform/Settings.hpp"
#include "progress/billing/InAppPurchaseData.hpp"
#include "progress/billing/PurchaseSignature.hpp"

namespace quorvale {

AndroidPurchaseAPI::AndroidPurchaseAPI(IBillingService& service, platform::EventDispatcher* connectivity)
    : AndroidPurchaseAPI(service, connectivity, platform::Settings::get(PUBLIC_KEY_SETTING, "")) {}

AndroidPurchaseAPI::AndroidPurchaseAPI(IBillingService& service, platform::EventDispatcher* connectivity,
                                       std::string publicKey)
    : service_(service), connectivity_(connectivity), publicKey_(std::move(publicKey)) {}

AndroidPurchaseAPI::~AndroidPurchaseAPI() {
    // The connection listener captures this object, so it must not stay registered after it.
    if (connectivity_ != nullptr) connectivity_->removeAllListeners(this);
}

void AndroidPurchaseAPI::init() {
    if (started_) return;
    // started_ stays false here, so a later init() tries again and buyItem() does not start the
    // service.
    if (!service_.isSupported()) {
        Trace::line("AndroidPurchaseAPI: billing is not supported on this platform");
        return;
    }
    started_ = true;
    // Loaded before the service starts, because owned purchases are checked against this list as
    // they arrive.
    loadGranted();
    if (connectivity_ != nullptr) {
        connectivity_->addEventListener(KivNetConnectionEvent::CONNECTED, this, [this](platform::Event&) {
            // A returning connection starts the service only if it is not running already.
            if (!service_.isRunning()) startService();
        });
    }
    startService();
}

void AndroidPurchaseAPI::startService() { service_.start(publicKey_, this); }

void AndroidPurchaseAPI::loadGranted() {
    granted_.clear();
    auto* storage = CommonManager::instance().localStorage();
    if (storage == nullptr) return;
    LocalValue stored = storage->getValue(GRANTED_ORDERS_KEY);
    if (stored.isNull()) return;
    // With exceptions turned off, bad text gives a discarded value, which is not an array: the
    // warning below is traced and the list stays empty.
    nlohmann::json list = nlohmann::json::parse(stored.textForm(), nullptr, false);
    if (!list.is_array()) {
        Trace::warning("AndroidPurchaseAPI: the granted orders cannot be read");
        return;
    }
    for (const auto& id : list)
        if (id.is_string()) granted_.insert(id.get<std::string>());
}

// Overwrites the pack and provider fields but leaves location, action and transactionId to the
// callers. The currency is empty while the pack is unknown.
void AndroidPurchaseAPI::fillContext(IAnalyticsObject& context, const std::string& sku) const {
    const InAppPurchasableItem* pack = getPurchasableItem(sku);
    context.itemName = sku;
    context.itemType = "SoftCurrency";
    context.type = "Purchase";
    context.transactionProvider = "Android";
    context.sku = sku;
    context.quantity = 1;
    context.currencyCode = pack != nullptr ? pack->currency : std::string();
    context.paymentProvider = "AndroidIAB";
}

// Contexts of one pack are taken oldest first, so two purchases of it are matched in the order
// they were asked for. With none waiting, a blank context is returned.
IAnalyticsObject AndroidPurchaseAPI::takeContext(const std::string& sku) {
    auto found = pending_.find(sku);
    if (found == pending_.end() || found->second.empty()) return IAnalyticsObject{};
    IAnalyticsObject context = std::move(found->second.front());
    found->second.pop_front();
    if (found->second.empty()) pending_.erase(found);
    return context;
}

// The signature is checked before the data is parsed, so the pack and order used below come from
// signed text. sku is filled from that text, not from the item id beside it, and a non-empty item
// id has to agree with it.
AndroidPurchaseAPI::Grant AndroidPurchaseAPI::grant(const BillingPurchase& purchase, IAnalyticsObject& context,
                                                    std::string& sku) {
    if (!PurchaseSignature::verify(publicKey_, purchase.signedData, purchase.signature)) {
        Trace::warning("AndroidPurchaseAPI: a purchase without a valid signature was refused");
        return Grant::Rejected;
    }
    nlohmann::json data = nlohmann::json::parse(purchase.signedData, nullptr, false);
    if (!data.is_object() || !data.contains("productId") || !data["productId"].is_string()) return Grant::Rejected;
    sku = data["productId"].get<std::string>();
    if ((!purchase.itemId.empty() && purchase.itemId != sku) || !InAppPurchaseData::getCatalogItemFromPU(sku)) {
        Trace::warning("AndroidPurchaseAPI: a signed purchase names another or an unknown pack");
        return Grant::Rejected;
    }
    std::string orderId =
        data.contains("orderId") && data["orderId"].is_string() ? data["orderId"].get<std::string>() : std::string();
    // An order without an id is remembered by its signature instead; the context's transactionId
    // then stays empty.
    const std::string marker = orderId.empty() ? purchase.signature : orderId;
    context.transactionId = orderId;
    // The order was paid out earlier, for example when its consume failed afterwards. The callers
    // still treat it as a success and consume it again, but no coins are added.
    if (granted_.contains(marker)) return Grant::AlreadyGranted;
    granted_.insert(marker);
    if (auto* storage = CommonManager::instance().localStorage()) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& id : granted_) list.push_back(id);
        // Written by the inventory's forced save right after, in the same write as the coins.
        storage->saveValue(GRANTED_ORDERS_KEY, list.dump());
    }
    analytics_.purchased(sku);
    grantCoins(sku, context);
    return Grant::Granted;
}

void AndroidPurchaseAPI::buyItem(const std::string& sku, const IAnalyticsObject* obj) {
    IAnalyticsObject context = obj != nullptr ? *obj : IAnalyticsObject{};
    fillContext(context, sku);
    // No callback will follow a purchase that was not passed on, so the failure is reported here
    // and nothing is queued. A stopped service is started for a later try; this one still fails.
    if (!isSupported_ || getPurchasableItem(sku) == nullptr || !service_.isRunning()) {
        if (started_ && !service_.isRunning()) startService();
        context.transactionId = freshTransactionId();
        context.action = "FailTechnical";
        dispatchComplete(false, sku, context);
        return;
    }
    // Queued before the call, so that an answer arriving during purchase() finds its context.
    pending_[sku].push_back(std::move(context));
    service_.purchase(sku);
}

void AndroidPurchaseAPI::onServiceReady() {
    isSupported_ = true;
    service_.loadOwnedPurchases();
}

void AndroidPurchaseAPI::onServiceNotSupported() {
    isSupported_ = false;
    if (onUnsupported_) onUnsupported_();
}

void AndroidPurchaseAPI::onOwnedPurchasesLoaded(const std::vector<BillingPurchase>& purchases) {
    for (const auto& purchase : purchases) {
        IAnalyticsObject context;
        context.location = "Restore";
        std::string sku;
        fillContext(context, purchase.itemId);
        // Set before grant(), because grant() hands the context on to grantCoins().
        context.action = "Success";
        if (grant(purchase, context, sku) == Grant::Rejected) continue;
        Log::add("Android restored :" + context.transactionId + "," + sku);
        // Reached for purchases granted earlier too, so one left unconsumed is cleared on a later
        // load.
        service_.consume(sku);
    }
    service_.loadItemDetails(InAppPurchaseData::getItemsList());
}

void AndroidPurchaseAPI::onOwnedPurchasesFailed(int code, const std::string& text) {
    Trace::warning("AndroidPurchaseAPI: owned purchases failed: " + std::to_string(code) + " " + text);
}

void AndroidPurchaseAPI::onPurchaseSucceeded(const std::string& itemId, const std::vector<BillingPurchase>& purchases) {
    IAnalyticsObject context = takeContext(itemId);
    fillContext(context, itemId);
    const BillingPurchase* purchase = nullptr;
    // The list may hold other packs; the last entry for this one is used, and with no match the
    // purchase counts as rejected.
    for (const auto& p : purchases)
        if (p.itemId == itemId) purchase = &p;
    std::string sku;
    Grant result = purchase != nullptr ? grant(*purchase, context, sku) : Grant::Rejected;
    if (result == Grant::Rejected) {
        // An id already in the context passed to buyItem() is kept.
        if (context.transactionId.empty()) context.transactionId = freshTransactionId();
        context.action = "FailTechnical";
        dispatchComplete(false, itemId, context);
        return;
    }
    Log::add("Android :" + context.transactionId + "," + itemId);
    context.action = "Success";
    dispatchComplete(true, itemId, context);
    // Consumed only after the grant is recorded and reported, so a failure here cannot cost the
    // player the coins.
    service_.consume(itemId);
}

void AndroidPurchaseAPI::onPurchaseFailed(const std::string& itemId, int code, const std::string& text) {
    IAnalyticsObject context = takeContext(itemId);
    fillContext(context, itemId);
    context.transactionId = freshTransactionId();
    // Only the player's own cancel is told apart; every other code is a technical failure.
    context.action = code == USER_CANCELLED ? "Cancel" : "FailTechnical";
    Trace::line("AndroidPurchaseAPI: purchase failed: " + std::to_string(code) + " " + text);
    dispatchComplete(false, itemId, context);
}

void AndroidPurchaseAPI::onConsumeSucceeded(const std::string& itemId) {
    Trace::line("AndroidPurchaseAPI: consumed " + itemId);
}

void AndroidPurchaseAPI::onConsumeFailed(int code, const std::string& text) {
    Trace::line("AndroidPurchaseAPI: consume failed: " + std::to_string(code) + " " + text);
}

void AndroidPurchaseAPI::onItemDetailsLoaded(const std::vector<BillingItemDetail>& details) {
    std::vector<PackDetail> packs;
    for (const auto& detail : details) packs.push_back({detail.itemId, detail.title, detail.price});
    setPacks(packs);
}

void AndroidPurchaseAPI::onItemDetailsFailed(int code, const std::string& text) {
    Trace::warning("AndroidPurchaseAPI: item details failed: " + std::to_string(code) + " " + text);
    // While this flag is false buyItem() fails at once; onServiceReady() sets it again.
    isSupported_ = false;
}

}  // namespace quorvale

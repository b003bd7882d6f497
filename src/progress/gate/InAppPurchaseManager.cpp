/*
 * Decides whether the coin store may open, and opens it through screens_. init creates the billing
 * client through the factory; showStore then runs checkShowStore, records the purchase start and
 * its reason for analytics, and asks for the panel. screens_ is borrowed and may be null: the
 * checks and their tags still run, but no screen appears.
 */
#include "progress/gate/InAppPurchaseManager.hpp"

#include <nlohmann/json.hpp>

#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/utils/Utils.hpp"
#include "progress/billing/AndroidPurchaseAPI.hpp"
#include "progress/billing/IAppPurchaseAPI.hpp"
#include "progress/billing/InAppPurchaseAnalytics.hpp"
#include "progress/gate/ICoinStoreScreens.hpp"
#include "progress/gate/InAppStorePanelData.hpp"

namespace quorvale {

namespace {
// Without an analytics manager the event is dropped.
void tag(const std::string& name, nlohmann::json data) {
    if (auto* analytics = CommonManager::instance().analyticsManager()) analytics->onTagEvent(name, std::move(data));
}
}  // namespace

InAppPurchaseManager::InAppPurchaseManager(ClientFactory makeClient, ICoinStoreScreens* screens,
                                           std::function<bool()> isConnected)
    : makeClient_(std::move(makeClient)), screens_(screens), isConnected_(std::move(isConnected)) {}

// Defined here because the header only declares IAppPurchaseAPI, and unique_ptr needs the full
// type to delete it.
InAppPurchaseManager::~InAppPurchaseManager() = default;

// Does nothing once a client exists; if the factory gave none, a later call tries again.
void InAppPurchaseManager::init() {
    if (client_ || !makeClient_) return;
    client_ = makeClient_();
    if (!client_) return;
    // The handler is set before client_->init(), so a report made during start-up is not missed.
    if (auto* android = dynamic_cast<AndroidPurchaseAPI*>(client_.get())) {
        android->setOnServiceUnsupported([this] {
            // The store is closed first, so the message does not lie on top of it, and a player
            // who has no store open sees no message.
            if (screens_ != nullptr && screens_->closeCoinStore()) screens_->showStoreError(STORE_DATA_NOT_LOADED, {});
        });
    }
    client_->init();
}

// False until init has created a client.
bool InAppPurchaseManager::hadTransactions() const { return client_ && client_->analytics().hadTransactions(); }

void InAppPurchaseManager::refuse(const std::string& reason) { tag("Store Opening Error", {{"Error Reason", reason}}); }

bool InAppPurchaseManager::checkShowStore() {
    // A missing connectivity check counts as no connection; calling an empty std::function would
    // throw.
    if (!isConnected_ || !isConnected_()) {
        if (screens_ != nullptr) screens_->showNoConnection();
        refuse("No internet connection");
        return false;
    }
    // The gate's own client, as the registry holds it.
    auto* manager = CommonManager::instance().inAppManager();
    IAppPurchaseAPI* client = manager != nullptr ? manager->currentPurchaseClient() : nullptr;
    // Falls back to this object's client when the registry has no manager or its manager has no
    // client.
    if (client == nullptr) client = client_.get();
    // Comes before the general test below, whose message has no question button to lead the player
    // to the help page.
    if (client != nullptr && client->isStoreDisabled()) {
        if (screens_ != nullptr) {
            screens_->showStoreError(STORE_DATA_NOT_LOADED,
                                     [] { Utils::openExternalURL(PURCHASE_RESTRICTIONS_HELP_URL); });
        }
        refuse("Store disabled on device");
        return false;
    }
    // The null test must stay first, as the other two call the client.
    if (client == nullptr || !client->isSupported() || !client->isDataRecived()) {
        if (screens_ != nullptr) screens_->showStoreError(STORE_DATA_NOT_LOADED, {});
        // Splits the shared message into two reasons: a missing or unsupported client gives "Not
        // supported", a supported one still without pack data gives "No purchase items data".
        refuse(client == nullptr || !client->isSupported() ? "Not supported" : "No purchase items data");
        return false;
    }
    return true;
}

std::shared_ptr<platform::DisplayObject> InAppPurchaseManager::showStore(const InAppStorePanelData& panelData,
                                                                         const IAnalyticsObject& obj, bool outOfCoins) {
    if (!checkShowStore()) return nullptr;
    tag("purchase", {{"purchase_start", "1"}, {"add_coins", "1"}});
    // Stored before the panel is made, so the reason is already in the collector's summary when
    // the store opens.
    originatingLocation_ = panelData.enterStoreReason;
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        if (IAnalyticsCollector* collector = analytics->collector())
            collector->inAppStorePanelSummary().originatingLocation = originatingLocation_;
    }
    if (screens_ == nullptr) return nullptr;
    // Can still be null after all checks have passed, if the screens could not open a panel.
    return screens_->openCoinStore(panelData, obj, outOfCoins);
}

}  // namespace quorvale

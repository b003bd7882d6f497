#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/api/IInAppPurchaseManager.hpp"

namespace quorvale {

class IAnalyticsObject;
class IAppPurchaseAPI;
class ICoinStoreScreens;
class InAppStorePanelData;

namespace platform {
class DisplayObject;
}

// The one way into the coin store. It owns the billing client of the build and, before each opening,
// checks in this order: a connection (else the no-connection screen), the store not disabled on the
// device (else the store-error message with a question button opening the purchase-restrictions help
// page), billing supported and pack data received (else the store-error message). Every refusal shows
// one screen and sends one "Store Opening Error" tag {"Error Reason": ...}.
class InAppPurchaseManager : public IInAppPurchaseManager {
public:
    using ClientFactory = std::function<std::unique_ptr<IAppPurchaseAPI>()>;

    static inline const std::string STORE_DATA_NOT_LOADED = "MessageData.StoreDataNotLoaded";
    // The help page on purchase restrictions. A constant of the build: it is never taken from data.
    static inline const std::string PURCHASE_RESTRICTIONS_HELP_URL = "https://quorvale.org/support/purchases";

    // makeClient: the billing client of the build; screens: where the gate's screens open;
    // isConnected: the connectivity monitor's answer.
    InAppPurchaseManager(ClientFactory makeClient, ICoinStoreScreens* screens, std::function<bool()> isConnected);
    ~InAppPurchaseManager() override;

    void init() override;
    IAppPurchaseAPI* currentPurchaseClient() const override { return client_.get(); }
    bool checkShowStore() override;
    bool hadTransactions() const override;

    // Opens the coin store when checkShowStore() allows it, tagging "purchase"; nullptr otherwise.
    std::shared_ptr<platform::DisplayObject> showStore(const InAppStorePanelData& panelData,
                                                       const IAnalyticsObject& obj, bool outOfCoins = false) override;
    // The entry reason of the last coin store opened: the originating location of its summary.
    const std::string& originatingLocation() const { return originatingLocation_; }

private:
    void refuse(const std::string& reason);

    ClientFactory makeClient_;
    ICoinStoreScreens* screens_;
    std::function<bool()> isConnected_;
    std::unique_ptr<IAppPurchaseAPI> client_;
    std::string originatingLocation_;
};

}  // namespace quorvale

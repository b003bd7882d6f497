#pragma once

#include <memory>

#include "platform/EventDispatcher.hpp"

namespace quorvale {

class IAnalyticsObject;
class IAppPurchaseAPI;
class InAppStorePanelData;

namespace platform {
class DisplayObject;
}

// The coin store gate and the billing client.
class IInAppPurchaseManager : public platform::EventDispatcher {
public:
    ~IInAppPurchaseManager() override = default;

    // Creates the billing client of the build and starts it. Called once.
    virtual void init() = 0;
    // The billing client; nullptr before init().
    virtual IAppPurchaseAPI* currentPurchaseClient() const = 0;
    // Whether the coin store can open now; when not, the player has been shown why.
    virtual bool checkShowStore() = 0;
    // Opens the coin store when checkShowStore() allows it and answers it; nullptr (the player has been
    // shown why) otherwise.
    virtual std::shared_ptr<platform::DisplayObject> showStore(const InAppStorePanelData& panelData,
                                                               const IAnalyticsObject& obj,
                                                               bool outOfCoins = false) = 0;
    // Whether a coin pack was bought in this run (for the session summary).
    virtual bool hadTransactions() const = 0;
};

}  // namespace quorvale

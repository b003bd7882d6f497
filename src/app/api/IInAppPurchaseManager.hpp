#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

class IAppPurchaseAPI;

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
    // Whether a coin pack was bought in this run (for the session summary).
    virtual bool hadTransactions() const = 0;
};

}  // namespace quorvale

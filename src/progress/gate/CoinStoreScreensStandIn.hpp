#pragma once

#include "progress/gate/ICoinStoreScreens.hpp"

namespace quorvale {

// The gate's screens until the store screens exist, pushed on the registry's screen stack (modal, not
// centred): the no-connection stand-in, and StoreMessageStandInPanel for the store-error message and
// the coin store.
class CoinStoreScreensStandIn : public ICoinStoreScreens {
public:
    void showNoConnection() override;
    void showStoreError(const std::string& messageType, std::function<void()> onQuestion) override;
    std::shared_ptr<platform::DisplayObject> openCoinStore(const InAppStorePanelData& data, const IAnalyticsObject& obj,
                                                           bool outOfCoins) override;
    bool closeCoinStore() override;
};

}  // namespace quorvale

#pragma once

#include "progress/gate/ICoinStoreScreens.hpp"

namespace quorvale {

// The coin-store gate's screens, on the registry's screen stack (modal, not centred): the coin store
// itself (InAppStorePanel), and the no-connection and store-error screens of CoinStoreHooks.
class CoinStoreScreens : public ICoinStoreScreens {
public:
    void showNoConnection() override;
    void showStoreError(const std::string& messageType, std::function<void()> onQuestion) override;
    std::shared_ptr<platform::DisplayObject> openCoinStore(const InAppStorePanelData& data, const IAnalyticsObject& obj,
                                                           bool outOfCoins) override;
    bool closeCoinStore() override;
};

}  // namespace quorvale

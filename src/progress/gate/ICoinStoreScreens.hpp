#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quorvale {

namespace platform {
class DisplayObject;
}

class IAnalyticsObject;
class InAppStorePanelData;

// The screens the coin-store gate opens, made by the screens layer: the no-connection screen, the
// store-error message (with a question button when onQuestion is given) and the coin store itself.
class ICoinStoreScreens {
public:
    virtual ~ICoinStoreScreens() = default;
    virtual void showNoConnection() = 0;
    virtual void showStoreError(const std::string& messageType, std::function<void()> onQuestion) = 0;
    // Pushes the coin store (modal) and answers it.
    virtual std::shared_ptr<platform::DisplayObject> openCoinStore(const InAppStorePanelData& data,
                                                                   const IAnalyticsObject& obj, bool outOfCoins) = 0;
    // Closes an open coin store as its close button would; false when none is open.
    virtual bool closeCoinStore() = 0;
};

}  // namespace quorvale

#pragma once

#include <any>
#include <functional>
#include <memory>

#include "app/api/IDestroyable.hpp"

namespace quorvale {

namespace platform {
class DisplayObject;
}

class IAnalyticsObject;
class IStore;
class InAppStorePanelData;

// The rule that sends a player short of coins to the coin store. Made with the screen stack, it follows
// the soft-coin store: every purchase that fails for lack of coins (reason "out_of_coins"), from any
// screen, opens the coin store with reason "out_of_coins" through the coin-store gate. An in-level
// store on the stack is hidden until that coin store closes and then shown again; only then does the
// coin store keep the store assets for it. A gate that refuses shows its own screen and nothing is
// hidden. Other failures (a unit the store does not sell) open nothing.
class StorePanelsController : public IDestroyable {
public:
    // Opens the coin store and answers it, or nullptr when the gate refused.
    using OpenStore =
        std::function<std::shared_ptr<platform::DisplayObject>(const InAppStorePanelData&, const IAnalyticsObject&)>;

    // store: the soft-coin store (nullptr: the registry's); openStore: empty means the registry's
    // purchase manager.
    explicit StorePanelsController(IStore* store = nullptr, OpenStore openStore = {});
    ~StorePanelsController() override;

    void destroy() override;

private:
    void onPurchaseFailed(const std::any& data);

    IStore* store_;
    OpenStore openStore_;
    std::weak_ptr<platform::DisplayObject> coinStore_;
};

}  // namespace quorvale

#pragma once

#include <string>

#include "app/api/IDestroyable.hpp"

namespace quorvale {

class IStore;

// Stands in for the store-panels controller until the store screens exist: it subscribes to the
// registry's store ("storeevent.purchase_failed" and "storeevent.purchase_complete") as the real one
// does, and only notes a failed purchase, since there is no coin store to open yet.
class StorePanelsControllerStandIn : public IDestroyable {
public:
    static inline const std::string PURCHASE_COMPLETE = "storeevent.purchase_complete";
    static inline const std::string PURCHASE_FAILED = "storeevent.purchase_failed";

    StorePanelsControllerStandIn();
    ~StorePanelsControllerStandIn() override;
    // Unsubscribes from the store.
    void destroy() override;

    int failedPurchases() const { return failed_; }
    bool subscribed() const { return store_ != nullptr; }

private:
    IStore* store_ = nullptr;
    int failed_ = 0;
};

}  // namespace quorvale

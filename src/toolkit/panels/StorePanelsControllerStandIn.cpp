/*
 * Listens to the registry's store from construction until destroy(), and counts failed purchases.
 * A null store_ means not subscribed, either because there was no store or because destroy() has
 * run.
 */
#include "toolkit/panels/StorePanelsControllerStandIn.hpp"

#include "app/api/IStore.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"

namespace quorvale {

StorePanelsControllerStandIn::StorePanelsControllerStandIn() : store_(CommonManager::instance().store()) {
    if (store_ == nullptr) return;
    store_->addEventListener(PURCHASE_FAILED, this, [this](platform::Event&) {
        ++failed_;
        Trace::line("StorePanelsController: purchase failed; no coin store to open yet");
    });
    store_->addEventListener(PURCHASE_COMPLETE, this, [](platform::Event&) {});
}

StorePanelsControllerStandIn::~StorePanelsControllerStandIn() { destroy(); }

void StorePanelsControllerStandIn::destroy() {
    if (store_ == nullptr) return;
    // The failure handler captures this, so the listeners must go before the object does.
    store_->removeAllListeners(this);
    store_ = nullptr;
}

}  // namespace quorvale

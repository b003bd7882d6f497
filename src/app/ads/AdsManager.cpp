#include "app/api/AdsManager.hpp"

#include <cmath>

#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonManager.hpp"

namespace quorvale {

void AdsManager::initialize(platform::DisplayObjectContainer* container) {
    container_ = container;
    // After a restart the stored time comes back as text; either form counts.
    if (auto* storage = CommonManager::instance().localStorage()) {
        double lastPurchase = storage->getValue("lastPurchasedTime").toNumber();
        interstitialsStopped_ = !std::isnan(lastPurchase) && lastPurchase != 0.0;
    }
}

}  // namespace quorvale

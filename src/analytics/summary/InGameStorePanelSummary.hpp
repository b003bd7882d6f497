#pragma once

#include "app/api/IAnalyticsCollector.hpp"

namespace quorvale {

// One visit of the in-level weapon store.
class InGameStorePanelSummary : public IInGameStorePanelSummary {
public:
    nlohmann::json summarize() override;
    void reset() override {
        floorId = levelId = itemKey = "Not Applicable";
        isItemPurchased = false;
        timeInStore = timeElapsedInLevel = timeRemainingInGame = 0;
    }
};

}  // namespace quorvale

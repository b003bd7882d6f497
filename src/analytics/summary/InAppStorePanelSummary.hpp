#pragma once

#include "app/api/IAnalyticsCollector.hpp"

namespace quorvale {

// One visit of the coin store. The hour reported is the UTC hour.
class InAppStorePanelSummary : public IInAppStorePanelSummary {
public:
    nlohmann::json summarize() override;
    void reset() override {
        floorId = levelId = "Not Applicable";
        originatingLocation.clear();
        purchased.clear();
    }
};

}  // namespace quorvale

#pragma once

#include "app/api/IAnalyticsCollector.hpp"

namespace quorvale {

// One visit of the rage screen.
class RagePanelSummary : public IRagePanelSummary {
public:
    nlohmann::json summarize() override;
    // The count of purchased abilities is kept across visits.
    void reset() override;
};

}  // namespace quorvale

#pragma once

#include "app/api/IAnalyticsCollector.hpp"

namespace quorvale {

// The level chosen on the level select.
class LevelSelectPanelSummary : public ILevelSelectPanelSummary {
public:
    const std::string& key() const override { return SummaryKey::LEVEL_SELECT_PANEL; }
    nlohmann::json summarize() override;
    void reset() override;
};

}  // namespace quorvale

#pragma once

#include <map>

#include "analytics/summary/InAppStorePanelSummary.hpp"
#include "analytics/summary/InGameStorePanelSummary.hpp"
#include "analytics/summary/LevelCompleteSummary.hpp"
#include "analytics/summary/LevelSelectPanelSummary.hpp"
#include "analytics/summary/RagePanelSummary.hpp"
#include "app/api/IAnalyticsCollector.hpp"

namespace quorvale {

// The level records, stored as a JSON array under "Analytics", and the five screen summaries.
class AnalyticsCollector : public IAnalyticsCollector {
public:
    static inline const std::string STORAGE_KEY = "Analytics";

    void storeLevelAnalyticsValue(const std::string& floorId, const std::string& levelId, const std::string& key,
                                  double value, const std::string& mode = StoringMethodMode::REWRITE) override;
    std::optional<LevelAnalytics> getLevelAnalytics(const std::string& floorId,
                                                    const std::string& levelId) const override;
    // A stored value that is not a JSON array of records leaves the records empty, with a log line.
    void initialize() override;
    void save() override;

    ILevelSelectPanelSummary& levelSelectPanelSummary() override { return levelSelect_; }
    ILevelCompleteSummary& levelCompleteSummury() override { return levelComplete_; }
    IRagePanelSummary& ragePanelSummary() override { return rage_; }
    IInGameStorePanelSummary& inGameStorePanelSummary() override { return inGameStore_; }
    IInAppStorePanelSummary& inAppStorePanelSummary() override { return inAppStore_; }

private:
    static std::string keyOf(const std::string& floorId, const std::string& levelId) { return floorId + ":" + levelId; }

    std::map<std::string, LevelAnalytics> records_;
    LevelSelectPanelSummary levelSelect_;
    LevelCompleteSummary levelComplete_{*this};
    RagePanelSummary rage_;
    InGameStorePanelSummary inGameStore_;
    InAppStorePanelSummary inAppStore_;
};

}  // namespace quorvale

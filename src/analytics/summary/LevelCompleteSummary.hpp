#pragma once

#include "app/api/IAnalyticsCollector.hpp"

namespace quorvale {

// The level result: summarizing it also adds the finished try and its seconds to the level's record.
class LevelCompleteSummary : public ILevelCompleteSummary {
public:
    explicit LevelCompleteSummary(IAnalyticsCollector& records) : records_(records) {}
    nlohmann::json summarize() override;
    // Clears the facts of one try, the per-level flags included; the ids and the result stay.
    void reset() override;

private:
    IAnalyticsCollector& records_;
};

}  // namespace quorvale

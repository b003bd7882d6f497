#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/level/StarConfig.hpp"

namespace quorvale {

class LevelStatisticCollector;

// What the game flow hands the level-complete screen: a read-only view of the finished level's
// statistics, answering the collector's values at the time of reading. After destroy() it holds no
// collector and answers 0, empty values and -1 for the level index.
class LevelCompletePanelData {
public:
    explicit LevelCompletePanelData(std::shared_ptr<const LevelStatisticCollector> collector)
        : collector_(std::move(collector)) {}

    int totalScore() const;
    int numStars() const;
    int totalMonsters() const;
    int killedMonsters() const;
    int totalScrolls() const;
    int collectedScrolls() const;
    // Seconds left on the clock at the exit.
    int timeLeft() const;
    // Coins granted by this run's stars.
    int softCurrencyRewards() const;
    // Rage levels added by this run's stars (the collector's numRage).
    int numRages() const;
    std::string levelId() const;
    int levelGlobalIndex() const;
    const std::vector<engine::StarConfig>& starsData() const;

    bool hasCollector() const { return collector_ != nullptr; }
    void destroy() { collector_.reset(); }

private:
    std::shared_ptr<const LevelStatisticCollector> collector_;
};

}  // namespace quorvale

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/utils/KeyValueEntity.hpp"
#include "engine/level/StarConfig.hpp"

namespace quorvale {

namespace engine {
class LevelConfig;
}

// The score of one level attempt and its settled outcome. The level controller creates one when play
// starts, reports every gem, scroll and kill (across revives too), gives it the seconds left when the
// exit starts and asks it to summarise: stars, best score, star rewards (first-time or replay), rage
// levels, the player's stars, the inventory write, the level's leaderboard and the achievements, and the
// earnings to telemetry. The game flow and the level-complete screen then read it.
//
// The services come from the registry (inventory, rage powers, the games service of the social manager,
// analytics); a missing one is skipped.
class LevelStatisticCollector {
public:
    // Count names: "gem", "scroll", "monster" (every kill), each monster type id ("0".."5"), "time".
    static inline const std::string GEM = "gem";
    static inline const std::string SCROLL = "scroll";
    static inline const std::string MONSTER = "monster";
    static inline const std::string TIME = "time";

    explicit LevelStatisticCollector(std::shared_ptr<const engine::LevelConfig> level);

    // One gem taken: adds the level's gem score.
    void collectGem();
    // One scroll taken: adds and returns the level's scroll score.
    int collectScroll();
    // One monster of that type killed: adds and returns its kill score (0 for a type the level does not
    // score).
    int killMonster(const std::string& type);
    // The seconds left on the clock when the exit starts: the time part of the score (seconds x the
    // level's second score). Setting it again replaces the earlier time part; a negative value counts 0.
    void setTimeLeft(int seconds);

    // Settles the attempt; once: a later call does nothing.
    void summarize();
    bool summarized() const { return summarized_; }

    int totalMonsters() const { return totalMonsters_; }
    void setTotalMonsters(int value) { totalMonsters_ = value; }
    int totalScrolls() const { return totalScrolls_; }
    void setTotalScrolls(int value) { totalScrolls_ = value; }
    // Coins granted by the summary.
    int softCurrencyRewards() const { return softCurrencyRewards_; }
    void setSoftCurrencyRewards(int value) { softCurrencyRewards_ = value; }

    // The score so far; the time part is in it once setTimeLeft has been called.
    int totalScore() const { return totalScore_; }
    int numStars() const { return numStars_; }
    // Rage levels the summary added to the rage meter.
    int numRage() const { return numRage_; }
    int killedMonsters() const { return count(MONSTER); }
    int collectedScrolls() const { return count(SCROLL); }
    int timeLeft() const { return count(TIME); }
    // A count by name; 0 when missing.
    int count(const std::string& kind) const;
    // The reward list of the last star the summary processed.
    const std::vector<KeyValueEntity>& rewards() const { return rewards_; }
    // The level's id and global index; "" and -1 without a level.
    std::string levelId() const;
    int levelGlobalIndex() const;
    // The level's star thresholds and rewards, in file order.
    const std::vector<engine::StarConfig>& starsData() const;

    // Drops the counts, the level and the rewards.
    void destroy();

private:
    void add(const std::string& kind, int amount);

    std::shared_ptr<const engine::LevelConfig> level_;
    std::map<std::string, int> counts_;
    int totalScore_ = 0;
    int timeScore_ = 0;
    int numStars_ = 0;
    int numRage_ = 0;
    int softCurrencyRewards_ = 0;
    int totalMonsters_ = 0;
    int totalScrolls_ = 0;
    bool summarized_ = false;
    std::vector<KeyValueEntity> rewards_;
};

}  // namespace quorvale

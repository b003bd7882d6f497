/*
 * Keeps a running score and named counts during a level, then turns them once into stars, rewards
 * and saved progress. Gem, scroll, kill and time calls all feed the same total, and summarize()
 * compares that total with the star thresholds, so setTimeLeft() has to come before it for the
 * time to count. Without a level the calls still count but add no points, and summarize() does
 * nothing.
 */
#include "play/stats/LevelStatisticCollector.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IRageManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "engine/entities/Entities.hpp"
#include "engine/level/LevelConfig.hpp"
#include "progress/inventory/CatalogItemKey.hpp"

namespace quorvale {

namespace {

// Finished global indices that unlock an achievement, whatever the stars.
struct FinishAchievement {
    int globalIndex;
    int achievement;
};
// The indices are zero-based: {9, 2} submits achievement 2 when level number 10 is finished.
constexpr FinishAchievement FINISH_ACHIEVEMENTS[] = {{0, 1}, {9, 2}, {59, 4}};

const std::string RAGE_LEVEL_ITEM_TYPE = "RageLevel";
const std::string SOFT_CURRENCY_ITEM_TYPE = "SoftCurrency";
const std::string ITEM_ITEM_TYPE = "Item";

// starsData() returns a reference, so the empty answer for a missing level has to outlive the
// call.
const std::vector<engine::StarConfig> NO_STARS;

// Adds without overflowing the int range.
int saturatedAdd(int a, std::int64_t b) {
    // The sum is made in 64 bits and then cut to the int range: 2147483600 + 100 gives 2147483647
    // instead of wrapping.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The earnings of one summary for telemetry: one record per key, summed, in order of first use.
class Earnings {
public:
    void add(const std::string& key, const std::string& itemType, int quantity) {
        // A linear search keeps the records in order of first use; a key met again only raises the
        // quantity and keeps its first item type.
        for (InventoryUpdateAnalyticsData& record : records_)
            if (record.itemKey == key) {
                record.itemQuantity = saturatedAdd(record.itemQuantity, quantity);
                return;
            }
        InventoryUpdateAnalyticsData record;
        record.location = "GameEnd";
        record.type = "Earn";
        record.itemType = itemType;
        record.itemKey = key;
        record.itemName = key;
        record.itemQuantity = quantity;
        records_.push_back(std::move(record));
    }
    void send(IAnalyticsManager* analytics) const {
        if (analytics == nullptr) return;
        for (const InventoryUpdateAnalyticsData& record : records_)
            analytics->platform().trackInventoryUpdate(record, true);
    }

private:
    std::vector<InventoryUpdateAnalyticsData> records_;
};

}  // namespace

LevelStatisticCollector::LevelStatisticCollector(std::shared_ptr<const engine::LevelConfig> level)
    : level_(std::move(level)) {
    // Every kind a level counts is there from the start, at 0, so that the first pick-up or kill in the
    // middle of the level makes no entry.
    for (const std::string* kind :
         {&GEM, &SCROLL, &MONSTER, &TIME, &engine::MonsterType::MONSTER_1, &engine::MonsterType::MONSTER_SPIKES,
          &engine::MonsterType::MONSTER_3, &engine::MonsterType::MONSTER_4, &engine::MonsterType::MONSTER_5,
          &engine::MonsterType::MONSTER_6})
        counts_.emplace(*kind, 0);
}

void LevelStatisticCollector::add(const std::string& kind, int amount) {
    counts_[kind] = saturatedAdd(counts_[kind], amount);
}

void LevelStatisticCollector::collectGem() {
    if (level_) totalScore_ = saturatedAdd(totalScore_, level_->gemScore());
    add(GEM, 1);
}

int LevelStatisticCollector::collectScroll() {
    const int points = level_ ? level_->scrollScore() : 0;
    totalScore_ = saturatedAdd(totalScore_, points);
    add(SCROLL, 1);
    return points;
}

// A kill is counted twice, under its own type and under MONSTER, which killedMonsters() reads. A
// type the level does not score still counts.
int LevelStatisticCollector::killMonster(const std::string& type) {
    const int points = level_ ? level_->getMonsterKillScore(type) : 0;
    totalScore_ = saturatedAdd(totalScore_, points);
    add(type, 1);
    add(MONSTER, 1);
    return points;
}

void LevelStatisticCollector::setTimeLeft(int seconds) {
    seconds = std::max(0, seconds);
    // The product is made in 64 bits, since score times seconds may exceed an int.
    const std::int64_t part = level_ ? static_cast<std::int64_t>(level_->timeSecondScore()) * seconds : 0;
    // Only the difference from the earlier time part is added. At 10 points a second, 30 seconds
    // add 300; a second call with 20 seconds adds 200 - 300 = -100, leaving 200 in the total.
    totalScore_ = saturatedAdd(totalScore_, part - timeScore_);
    timeScore_ = static_cast<int>(std::clamp<std::int64_t>(part, 0, std::numeric_limits<int>::max()));
    counts_[TIME] = seconds;
}

int LevelStatisticCollector::count(const std::string& kind) const {
    const auto it = counts_.find(kind);
    return it == counts_.end() ? 0 : it->second;
}

std::string LevelStatisticCollector::levelId() const { return level_ ? level_->id() : std::string(); }

int LevelStatisticCollector::levelGlobalIndex() const { return level_ ? level_->globalIndex : -1; }

const std::vector<engine::StarConfig>& LevelStatisticCollector::starsData() const {
    return level_ ? level_->stars() : NO_STARS;
}

void LevelStatisticCollector::summarize() {
    // The flag is set before any work, so rewards cannot be granted twice. Without a level it
    // stays unset.
    if (summarized_ || !level_) return;
    summarized_ = true;

    CommonManager& registry = CommonManager::instance();
    IUserInventory* inventory = registry.inventory();
    IRageManager* rage = registry.rageManager();
    ISocialManager* social = registry.socialManager();
    ILeaderBoard* board = social != nullptr ? social->leaderBoard() : nullptr;

    // The level's changes go into the store once, at the end, not at each of them.
    struct Batch {
        // Ties the end of the batch to the scope, so every return below closes it. The save()
        // calls run while it is still open; endChanges() follows as the function returns.
        IUserInventory* inventory;
        explicit Batch(IUserInventory* i) : inventory(i) {
            if (inventory != nullptr) inventory->beginChanges();
        }
        ~Batch() {
            if (inventory != nullptr) inventory->endChanges();
        }
        // A copy would end the same batch a second time.
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    } batch(inventory);

    const std::string starKey = CatalogItemKey::getLevelStarKeyFrom(level_->id());
    const std::string scoreKey = CatalogItemKey::getLevelScoreKeyFrom(level_->id());
    bool progressRecorded = false;

    // The best score only ever rises.
    if (inventory != nullptr && totalScore_ > 0) {
        // The score is kept as an item quantity, so only the gain is added: a best of 1200 and a
        // new total of 1500 add 300.
        const std::int32_t best = inventory->getQuantity(scoreKey);
        if (totalScore_ > best) {
            inventory->addQuantity(scoreKey, totalScore_ - best);
            progressRecorded = true;
        }
    }

    numStars_ = 0;
    // Each threshold is tested on its own, so their order does not matter: 100, 300 and 200 with a
    // score of 250 give 2 stars.
    for (const engine::StarConfig& star : level_->stars())
        if (star.scoreForObtain <= totalScore_) ++numStars_;

    const int levelNum = level_->globalIndex + 1;
    // This comes before the inventory check and does not depend on stars or a new best, so the
    // board gets the score of every settled attempt.
    if (board != nullptr) {
        board->submitScoreByLevelNum(levelNum, totalScore_);
        for (const FinishAchievement& finish : FINISH_ACHIEVEMENTS)
            if (finish.globalIndex == level_->globalIndex) board->submitAchievementByNum(finish.achievement);
    }

    if (inventory == nullptr) return;

    if (numStars_ == 0) {
        // The level counts as finished from now on (its star record exists, at 0): that, like a new
        // best score, is progress and is written at once.
        if (!inventory->isItemExist(starKey)) progressRecorded = true;
        inventory->addQuantity(starKey, 0);
        // A replay that earns no star and no new best score changes nothing and is not saved.
        if (progressRecorded) inventory->save();
        return;
    }

    // Read before this attempt's stars are added, since it decides which stars pay as first-time
    // and which as replays.
    const int owned = inventory->getQuantity(starKey);
    numRage_ = 0;
    softCurrencyRewards_ = 0;
    Earnings earnings;
    const std::vector<engine::StarConfig>& stars = level_->stars();
    // i numbers the earned stars while seen walks the list; a star above the score is skipped
    // without using up a number. With 1 star owned and 3 earned, the first pays its replay rewards
    // and the other two their original ones.
    for (int i = 1, seen = 0; i <= numStars_ && seen < static_cast<int>(stars.size()); ++seen) {
        const engine::StarConfig& star = stars[seen];
        if (star.scoreForObtain > totalScore_) continue;
        rewards_ = i <= owned ? star.replayRewards : star.originalRewards;
        ++i;
        for (const KeyValueEntity& reward : rewards_) {
            if (reward.value() <= 0) continue;
            if (reward.key() == CatalogItemKey::RAGE_LEVEL) {
                // The meter stops at the number of unlocked powers: a reward grants what fits.
                if (rage == nullptr) continue;
                // Read afresh for each reward, because an earlier one in this summary may have
                // raised it.
                const std::int32_t level = inventory->getQuantity(CatalogItemKey::RAGE_LEVEL);
                const int room = rage->unlockedRagePowers() - level;
                // With 5 powers unlocked, level 3 and a reward of 4, the room is 2 and so is the
                // gain. A full meter leaves a room of 0 or less and the reward is passed over.
                const int gained = std::min(reward.value(), room);
                if (gained <= 0) continue;
                inventory->addQuantity(CatalogItemKey::RAGE_LEVEL, gained);
                numRage_ += gained;
                // Each level reached is its own earning: a gain of 2 from level 3 looks up the
                // keys of levels 4 and 5.
                for (int l = level + 1; l <= level + gained; ++l)
                    if (std::optional<std::string> key = rage->getRageKeyByRageLevel(l))
                        earnings.add(*key, RAGE_LEVEL_ITEM_TYPE, 1);
            } else {
                const bool coins = reward.key() == CatalogItemKey::CURRENCY_SOFT;
                if (coins) softCurrencyRewards_ = saturatedAdd(softCurrencyRewards_, reward.value());
                earnings.add(reward.key(), coins ? SOFT_CURRENCY_ITEM_TYPE : ITEM_ITEM_TYPE, reward.value());
                inventory->addQuantity(reward.key(), reward.value());
            }
        }
    }

    // Negative after a weaker replay: 2 earned with 3 owned gives -1, and no star is taken away.
    // Otherwise the level's record and the player's total rise by the same amount.
    const int newStars = numStars_ - owned;
    if (newStars > 0) {
        inventory->addQuantity(starKey, newStars);
        inventory->addQuantity(CatalogItemKey::STARS, newStars);
    }

    earnings.send(registry.analyticsManager());
    // Unlike the branch without stars, this save has no condition: replay rewards can change the
    // inventory without a new star or best score.
    inventory->save();
}

// Afterwards count() gives 0 and levelGlobalIndex() -1, while the score, stars, rage and coin
// figures stay readable.
void LevelStatisticCollector::destroy() {
    counts_.clear();
    level_.reset();
    rewards_.clear();
}

}  // namespace quorvale

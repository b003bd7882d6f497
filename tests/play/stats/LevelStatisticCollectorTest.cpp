// The level statistics: the score as it is collected, the summary's stars, best score, first-time and
// replay rewards, the rage-meter cap, the writes it makes, the leaderboard and the achievements by level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/CommonManager.hpp"
#include "play/stats/LevelStatisticCollector.hpp"
#include "play/stats/StatsTestSupport.hpp"
#include "progress/ProgressTestSupport.hpp"
#include "progress/inventory/CatalogItemKey.hpp"

namespace quorvale {
namespace {

using testing::GamesSocialManager;
using testing::levelWithSettings;
using testing::ProgressFixture;

// Seconds are worth one point each, so a total is given as the seconds left.
const std::string kSettings = R"(<settings time="90">
  <scores><gem score="10"/><scroll score="25"/><time score="1"/>
    <monsters><monster type="0" score="50"/><monster type="2" score="70"/></monsters></scores>
  <stars>
    <star score="100" originalRewards="currency-soft,10;rage-level,1" replayRewards="currency-soft,1"/>
    <star score="200" originalRewards="currency-soft,20" replayRewards="currency-soft,2"/>
    <star score="300" originalRewards="currency-soft,30;save_vevad_pu,1" replayRewards="currency-soft,3"/>
  </stars></settings>)";

// Three powers are defined but the fixture unlocks two, so a rage cap of two can only come from
// what the player owns, not from the length of this list.
const char* const kPowers =
    "<ragemechanics><rage key='rage-backpack'/><rage key='rage-move-faster'/><rage key='rage-magnet-ability-2'/>"
    "</ragemechanics>";

class LevelStatisticCollectorTest : public ::testing::Test, protected ProgressFixture {
protected:
    LevelStatisticCollectorTest() {
        CommonManager::instance().setSocialManager(&games);
        loadStore("<store/>");
        loadRage(kPowers);
        inventory.addQuantity("rage-backpack", 1);
        inventory.addQuantity("rage-move-faster", 1);  // two powers unlocked
        // Unlocking the powers goes through the same inventory the tests watch, so its reports and
        // writes are dropped last, after the setup is complete.
        analytics.updates.clear();
        storage.deviceWrites = 0;
    }

    // One finished attempt of the level with that total.
    std::shared_ptr<LevelStatisticCollector> finish(int total, std::shared_ptr<engine::LevelConfig> config = nullptr) {
        // Nothing but time is collected, so with kSettings the total equals the seconds given.
        // Without a config the fixture's level "004" is used, and its records build up over
        // repeated calls within one test.
        auto collector = std::make_shared<LevelStatisticCollector>(config ? config : level);
        collector->setTimeLeft(total);
        collector->summarize();
        return collector;
    }
    int quantity(const std::string& key) const { return inventory.getQuantity(key); }
    std::vector<std::string> rewardKeys(const LevelStatisticCollector& collector) const {
        std::vector<std::string> keys;
        // Written as "key,value", the form the settings use, so expected rewards can be compared
        // with the level text directly.
        for (const KeyValueEntity& reward : collector.rewards())
            keys.push_back(reward.key() + "," + std::to_string(reward.value()));
        return keys;
    }

    GamesSocialManager games;
    std::shared_ptr<engine::LevelConfig> level = levelWithSettings("004", 3, kSettings);
    const std::string starKey = CatalogItemKey::getLevelStarKeyFrom("004");
    const std::string scoreKey = CatalogItemKey::getLevelScoreKeyFrom("004");
};

TEST_F(LevelStatisticCollectorTest, ScoreAddsUpAsItHappens) {
    LevelStatisticCollector collector(level);
    for (int i = 0; i < 3; ++i) collector.collectGem();
    EXPECT_EQ(collector.collectScroll(), 25);
    EXPECT_EQ(collector.collectScroll(), 25);
    EXPECT_EQ(collector.killMonster("0"), 50);
    EXPECT_EQ(collector.killMonster("2"), 70);
    EXPECT_EQ(collector.killMonster("5"), 0) << "a type the level does not score";
    // Three gems give 3 * 10, two scrolls 2 * 25, and the two scored monsters 50 + 70. The kill of
    // type "5" adds nothing.
    EXPECT_EQ(collector.totalScore(), 30 + 50 + 120);
    collector.setTimeLeft(12);
    EXPECT_EQ(collector.totalScore(), 212);
    collector.setTimeLeft(4);
    EXPECT_EQ(collector.totalScore(), 204) << "the time part is replaced, not added twice";
    // Negative time counts as 0, so the time part disappears and the 200 collected points remain.
    collector.setTimeLeft(-3);
    EXPECT_EQ(collector.totalScore(), 200);

    // Kills are counted whether or not their type has a score: "0", "2" and the unscored "5" make
    // three.
    EXPECT_EQ(collector.killedMonsters(), 3);
    EXPECT_EQ(collector.count("5"), 1);
    EXPECT_EQ(collector.count("1"), 0);
    EXPECT_EQ(collector.collectedScrolls(), 2);
    EXPECT_EQ(collector.count(LevelStatisticCollector::GEM), 3);
    EXPECT_EQ(collector.timeLeft(), 0);
    EXPECT_EQ(collector.levelId(), "004");
    EXPECT_EQ(collector.levelGlobalIndex(), 3);
    EXPECT_EQ(collector.starsData().size(), 3u);

    // After destroy() the collector still answers, with zero, an empty id and no stars, so a late
    // reader needs no check of its own.
    collector.destroy();
    EXPECT_EQ(collector.killedMonsters(), 0);
    EXPECT_EQ(collector.levelId(), "");
    EXPECT_TRUE(collector.starsData().empty());
}

// One player finishing the same level again and again: what each finish earns and writes.
TEST_F(LevelStatisticCollectorTest, StarsRewardsAndWritesOverReplays) {
    // The expectations mix two kinds of value: stars, coins and rage are what this one finish
    // brought, while the records are what the inventory holds afterwards.
    struct Finish {
        const char* name;
        int total;
        int stars;
        int starRecord;   // "star-004" after the finish
        int playerStars;  // "stars" after
        int best;         // "score-004" after (0: absent)
        int coinsEarned;
        int rageEarned;
        // rewards() gives the list of the highest star reached in this finish, not everything
        // paid: with two stars it holds only the 20 coins of star 2, though 30 coins were earned.
        std::vector<std::string> lastRewards;
        int deviceWrites;
    };
    // The order of the rows matters, since each starts from the inventory the rows before it left.
    // The thresholds are 100, 200 and 300. A total of 250 reaches two stars for the first time and
    // pays 10 + 20. The next, 350, pays replay coins 1 + 2 for those two and the first-time 30 for
    // the third; star 1's rage level is not paid again.
    const Finish finishes[] = {
        {"a first finish without a star records the level as finished, written at once", 0, 0, 0, 0, 0, 0, 0, {}, 1},
        {"the same again records nothing new: no write", 0, 0, 0, 0, 0, 0, 0, {}, 0},
        {"a better score without a star is written", 60, 0, 0, 0, 60, 0, 0, {}, 1},
        {"two stars: first-time rewards of stars 1 and 2", 250, 2, 2, 2, 250, 30, 1, {"currency-soft,20"}, 1},
        {"three stars: replay rewards of 1 and 2, first-time of 3",
         350,
         3,
         3,
         3,
         350,
         1 + 2 + 30,
         0,
         {"currency-soft,30", "save_vevad_pu,1"},
         1},
        {"fewer stars than owned: replay rewards only, stars kept", 150, 1, 3, 3, 350, 1, 0, {"currency-soft,1"}, 1},
        {"no star below the best score: nothing written", 50, 0, 3, 3, 350, 0, 0, {}, 0},
        {"a threshold exactly reached counts", 300, 3, 3, 3, 350, 1 + 2 + 3, 0, {"currency-soft,3"}, 1},
    };
    for (const Finish& f : finishes) {
        SCOPED_TRACE(f.name);
        // Coins and rage build up over the rows, so they are read before the finish and compared
        // as differences.
        const int coins = quantity(CatalogItemKey::CURRENCY_SOFT);
        const int rage = quantity(CatalogItemKey::RAGE_LEVEL);
        storage.deviceWrites = 0;
        auto collector = finish(f.total);
        EXPECT_EQ(collector->numStars(), f.stars);
        // Existence is checked apart from quantity, because a level finished without a star has a
        // record of quantity 0, which getQuantity() alone cannot tell from no record.
        EXPECT_TRUE(inventory.isItemExist(starKey));
        EXPECT_EQ(quantity(starKey), f.starRecord);
        EXPECT_EQ(quantity(CatalogItemKey::STARS), f.playerStars);
        EXPECT_EQ(quantity(scoreKey), f.best);
        EXPECT_EQ(quantity(CatalogItemKey::CURRENCY_SOFT) - coins, f.coinsEarned);
        // The collector's own figure must match what the inventory gained, since the
        // level-complete screen shows the former.
        EXPECT_EQ(collector->softCurrencyRewards(), f.coinsEarned);
        EXPECT_EQ(quantity(CatalogItemKey::RAGE_LEVEL) - rage, f.rageEarned);
        EXPECT_EQ(collector->numRage(), f.rageEarned);
        EXPECT_EQ(rewardKeys(*collector), f.lastRewards);
        EXPECT_EQ(storage.deviceWrites, f.deviceWrites);
        if (f.deviceWrites > 0) {
            // Reading the stored value back shows that the write came after the star record was
            // updated; a write made earlier would hold the old number.
            EXPECT_EQ(savedQuantity(starKey), std::to_string(f.starRecord)) << "what was written is the outcome";
        }
    }
    // Three finishes reach star 3 or its neighbours, but the power-up belongs to the first-time
    // rewards of star 3, so the later 300 does not grant it again.
    EXPECT_EQ(quantity("save_vevad_pu"), 1);
    // The log is not cleared between rows, so its front is the first finish, with total 0; index 3
    // becomes level number 4.
    EXPECT_EQ(games.games.calls.front(), "score 4=0") << "the leaderboard of level number index + 1, also for 0";
}

TEST_F(LevelStatisticCollectorTest, EarningsAreReportedOncePerKeyWithTheGamePlay) {
    finish(350);
    std::vector<std::string> reported;
    for (const InventoryUpdateAnalyticsData& update : analytics.updates) {
        EXPECT_EQ(update.location, "GameEnd");
        EXPECT_EQ(update.type, "Earn");
        EXPECT_EQ(update.itemName, update.itemKey);
        reported.push_back(update.itemKey + ":" + update.itemType + ":" + std::to_string(update.itemQuantity));
    }
    // The coins of three stars, 10 + 20 + 30, are merged into one report of 60. The rage level is
    // reported under the key of the power it charged, not as "rage-level". Star and score records
    // are not reported at all.
    EXPECT_EQ(reported, (std::vector<std::string>{"currency-soft:SoftCurrency:60", "rage-backpack:RageLevel:1",
                                                  "save_vevad_pu:Item:1"}));
}

// Rage-level rewards stop at the number of unlocked powers (two here), checked reward by reward; what
// the collector counts is the rage levels actually added.
TEST_F(LevelStatisticCollectorTest, RageRewardsStopAtTheUnlockedPowers) {
    struct Case {
        const char* name;
        int meter;
        const char* star1;
        const char* star2;
        int gained;
    };
    const Case cases[] = {
        {"room for one", 0, "rage-level,1;currency-soft,50", "", 1},
        {"meter full: coins still granted, no rage", 2, "rage-level,1;currency-soft,50", "", 0},
        {"a reward worth three fills the room of two", 0, "rage-level,3;currency-soft,50", "", 2},
        {"each reward checked: the second finds the meter full", 1, "rage-level,1;currency-soft,50", "rage-level,1", 1},
        {"nothing or less is no reward", 0, "rage-level,0;rage-level,-2;currency-soft,50", "currency-soft,-5", 0},
    };
    // Each case gets a fresh level id ("010", "011" and so on). With a shared id, the second case
    // would already own its stars and be paid replay rewards, which these settings do not have.
    int index = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The meter is emptied before it is set, so what the previous case gained does not count
        // towards this one's room.
        inventory.removeQuantity(CatalogItemKey::RAGE_LEVEL, quantity(CatalogItemKey::RAGE_LEVEL));
        inventory.addQuantity(CatalogItemKey::RAGE_LEVEL, c.meter);
        const int coins = quantity(CatalogItemKey::CURRENCY_SOFT);
        analytics.updates.clear();
        const std::string id = "0" + std::to_string(index++);
        // Both thresholds are 0, so any total reaches both stars and both reward lists are
        // processed in order.
        auto config =
            levelWithSettings(id, 20,
                              std::string("<settings time='10'><stars><star score='0' originalRewards='") + c.star1 +
                                  "'/><star score='0' originalRewards='" + c.star2 + "'/></stars></settings>");
        auto collector = finish(1, config);
        EXPECT_EQ(collector->numRage(), c.gained);
        // The gain is limited by the room left: from meter 0 a reward of 3 adds 2, and from meter
        // 1 the first reward adds 1 and the second finds no room.
        EXPECT_EQ(quantity(CatalogItemKey::RAGE_LEVEL), c.meter + c.gained);
        // Every case grants exactly 50 coins: a full meter does not hold back the other rewards of
        // the same star, and the reward of -5 takes nothing away.
        EXPECT_EQ(quantity(CatalogItemKey::CURRENCY_SOFT) - coins, 50);
        int rageReports = 0;
        for (const InventoryUpdateAnalyticsData& update : analytics.updates)
            if (update.itemType == "RageLevel") {
                ++rageReports;
                // Rage is reported one level at a time, so the reward of 3 that adds 2 gives two
                // reports of 1, not one report of 2.
                EXPECT_EQ(update.itemQuantity, 1);
            }
        EXPECT_EQ(rageReports, c.gained) << "one report per power charged";
    }
}

TEST_F(LevelStatisticCollectorTest, AchievementsByTheFinishedLevel) {
    // Achievements here follow the index of the level just finished, so 0, 9 and 59 earn one and
    // their neighbours do not. Index 29 earns none here, although CommandShowAchievements submits
    // 3 once 31 levels are open.
    const std::pair<int, std::vector<int>> cases[] = {{0, {1}}, {9, {2}}, {59, {4}}, {1, {}}, {29, {}}, {60, {}}};
    for (const auto& [globalIndex, achievements] : cases) {
        SCOPED_TRACE(globalIndex);
        games.games.calls.clear();
        // The id is built from the index so that no case finds the records of another.
        auto config = levelWithSettings("1" + std::to_string(globalIndex), globalIndex, kSettings);
        // Index 59 is finished with a total of 0, which shows that its achievement does not depend
        // on stars.
        finish(globalIndex == 59 ? 0 : 250, config);  // with or without stars
        EXPECT_EQ(games.games.achievements(), achievements);
        // The score has to be the first call, ahead of any achievement, and it is sent for a total
        // of 0 as well.
        EXPECT_EQ(games.games.calls.front(),
                  "score " + std::to_string(globalIndex + 1) + "=" + std::to_string(globalIndex == 59 ? 0 : 250));
    }
}

TEST_F(LevelStatisticCollectorTest, SummarisedOnce) {
    auto collector = finish(250);
    const int coins = quantity(CatalogItemKey::CURRENCY_SOFT);
    storage.deviceWrites = 0;
    games.games.calls.clear();
    // A second call must change nothing, otherwise the same attempt would be paid twice, now with
    // replay rewards.
    collector->summarize();
    EXPECT_EQ(quantity(CatalogItemKey::CURRENCY_SOFT), coins);
    EXPECT_EQ(storage.deviceWrites, 0);
    EXPECT_TRUE(games.games.calls.empty());
    EXPECT_TRUE(collector->summarized());
}

TEST(LevelStatisticCollectorAlone, WithoutServicesTheSummaryCountsStarsOnly) {
    // This test has no fixture and the registry is shared by the whole test program, so the
    // current services are kept here and put back at the end.
    auto& registry = CommonManager::instance();
    IUserInventory* inventory = registry.inventory();
    ISocialManager* social = registry.socialManager();
    IRageManager* rage = registry.rageManager();
    IAnalyticsManager* analytics = registry.analyticsManager();
    registry.setInventory(nullptr);
    registry.setSocialManager(nullptr);
    registry.setRageManager(nullptr);
    registry.setAnalyticsManager(nullptr);
    LevelStatisticCollector collector(levelWithSettings("004", 3, kSettings));
    collector.setTimeLeft(210);
    collector.summarize();
    // 210 seconds reach the thresholds 100 and 200. Stars need only the level's settings, while
    // coins need an inventory to be paid into and so stay 0.
    EXPECT_EQ(collector.numStars(), 2);
    EXPECT_EQ(collector.softCurrencyRewards(), 0);

    // A collector without a level accepts the same calls: nothing scores, and the index is -1,
    // which cannot be mistaken for the first level's 0.
    LevelStatisticCollector none(nullptr);
    none.collectGem();
    EXPECT_EQ(none.killMonster("0"), 0);
    none.summarize();
    EXPECT_EQ(none.totalScore(), 0);
    EXPECT_EQ(none.levelGlobalIndex(), -1);

    // The checks above are EXPECTs, which let the test run on to this point. An ASSERT that failed
    // would return early and leave the registry empty for later tests.
    registry.setInventory(inventory);
    registry.setSocialManager(social);
    registry.setRageManager(rage);
    registry.setAnalyticsManager(analytics);
}

}  // namespace
}  // namespace quorvale

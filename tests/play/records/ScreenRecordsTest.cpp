// The input records the game flow hands its screens: the in-level store's weapon keys and the
// level-complete screen's view of the finished level's statistics (its stars and rage levels are the
// summary's, tested with the collector).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "play/records/InGameStorePanelData.hpp"
#include "play/records/LevelCompletePanelData.hpp"
#include "play/stats/LevelStatisticCollector.hpp"
#include "play/stats/StatsTestSupport.hpp"

namespace quorvale {
namespace {

using testing::levelWithSettings;

const std::string kSettings = R"(<settings time="60">
  <scores><gem score="10"/><scroll score="25"/><time score="2"/><monsters><monster type="1" score="40"/></monsters></scores>
  <store pu="sword_hit_axe;sword_hit_knife"/>
  <stars><star score="50"/><star score="500"/></stars></settings>)";

TEST(InGameStorePanelData, TheLevelsWeapons) {
    InGameStorePanelData data(levelWithSettings("007", 6, kSettings));
    data.currentLevelIndex = 6;
    EXPECT_EQ(data.storeItemsKeys(), (std::vector<std::string>{"sword_hit_axe", "sword_hit_knife"}));
    EXPECT_TRUE(InGameStorePanelData(nullptr).storeItemsKeys().empty());
}

TEST(LevelCompletePanelData, AnswersTheCollectorLiveUntilDestroyed) {
    auto collector = std::make_shared<LevelStatisticCollector>(levelWithSettings("007", 6, kSettings));
    collector->setTotalMonsters(4);
    collector->setTotalScrolls(2);
    LevelCompletePanelData data(collector);

    collector->collectScroll();
    collector->killMonster("1");
    collector->setTimeLeft(20);
    collector->setSoftCurrencyRewards(35);
    EXPECT_EQ(data.totalScore(), 25 + 40 + 40);
    EXPECT_EQ(data.totalMonsters(), 4);
    EXPECT_EQ(data.killedMonsters(), 1);
    EXPECT_EQ(data.totalScrolls(), 2);
    EXPECT_EQ(data.collectedScrolls(), 1);
    EXPECT_EQ(data.timeLeft(), 20);
    EXPECT_EQ(data.softCurrencyRewards(), 35);
    EXPECT_EQ(data.levelId(), "007");
    EXPECT_EQ(data.levelGlobalIndex(), 6);
    ASSERT_EQ(data.starsData().size(), 2u);
    EXPECT_EQ(data.starsData()[1].scoreForObtain, 500);

    // The level controller goes first: the screen still reads the statistics it was given.
    std::weak_ptr<LevelStatisticCollector> watched = collector;
    collector.reset();
    EXPECT_EQ(data.totalScore(), 105);

    data.destroy();
    EXPECT_FALSE(data.hasCollector());
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(data.totalScore(), 0);
    EXPECT_EQ(data.levelId(), "");
    EXPECT_TRUE(data.starsData().empty());
}

}  // namespace
}  // namespace quorvale

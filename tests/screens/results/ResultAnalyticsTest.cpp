#include <gtest/gtest.h>

#include <functional>

#include "../ScreenAnalytics.hpp"
#include "ResultsTestSupport.hpp"
#include "screens/daily/DailyRewardsPanel.hpp"
#include "screens/results/LevelCompletePanel.hpp"
#include "screens/results/LevelFailPanel.hpp"

namespace quorvale {
namespace {

struct ResultAnalytics : testing::ResultsFixture, ::testing::Test {
    testing::ScopedScreenAnalytics analytics;
    ResultAnalytics() { analytics.setGamePlayId("play-3"); }
};

// The screens that say on creation which page the player reached; only those of a level's end belong
// to the play.
TEST_F(ResultAnalytics, EachScreenSendsItsPageViewWhenCreatedWithTheGamePlayIdOnlyAtALevelsEnd) {
    const LevelCompletePanelData level = finished({});  // summarising the level reports its rewards
    const struct {
        const char* page;
        bool withGamePlay;
        std::function<std::shared_ptr<platform::DisplayObject>()> make;
    } cases[] = {
        {"GameEndFail", true, [] { return std::make_shared<LevelFailPanel>(LevelFailPanelData{}); }},
        {"GameEndSuccess", true, [&level] { return std::make_shared<LevelCompletePanel>(level); }},
        {"DailyBonusAccept", false,
         [] { return std::make_shared<daily::DailyRewardsPanel>(1, std::vector<AwardConfig>{}); }},
    };
    for (const auto& c : cases) {
        analytics.clear();
        auto screen = c.make();
        const std::string line = std::string("PageView:") + c.page;
        ASSERT_EQ(analytics.log, std::vector<std::string>{line}) << c.page << ": sent once, on creation";
        const nlohmann::json& page = *analytics.last(line);
        EXPECT_EQ(page.contains("GamePlayId"), c.withGamePlay) << c.page;
        if (c.withGamePlay) {
            EXPECT_EQ(page["GamePlayId"], "play-3") << c.page;
        }
    }
}

TEST_F(ResultAnalytics, TheFailedScreenGivesTheLevelSummaryItsFailureReason) {
    const struct {
        const char* failType;
        const char* reason;
    } cases[] = {{"time_is_over", "Out of Time"},
                 {"killed_by_falling", "Killed"},
                 {"killed_by_monster", "Killed"},
                 {"struck_by_lightning", "Not Applicable"}};
    ILevelCompleteSummary& summary = analytics.summaries().levelCompleteSummury();
    for (const auto& c : cases) {
        summary.failureReason = "Not Applicable";
        LevelFailPanelData data;
        data.failType = c.failType;
        data.monsterType = "0";
        auto panel = push(std::make_shared<LevelFailPanel>(data));
        play(100);
        EXPECT_EQ(summary.failureReason, c.reason) << c.failType;
        panels.removePopUp(panel.get(), true);
    }
}

}  // namespace
}  // namespace quorvale

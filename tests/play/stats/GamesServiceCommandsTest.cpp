// The commands run after a sign-in a screen asked for: the level's leaderboard, and the achievements the
// player's progress has earned so far followed by the achievements view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/CommonManager.hpp"
#include "play/stats/CommandShowAchievements.hpp"
#include "play/stats/CommandShowLeaderboard.hpp"
#include "play/stats/StatsTestSupport.hpp"
#include "progress/ProgressTestSupport.hpp"

namespace quorvale {
namespace {

using testing::GamesSocialManager;
using testing::OpenedLevelsFloors;
using testing::ProgressFixture;

// Runs the two games-service commands against a service that logs its calls, then compares the
// log. The fixture registers that service and a settable count of open levels with the shared
// CommonManager; a test changes progress there or in the inventory, executes a command and reads
// the calls back. What is registered when execute() runs decides the outcome.
const char* const kPowers = "<ragemechanics><rage key='rage-backpack'/><rage key='rage-move-faster'/></ragemechanics>";

class GamesServiceCommandsTest : public ::testing::Test, protected ProgressFixture {
protected:
    GamesServiceCommandsTest() {
        CommonManager::instance().setSocialManager(&social);
        CommonManager::instance().setFloorsManager(&floors);
        loadStore("<store/>");
        loadRage(kPowers);
        inventory.addQuantity("rage-backpack", 1);
    }
    // The registry was given the address of a member, which must not stay there once the fixture
    // is gone.
    ~GamesServiceCommandsTest() override { CommonManager::instance().setFloorsManager(nullptr); }

    GamesSocialManager social;
    OpenedLevelsFloors floors;
};

TEST_F(GamesServiceCommandsTest, AchievementsFromProgress) {
    struct Case {
        int opened;
        int lastLevelStars;  // -1: the last level has no star record
        bool allPowers;
        std::vector<int> achievements;
    };
    const Case cases[] = {
        {1, -1, false, {}},        {2, -1, false, {1}},          {11, -1, false, {1, 2}},   {31, -1, false, {1, 2, 3}},
        {60, 0, false, {1, 2, 3}}, {60, 1, false, {1, 2, 3, 4}}, {59, 1, false, {1, 2, 3}}, {0, -1, true, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.opened << " open, " << c.lastLevelStars << " on the last level");
        floors.opened = c.opened;
        // The inventory lasts through the loop, so stars from the case before are taken away
        // first.
        inventory.removeQuantity("star-060", 3);
        if (c.lastLevelStars >= 0) inventory.addQuantity("star-060", c.lastLevelStars);
        // This power is not taken back, so the case that grants it has to come last.
        if (c.allPowers) inventory.addQuantity("rage-move-faster", 1);
        social.games.calls.clear();
        CommandShowAchievements().execute();
        ASSERT_FALSE(social.games.calls.empty());
        EXPECT_EQ(social.games.calls.back(), "show achievements") << "the view comes after the submissions";
        EXPECT_EQ(social.games.achievements(), c.achievements);
    }
}

TEST_F(GamesServiceCommandsTest, NoPowersNoPowerAchievement) {
    // With no powers defined, owning all of them would hold trivially (0 of 0), and that must not
    // earn achievement 5.
    loadRage("<ragemechanics/>");
    social.games.calls.clear();
    CommandShowAchievements().execute();
    EXPECT_EQ(social.games.calls, (std::vector<std::string>{"show achievements"}));
}

TEST_F(GamesServiceCommandsTest, LeaderboardOfTheLevelNumber) {
    CommandShowLeaderboard command(7);
    // The recording login only keeps the command, so the test runs it by hand as a finished
    // sign-in would.
    social.games.login(std::make_shared<CommandShowLeaderboard>(command));
    social.games.pending->execute();
    EXPECT_EQ(social.games.calls, (std::vector<std::string>{"login", "show leaderboard 7"}));

    CommonManager::instance().setSocialManager(nullptr);
    command.execute();  // no games service: nothing happens
    CommandShowAchievements().execute();
    EXPECT_EQ(social.games.calls.size(), 2u);
}

}  // namespace
}  // namespace quorvale

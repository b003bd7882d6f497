// The games service's leaderboards and achievements over the fake service: sign-in on demand with its
// deferred command, submissions while signed in and out, and the names that map to levels.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/CommonManager.hpp"
#include "online/games/FakeGamesServiceExtension.hpp"
#include "online/games/LeaderboardGoogle.hpp"
#include "online/games/NullGamesServiceExtension.hpp"
#include "platform/Runtime.hpp"
#include "support/MemoryLocalStorage.hpp"

namespace quorvale {
namespace {

using Score = FakeGamesServiceExtension::Score;

// Counts its runs, so a test can tell a command that ran once from one that was dropped or ran
// twice.
struct CountingCommand : ICommand {
    int runs = 0;
    void execute() override { ++runs; }
};

// The local store belongs to the fixture and outlives each service and leaderboard, which is what
// lets start() imitate a restart of the game.
struct LeaderboardGoogleTest : ::testing::Test {
    platform::Runtime runtime{std::make_shared<platform::ManualClock>()};
    testing::MemoryLocalStorage storage;
    std::unique_ptr<FakeGamesServiceExtension> service;
    std::unique_ptr<LeaderboardGoogle> board;

    void SetUp() override {
        CommonManager::instance().setLocalStorage(&storage);
        start(false);
    }
    void TearDown() override {
        // The leaderboard goes first because it was built on a reference to the service. The
        // shared manager then lets go of the store before the fixture destroys it.
        board.reset();
        service.reset();
        CommonManager::instance().setLocalStorage(nullptr);
    }
    // A new run: a new service (signed in or not) and a new leaderboard over the same local store.
    void start(bool signedIn) {
        // The old leaderboard must be gone before the next line replaces the service it refers to.
        board.reset();
        service = std::make_unique<FakeGamesServiceExtension>(signedIn, runtime);
        board = std::make_unique<LeaderboardGoogle>(*service);
        board->initialize("");
        // The fake answers through the runtime, so a step of the clock is needed before a sign-in
        // or list result can arrive.
        runtime.advance(1);
    }
};

TEST_F(LeaderboardGoogleTest, LevelNumbersComeFromTheSecondWordWhateverTheSpacing) {
    // The second word must be a number as a whole: "01" gives 1, while "1b" and "one" give no
    // number. Tabs and repeated or leading spaces only separate words.
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {{"Level 1", 1},
                                                                           {"Level  1", 1},
                                                                           {"Level 01", 1},
                                                                           {"  Level\t12 ", 12},
                                                                           {"Level", std::nullopt},
                                                                           {"Level one", std::nullopt},
                                                                           {"Level 1b", std::nullopt},
                                                                           {"", std::nullopt}};
    for (const auto& [name, number] : cases) EXPECT_EQ(LeaderboardGoogle::levelNumberOf(name), number) << name;

    // Two names lead to level 7 and the later one takes the place of the earlier. "Bonus" has no
    // number and is left out of the map.
    service->leaderboards = {{"Level  7", "seven"}, {"Level 07", "seven-again"}, {"Bonus", "none"}};
    board->login();
    runtime.advance(1);
    EXPECT_EQ(board->leaderboardIds(), (std::map<std::string, std::string>{{"7", "seven-again"}}));
}

TEST_F(LeaderboardGoogleTest, SignedInSubmissionsReachTheLevelsLeaderboardAndTheNumberedAchievement) {
    start(true);  // the service still knows the player: the list is asked for at once
    ASSERT_TRUE(board->isSignedIn());
    board->submitScoreByLevelNum(3, 1200);
    board->submitScoreByLevelNum(61, 50);  // no such leaderboard
    board->submitAchievementByNum(2);
    board->submitAchievementByNum(6);  // no such achievement
    board->showLeaderboardByLevelNum(3);
    board->showAchievements();
    EXPECT_EQ(service->scores, (std::vector<Score>{{"fake-leaderboard-3", 1200}}));
    EXPECT_EQ(service->achievements, (std::vector<std::string>{"quorvale_achievement_2"}));
    EXPECT_EQ(service->views, (std::vector<std::string>{"leaderboard fake-leaderboard-3", "achievements"}));
    // The score for level 61 is not kept either: once the list is known, a level without a
    // leaderboard is dropped and does not wait.
    EXPECT_TRUE(board->keptScores().empty());
}

TEST_F(LeaderboardGoogleTest, SignedOutScoresAreKeptAcrossRunsAndSubmittedAtTheNextSignIn) {
    // Of 100, 250 and 200 for the same level only 250 is kept, so a lower later score does not
    // overwrite a better one.
    board->submitScoreByLevelNum(3, 100);
    board->submitScoreByLevelNum(3, 250);
    board->submitScoreByLevelNum(3, 200);  // the best stays
    board->submitScoreByLevelNum(9, 70);
    board->submitAchievementByNum(1);
    // Asking for a view while signed out opens nothing, as the empty list of views shows.
    board->showAchievements();
    runtime.advance(1);
    EXPECT_TRUE(service->scores.empty());
    EXPECT_TRUE(service->views.empty());
    EXPECT_EQ(board->keptScores(), (std::map<int, int>{{3, 250}, {9, 70}}));

    start(false);  // the next run finds them in the local store
    EXPECT_EQ(board->keptScores(), (std::map<int, int>{{3, 250}, {9, 70}}));
    // Signing in also fetches the list, and its arrival sends what was kept, without a further
    // call from the game.
    board->login();
    runtime.advance(1);
    EXPECT_EQ(service->scores, (std::vector<Score>{{"fake-leaderboard-3", 250}, {"fake-leaderboard-9", 70}}));
    EXPECT_EQ(service->achievements, (std::vector<std::string>{"quorvale_achievement_1"}));
    EXPECT_TRUE(board->keptScores().empty());
    EXPECT_TRUE(board->keptAchievements().empty());

    start(false);  // sent once: nothing is kept any more
    EXPECT_TRUE(board->keptScores().empty());
}

TEST_F(LeaderboardGoogleTest, AScoreMadeBeforeTheListArrivesWaitsForIt) {
    // The sign-in succeeds but the list does not load, so there is no leaderboard id yet under
    // which level 4 could be submitted.
    service->listLoads = false;
    board->login();
    runtime.advance(1);
    ASSERT_TRUE(board->isSignedIn());
    board->submitScoreByLevelNum(4, 900);
    runtime.advance(1);
    EXPECT_TRUE(service->scores.empty());
    service->listLoads = true;
    board->submitScoreByLevelNum(5, 300);  // asks for the list again
    runtime.advance(1);
    // Both scores go out on the one successful list, the waiting one included.
    EXPECT_EQ(service->scores, (std::vector<Score>{{"fake-leaderboard-4", 900}, {"fake-leaderboard-5", 300}}));
}

TEST_F(LeaderboardGoogleTest, TheCommandRunsOnceAfterTheSignInAndTheList) {
    auto first = std::make_shared<CountingCommand>();
    auto second = std::make_shared<CountingCommand>();

    // A failed sign-in, then a failed list: the second command waits through both.
    service->signInSucceeds = false;
    board->login(first);
    // There is room for one pending command: the second takes the place of the first, which never
    // runs.
    board->login(second);
    runtime.advance(1);
    EXPECT_TRUE(board->hasPendingCommand());
    service->signInSucceeds = true;
    service->listLoads = false;
    // The same command is handed in again, yet it must run only once in the end.
    board->login(second);
    runtime.advance(1);
    EXPECT_TRUE(board->isSignedIn());
    // Being signed in is not enough; the command also needs the list, which failed here.
    EXPECT_EQ(second->runs, 0);

    // Signed in: login drops its command; the list's arrival runs the one pending.
    auto dropped = std::make_shared<CountingCommand>();
    board->login(dropped);
    service->listLoads = true;
    // The submission is used to make the leaderboard ask for the list again, now that loading
    // works.
    board->submitScoreByLevelNum(1, 10);
    runtime.advance(1);
    EXPECT_EQ(first->runs, 0);
    EXPECT_EQ(second->runs, 1);
    EXPECT_EQ(dropped->runs, 0);
    EXPECT_FALSE(board->hasPendingCommand());
}

// With the null service nothing can ever be sent, so scores, achievements and the command are
// discarded at once and the local store is not written to.
TEST(LeaderboardGoogleWithoutService, DoesNothingAndKeepsNothing) {
    platform::Runtime runtime{std::make_shared<platform::ManualClock>()};
    testing::MemoryLocalStorage storage;
    CommonManager::instance().setLocalStorage(&storage);
    NullGamesServiceExtension none;
    LeaderboardGoogle board(none);
    board.initialize("");
    auto command = std::make_shared<CountingCommand>();
    board.login(command);
    board.submitScoreByLevelNum(1, 10);
    board.submitAchievementByNum(1);
    runtime.advance(1);
    EXPECT_FALSE(board.isSignedIn());
    EXPECT_FALSE(board.hasPendingCommand());
    EXPECT_TRUE(board.keptScores().empty());
    EXPECT_TRUE(storage.values.empty());
    // The store is a local of this test and there is no fixture to clean up, so the shared
    // manager's pointer has to be reset by hand.
    CommonManager::instance().setLocalStorage(nullptr);
}

}  // namespace
}  // namespace quorvale

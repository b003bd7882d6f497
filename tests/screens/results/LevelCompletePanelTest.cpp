#include <gtest/gtest.h>

#include <functional>

#include "ResultsTestSupport.hpp"
#include "platform/display/TextField.hpp"
#include "screens/results/CurrencyReward.hpp"
#include "screens/results/LevelCompletePanel.hpp"
#include "screens/results/StarsBar.hpp"
#include "toolkit/flump/FlumpTestSupport.hpp"
#include "toolkit/flump/Movie.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {
namespace {

struct LevelComplete : testing::ResultsFixture, ::testing::Test {
    std::shared_ptr<LevelCompletePanel> openPanel(const testing::Finished& f = {}) {
        return push(std::make_shared<LevelCompletePanel>(finished(f)));
    }
    long shownScore(const LevelCompletePanel& panel) {
        std::string digits;
        for (char c : panel.scoreText()->text()) {
            if (c != ',') digits += c;
        }
        return std::stol(digits);
    }
    void leave(LevelCompletePanel& panel, const std::string& how) {
        if (how == "next") tapOn(*panel.closeButton());
        if (how == "replay") tapOn(*panel.replayButton());
        if (how == "back key") {
            EXPECT_TRUE(backKey());
        }
        if (how == "overlay") tap(2, 2);
    }
};

TEST_F(LevelComplete, TheScoreCountsUpTheStarsLandOneByOneAndTheButtonsComeInLast) {
    auto panel = openPanel();
    const double H = CommonConstants::STAGE_HEIGHT;
    play(380);
    EXPECT_FALSE(panel->scoreText()->visible()) << "hidden while the panel rises";
    EXPECT_TRUE(screenSounds.played.size() == 1 && screenSounds.played[0] == "messageWindowOpen");
    play(100);  // 0.48 s: counting
    EXPECT_TRUE(panel->scoreText()->visible());
    EXPECT_GT(shownScore(*panel), 0);
    EXPECT_LT(shownScore(*panel), 1234);
    EXPECT_EQ(panel->currencyReward()->caption()->text(), "150");
    play(1000);  // 1.48 s
    EXPECT_EQ(panel->scoreText()->text(), "1,234");
    const auto& stars = panel->starsBar()->stars();
    EXPECT_TRUE(stars[0]->landed());
    EXPECT_FALSE(stars[1]->landed()) << "the second lands 1.2 s after the count begins";
    play(400);  // 1.88 s
    EXPECT_TRUE(stars[1]->landed());
    EXPECT_FALSE(stars[2]->willLand()) << "1234 does not reach 5000";
    EXPECT_FALSE(panel->replayButton()->visible());
    EXPECT_FALSE(panel->closeButton()->visible());
    play(600);  // 2.48 s
    for (const auto& button : {panel->closeButton(), panel->replayButton(), panel->achievementsButton()}) {
        EXPECT_TRUE(button->visible());
        EXPECT_DOUBLE_EQ(button->y(), H - button->height() - 5);
    }
    EXPECT_LT(panel->achievementsButton()->x(), panel->replayButton()->x());
    EXPECT_TRUE(closes.empty());
}

TEST_F(LevelComplete, NextReplayBackKeyAndOverlayEachCloseOnceWithTheLevel) {
    const struct {
        const char* how;
        bool replay;
    } cases[] = {{"next", false}, {"replay", true}, {"back key", false}, {"overlay", false}};
    for (const auto& c : cases) {
        closes.clear();
        auto panel = openPanel();
        play(2500);
        leave(*panel, c.how);
        play(600);
        EXPECT_TRUE(closes.empty()) << c.how << ": the close takes 0.7 s";
        play(200);
        auto closed = onlyClose<ResultPanelCloseData>();
        EXPECT_EQ(closed.panelFrom, PanelNames::LEVEL_COMPLETE) << c.how;
        EXPECT_EQ(closed.isReplayLevel, c.replay) << c.how;
        EXPECT_EQ(closed.levelId, "007") << c.how;
        EXPECT_FALSE(panels.isPopUp(panel.get())) << c.how;
    }
}

TEST_F(LevelComplete, OnlyTheFirstCloseCountsAndAnEarlyCloseKeepsTheButtonsAway) {
    using Step = std::function<void(LevelCompletePanel&)>;
    auto at = [](int ms, Step step) { return std::make_pair(ms, step); };
    auto tapNext = [this](LevelCompletePanel& p) { tapOn(*p.closeButton()); };
    auto tapReplay = [this](LevelCompletePanel& p) { tapOn(*p.replayButton()); };
    auto back = [this](LevelCompletePanel&) { EXPECT_TRUE(backKey()); };
    // Checked 500 ms after the last step.
    Step closingNow = [](LevelCompletePanel& p) { EXPECT_EQ(p.state(), KivPanel::State::Closing); };
    Step noButtons = [](LevelCompletePanel& p) {
        EXPECT_FALSE(p.replayButton()->visible());
        EXPECT_FALSE(p.closeButton()->visible());
    };
    const struct {
        const char* what;
        std::vector<std::pair<int, Step>> steps;
        Step check;
        bool replay;
    } cases[] = {
        {"two taps on replay", {at(2500, tapReplay), at(2520, tapReplay)}, nullptr, true},
        {"next, then replay while closing", {at(2500, tapNext), at(2600, tapReplay)}, nullptr, false},
        {"the back key while the panel rises: held, then run", {at(200, back)}, closingNow, false},
        {"the back key before the buttons came in", {at(1800, back)}, noButtons, false},
    };
    for (const auto& c : cases) {
        closes.clear();
        auto panel = openPanel();
        int now = 0;
        for (const auto& [when, step] : c.steps) {
            play(when - now);
            now = when;
            step(*panel);
            EXPECT_TRUE(closes.empty()) << c.what;
        }
        play(500);
        if (c.check) c.check(*panel);
        play(1800);
        auto closed = onlyClose<ResultPanelCloseData>();
        EXPECT_EQ(closed.isReplayLevel, c.replay) << c.what;
    }
}

TEST_F(LevelComplete, TheStatisticsShowTheTimeAndOnlyWhatTheLevelHas) {
    const struct {
        int monsters, killed, scrolls, collected, timeLeft;
        std::vector<std::string> captions;
    } cases[] = {
        {0, 0, 0, 0, 75, {"01:15"}},
        {4, 3, 0, 0, 0, {"00:00", "3/4"}},
        {0, 0, 2, 2, 600, {"10:00", "2/2"}},
        {5, 0, 3, 1, 9, {"00:09", "0/5", "1/3"}},
    };
    for (const auto& c : cases) {
        testing::Finished f;
        f.monsters = c.monsters;
        f.killed = c.killed;
        f.scrolls = c.scrolls;
        f.collected = c.collected;
        f.timeLeft = c.timeLeft;
        std::vector<std::string> captions;
        for (const auto& item : LevelCompletePanel::statisticItems(finished(f))) captions.push_back(item.text);
        EXPECT_EQ(captions, c.captions);
    }
}

TEST_F(LevelComplete, TheCountEndsOnTheFormattedTotalAndTheCoinsOnWhatTheStarsGave) {
    const struct {
        int score;
        const char* stars;
        const char* text;
        const char* coins;
    } cases[] = {
        {0, "<star score='10'/><star score='20'/><star score='30'/>", "0", "0"},
        {1234567, "<star score='10' originalRewards='currency-soft,1500'/><star score='20'/><star score='30'/>",
         "1,234,567", "1,500"},
    };
    for (const auto& c : cases) {
        testing::Finished f;
        f.score = c.score;
        f.stars = c.stars;
        auto panel = openPanel(f);
        play(2000);
        EXPECT_EQ(panel->scoreText()->text(), c.text);
        EXPECT_EQ(panel->currencyReward()->caption()->text(), c.coins);
    }
}

TEST_F(LevelComplete, TheCupComesWithItsLibraryOnlyForTheSecondRageLevel) {
    assets.knownFolders.insert(LevelCompletePanel::cupFolder());
    const std::string rage = " originalRewards='rage-level,1' replayRewards='rage-level,1'";
    for (int rages : {1, 2, 3}) {
        flump.requests.clear();
        assets.queuedEver.clear();
        // Room for all three again.
        inventory.removeQuantity(CatalogItemKey::RAGE_LEVEL, inventory.getQuantity(CatalogItemKey::RAGE_LEVEL));
        testing::Finished f;
        f.score = 100 * rages;
        f.stars = "<star score='100'" + rage + "/><star score='200'" + rage + "/><star score='300'" + rage + "/>";
        auto data = finished(f);
        ASSERT_EQ(data.numRages(), rages);
        auto panel = push(std::make_shared<LevelCompletePanel>(data));
        play(100);
        const bool cup = rages == 2;
        EXPECT_EQ(panel->state() == KivPanel::State::Loading, cup) << rages;
        EXPECT_EQ(assets.queuedEver.size(), cup ? 1u : 0u) << rages;
        assets.finishLoading();
        play(600);
        ASSERT_EQ(flump.requests.size(), cup ? 1u : 0u) << rages;
        if (!cup) continue;
        EXPECT_EQ(flump.requests[0].library, "level_complete_animations");
        EXPECT_EQ(flump.requests[0].movie, "Cup");
        using namespace flumptest;
        auto library =
            makeLibrary({{"cup", 0xFFFFD23C}}, {movie("Cup", {layer("cup", {key(0, 12, {{"ref", "cup"}})})})});
        auto answer = flump.requests[0].callBack;
        answer(library->createMovie("Cup"));
        ASSERT_NE(panel->cup(), nullptr);
        EXPECT_TRUE(runtime.juggler().contains(panel->cup().get()));
    }
}

// A platform without the games service gets no leaderboard button (its tap could only do nothing);
// the replay button then takes the left corner.
TEST_F(LevelComplete, WithoutAGamesServiceThereIsNoLeaderboardButton) {
    const struct {
        const char* name;
        bool socialManager;
        bool available;
        bool button;
    } cases[] = {
        {"games service", true, true, true},
        {"no games service on the platform", true, false, false},
        {"no social manager yet", false, true, false},
    };
    double leftCorner = -1;  // where the first button stands
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        social.board.available = c.available;
        CommonManager::instance().setSocialManager(c.socialManager ? &social : nullptr);
        auto panel = openPanel();
        play(2500);
        EXPECT_EQ(panel->achievementsButton() != nullptr, c.button);
        ASSERT_NE(panel->replayButton(), nullptr);
        EXPECT_TRUE(panel->replayButton()->visible());
        if (c.button) {
            leftCorner = panel->achievementsButton()->x();
        } else {
            EXPECT_DOUBLE_EQ(panel->replayButton()->x(), leftCorner);
        }
        tapOn(*panel->closeButton());
        play(1000);
        closes.clear();
    }
    social.board.available = true;
    CommonManager::instance().setSocialManager(&social);
}

TEST_F(LevelComplete, TheLeaderboardButtonSignsInFirstAndKeepsTheScreenOpen) {
    for (bool signedIn : {false, true}) {
        social.board.calls.clear();
        social.board.signedIn = signedIn;
        auto panel = openPanel();
        play(2500);
        tapOn(*panel->achievementsButton());
        EXPECT_EQ(social.board.calls, std::vector<std::string>{signedIn ? "leaderboard 8" : "login"});
        if (!signedIn) {
            ASSERT_NE(social.board.pending, nullptr);
            social.board.signedIn = true;
            social.board.pending->execute();
            EXPECT_EQ(social.board.calls.back(), "leaderboard 8");
        }
        EXPECT_TRUE(closes.empty());
        tapOn(*panel->closeButton());
        play(1000);
        closes.clear();
    }
}

}  // namespace
}  // namespace quorvale

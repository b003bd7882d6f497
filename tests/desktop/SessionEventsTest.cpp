// One whole session of the desktop game, played with the mouse, and what it reports: the telemetry
// events the game hands to its client, in the order a player's actions raise them.
#include "PlayThrough.hpp"

#include "analytics/AnalyticsManager.hpp"
#include "analytics/RecordingTelemetryClient.hpp"
#include "progress/inventory/UserInventory.hpp"
#include "screens/rage/RageBuyButton.hpp"
#include "screens/rage/RageList.hpp"
#include "screens/rage/RageListRenderer.hpp"
#include "screens/results/LevelFailPanel.hpp"
#include "screens/results/SaveVevadBuyButton.hpp"

namespace quorvale {
namespace {

using testing::PlayThrough;
namespace fs = std::filesystem;

// One expected event: its name and the payload entries it must carry ("PageName", "StepName"...).
struct Expected {
    std::string name;
    nlohmann::json has = nlohmann::json::object();
};

using Sent = testing::RecordingTelemetryClient::Sent;

class SessionEvents : public PlayThrough {
protected:
    // What every run of the game in the test reported, kept after the game has gone.
    std::vector<Sent> sent;
    bool analyticsMade = false;

    void SetUp() override {
        adjustSetup = [this](MainSetup& setup) {
            setup.createAnalytics = [this] {
                analyticsMade = true;
                return std::make_unique<AnalyticsManager>(std::make_unique<testing::RecordingTelemetryClient>(sent));
            };
        };
    }
    const std::vector<Sent>& events() const { return sent; }
    // The position after `from` of the first event matching `e`, or -1.
    int find(const Expected& e, int from) const {
        const auto& all = events();
        for (int i = from; i < static_cast<int>(all.size()); ++i) {
            if (all[i].name != e.name) continue;
            bool match = true;
            for (const auto& [key, value] : e.has.items()) {
                if (!all[i].payload.contains(key) || all[i].payload[key] != value) match = false;
            }
            if (match) return i;
        }
        return -1;
    }
    // Checks that the expected events come in this order (other events may come between them) and
    // answers where each was found.
    std::vector<int> expectInOrder(const std::vector<Expected>& expected, int from = 0) const {
        std::vector<int> at;
        for (const Expected& e : expected) {
            const int i = find(e, from);
            EXPECT_GE(i, 0) << "missing after event " << from << ": " << e.name << " " << e.has.dump() << "\n"
                            << dump(from);
            if (i < 0) break;
            at.push_back(i);
            from = i + 1;
        }
        return at;
    }
    std::string dump(int from) const {
        std::string out;
        const auto& all = events();
        for (int i = std::max(0, from - 3); i < static_cast<int>(all.size()); ++i)
            out += std::to_string(i) + " " + all[i].name + " " + all[i].payload.dump() + "\n";
        return out;
    }
    int countOf(const std::string& name, const nlohmann::json& has = nlohmann::json::object()) const {
        int n = 0;
        for (int i = find({name, has}, 0); i >= 0; i = find({name, has}, i + 1)) ++n;
        return n;
    }
    std::shared_ptr<MainClip> root() {
        return std::dynamic_pointer_cast<MainClip>(CommonManager::instance().panelManager()->root());
    }
    void waitForPlay() {
        framesUntil(600, [&] { return root()->game() && root()->game()->state() == VevadGame::State::Playing; });
        ASSERT_NE(root()->game(), nullptr) << topName();
        ASSERT_EQ(root()->game()->state(), VevadGame::State::Playing) << topName();
    }
    // Waits until that screen is on top and open.
    void waitFor(const std::string& panel, int limit) {
        framesUntil(limit, [&] { return topName() == panel && topPanel()->state() == KivPanel::State::Open; });
        ASSERT_EQ(topName(), panel);
        ASSERT_EQ(topPanel()->state(), KivPanel::State::Open) << panel;
        frames(30);
    }
};

TEST_F(SessionEvents, AFirstSessionReportsItsLevelsRevivePurchasesAndEndInOrder) {
    const fs::path content = QUORVALE_BAKED_CONTENT;
    auto run = testing::shippedRun(content, testing::shippedLevelUrl(content, "floor1", "001"));
    ASSERT_TRUE(run);
    boot(PlayOptions{"", *run, 0});
    ASSERT_TRUE(analyticsMade);
    passStory();
    ASSERT_EQ(topName(), "PanelNames.level_select");

    // Level 1, won with its recorded run.
    openLevel("001");
    pressPlay();
    waitForPlay();
    waitFor("PanelNames.level_complete", 1500);
    pressNext();
    ASSERT_EQ(topName(), "PanelNames.rage");

    // Level 2, lost on time, revived with coins, lost again and given up.
    CommonManager::instance().inventory()->addQuantity("currency-soft", 5000);
    pressPlay();
    waitForPlay();
    // The window loses the focus in the level and gets it back: the pause menu, then its resume button.
    runtime->handleSdlEvent(testing::windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frames(30);
    runtime->handleSdlEvent(testing::windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    waitFor("PanelNames.options", 300);
    click(*topPanel()->closeButton());
    waitForPlay();
    waitFor("PanelNames.level_fail", 5000);
    auto* failed = dynamic_cast<LevelFailPanel*>(topPanel());
    ASSERT_NE(failed, nullptr);
    ASSERT_NE(failed->reviveButton(), nullptr);
    click(*failed->reviveButton());
    waitForPlay();
    waitFor("PanelNames.level_fail", 5000);
    ASSERT_NE(topPanel()->closeButton(), nullptr);
    click(*topPanel()->closeButton());
    waitFor("PanelNames.rage", 600);

    // A rage power bought on the rage screen.
    auto rage = std::dynamic_pointer_cast<RagePanel>(CommonManager::instance().panelManager()->getTopPanel());
    ASSERT_NE(rage, nullptr);
    for (int i = 0; i < 600 && !rage->openingDone(); ++i) frames(1);
    std::shared_ptr<RageBuyButton> buy;
    for (int row = 0; row < 40 && !buy; ++row) {
        if (auto tile = rage->list()->tileAt(row); tile && tile->button() && tile->button()->visible())
            buy = tile->button();
    }
    ASSERT_NE(buy, nullptr) << "a power to buy on the rage screen";
    click(*buy);
    frames(120);
    // The window is closed.
    runtime->handleSdlEvent(testing::quit());
    frames(2);
    shutDown();

    const auto at = expectInOrder({
        {"BeginSession"},
        {"UserIdentity", {{"IdentityProvider", "Android"}}},
        {"FUE", {{"StepName", "LoadStart"}}},
        {"FUE", {{"StepName", "LoadComplete"}}},
        {"InstallRTB"},
        {"Pageview", {{"PageName", "LevelSelect"}}},
        {"FUE", {{"StepName", "LevelSelectScreenLoad"}}},
        {"LevelSelect", {{"Level", "Level1"}}},
        {"FUE", {{"StepName", "LevelSelect1"}}},
        {"Pageview", {{"PageName", "RagePanel"}}},
        {"Pageview", {{"PageName", "GameStart"}}},
        {"BeginGamePlay", {{"Level", "Level1"}, {"IsReplay", false}}},
        {"FUE", {{"StepName", "LevelStart1"}}},
        {"FUE", {{"StepName", "LevelComplete1"}}},
        {"Pageview", {{"PageName", "GameEndSuccess"}}},
        {"EndGamePlay", {{"Level", "Level1"}, {"EndState", "Succeeded"}}},
        {"Pageview", {{"PageName", "RagePanel"}}},
        {"Pageview", {{"PageName", "GameStart"}}},
        {"BeginGamePlay", {{"Level", "Level2"}, {"IsReplay", false}}},
        {"FUE", {{"StepName", "LevelStart2"}}},
        {"PauseGamePlay", {{"Level", "Level2"}}},
        {"Pageview", {{"PageName", "PauseScreen"}}},
        {"ResumeGamePlay", {{"Level", "Level2"}}},
        {"Pageview", {{"PageName", "GameContinue"}}},
        {"Pageview", {{"PageName", "GameEndFail"}}},
        {"EndGamePlay", {{"Level", "Level2"}, {"EndState", "Failed"}, {"StarsEarned", 0}, {"FailType", "Out Of Time"}}},
        {"PurchaseVirtual", {{"ItemKey", "save_vevad_pu"}, {"Location", "GameEnd"}}},
        {"BeginGamePlay", {{"Level", "Level2"}, {"IsReplay", true}}},
        {"Pageview", {{"PageName", "GameEndFail"}}},
        {"EndGamePlay", {{"Level", "Level2"}, {"EndState", "Failed"}, {"IsReplay", true}}},
        {"Pageview", {{"PageName", "RagePanel"}}},
        {"InventoryUpdate", {{"Location", "RagePanel"}, {"Type", "PurchaseVirtual"}}},
        {"PurchaseVirtual", {{"Location", "RagePanel"}}},
        {"EndSession"},
    });
    ASSERT_EQ(at.size(), 34u);

    // Each play has its own game-play id: the first level's, the second's, and the revived one's.
    const auto& all = events();
    const std::string first = all[at[11]].payload.value("GamePlayId", "");
    const std::string second = all[at[18]].payload.value("GamePlayId", "");
    const std::string revived = all[at[27]].payload.value("GamePlayId", "");
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_NE(second, revived);
    EXPECT_EQ(all[at[15]].payload.value("GamePlayId", ""), first) << "the win ends the first play";
    EXPECT_EQ(all[at[25]].payload.value("GamePlayId", ""), second);
    EXPECT_EQ(all[at[29]].payload.value("GamePlayId", ""), revived) << "the revived play ends with its own id";
    EXPECT_EQ(all[at[26]].payload.value("GamePlayId", ""), second) << "the revive is bought in the failed play";
    // The two purchases of the rage power share one transaction.
    EXPECT_EQ(all[at[31]].payload.value("TransactionId", "a"), all[at[32]].payload.value("TransactionId", "b"));
    // Every first-use step is sent once per installation.
    for (const char* step : {"LoadStart", "LoadComplete", "LevelStart1", "LevelComplete1", "LevelStart2"})
        EXPECT_EQ(countOf("FUE", {{"StepName", step}}), 1) << step;

    // A later run: a new session, no install, and the first level played again is a replay whose
    // first-use step was already sent.
    boot({});
    closeDailyReward();  // a returning player is offered it on the first level select
    ASSERT_EQ(topName(), "PanelNames.level_select");
    openLevel("001");
    pressPlay();
    waitForPlay();
    EXPECT_EQ(countOf("BeginSession"), 2);
    EXPECT_EQ(countOf("InstallRTB"), 1) << "the install is reported on the first run only";
    EXPECT_EQ(countOf("FUE", {{"StepName", "LoadStart"}}), 1);
    EXPECT_EQ(countOf("FUE", {{"StepName", "LevelStart1"}}), 1) << "a level played twice";
    EXPECT_EQ(countOf("BeginGamePlay", {{"Level", "Level1"}, {"IsReplay", true}}), 1);
}

}  // namespace
}  // namespace quorvale

// The result screens on the screens fixture: plain pictures of known sizes under the names the
// screens ask for, a movie service the test answers, a games service and a telemetry recorder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../ScreensTestSupport.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "platform/display/Texture.hpp"
#include "play/hud/HudTestSupport.hpp"
#include "play/records/LevelCompletePanelData.hpp"
#include "progress/ProgressTestSupport.hpp"
#include "screens/results/IStorySharing.hpp"

namespace quorvale::testing {

// Every custom telemetry event, with its payload, besides what the progress recorder keeps.
class TelemetryRecorder : public ReportingAnalytics {
public:
    struct Sent {
        std::string type;
        nlohmann::json payload;
        bool withGamePlay;
    };
    std::vector<Sent> sent;
    void trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool withGamePlay) override {
        sent.push_back({type, payload, withGamePlay});
    }
    void trackPurchaseVirtual(const PurchaseVirtualAnalyticsData& r, bool withGamePlay) override {
        sent.push_back({"PurchaseVirtual",
                        {{"ItemKey", r.itemKey},
                         {"ItemType", r.itemType},
                         {"TransactionId", r.transactionId},
                         {"PaymentItemQuantity", r.paymentItemQuantity}},
                        withGamePlay});
    }
    void trackPageView(const std::string& page, bool withGamePlay) override {
        sent.push_back({"Pageview", {{"PageName", page}}, withGamePlay});
    }
};

// A games service that records what it is asked.
class RecordingBoard : public ILeaderBoard {
public:
    bool available = true;
    bool signedIn = false;
    std::vector<std::string> calls;
    std::shared_ptr<ICommand> pending;
    bool isAvailable() const override { return available; }
    bool isSignedIn() const override { return signedIn; }
    void login(std::shared_ptr<ICommand> command) override {
        calls.push_back("login");
        pending = std::move(command);
    }
    void showAchievements() override { calls.push_back("achievements"); }
    void showLeaderboardByLevelNum(int n) override { calls.push_back("leaderboard " + std::to_string(n)); }
    void submitScoreByLevelNum(int, int) override {}
    void submitAchievementByNum(int) override {}
};

// A social manager with the games service and, when `canShare`, story sharing whose login the test
// answers.
class SharingSocial : public ISocialManager, public IStorySharing {
public:
    RecordingBoard board;
    bool logged = false;
    bool disabled = false;
    int logins = 0;
    std::vector<LevelStory> posts;
    ILeaderBoard* leaderBoard() override { return &board; }
    bool loggedIn() const override { return logged; }
    void logIn() override { ++logins; }
    bool facebookDisabled() const override { return disabled; }
    using ISocialManager::postGraghFacebook;  // the graph-object overload stays callable
    void postGraghFacebook(const LevelStory& story) override { posts.push_back(story); }
    void answerLogin(bool status) {
        logged = status;
        dispatchEventWith(SocialEvents::LOGGED_IN, false, SocialLoginData{status});
    }
};

// The games service alone: no sharing.
class BoardSocial : public ISocialManager {
public:
    RecordingBoard board;
    ILeaderBoard* leaderBoard() override { return &board; }
};

// What a finished level left for the result screen.
struct Finished {
    int score = 1234;
    // Three thresholds, the first two with their rewards.
    std::string stars =
        "<star score='100' originalRewards='currency-soft,150'/><star score='1000'/>"
        "<star score='5000'/>";
    int monsters = 0, killed = 0, scrolls = 0, collected = 0, timeLeft = 75;
};

struct ResultsFixture : ScreensFixture {
    hud_test::FakeFlump flump;
    TelemetryRecorder telemetry;
    BoardSocial social;
    RageManager rages;

    ResultsFixture() {
        auto& registry = CommonManager::instance();
        registry.setFlumpAnimation(&flump);
        registry.setAnalyticsManager(&telemetry);
        registry.setSocialManager(&social);
        // Three owned powers: room for three rage levels.
        pugi::xml_document powers;
        powers.load_string(
            "<ragemechanics><rage key='rage-a-1'/><rage key='rage-b-1'/><rage key='rage-c-1'/></ragemechanics>");
        for (const char* key : {"rage-a-1", "rage-b-1", "rage-c-1"}) inventory.addQuantity(key, 1);
        rages.deserialize(powers.document_element());
        registry.setRageManager(&rages);
        auto color = [&](const std::string& name, int w, int h, std::uint32_t argb) {
            assets.textures[name] = platform::Texture::fromColor(w, h, argb);
        };
        color("level-complete-bottom-back", 180, 14, 0xFF603010);
        color("level-complete-disabled-star", 20, 20, 0xFF505050);
        color("result_win_starMeter", 20, 20, 0xFFFFA000);
        color("level-complete-enabled-star", 20, 20, 0xFFFFE000);
        for (int i = 0; i < 3; ++i) color("ragefire_000" + std::to_string(i), 10, 10, 0xFFFF3000);
        for (const char* icon : {"result_win_scroll_icon_timer", "result_win_scroll_icon_enemy",
                                 "result_win_scroll_icon_scroll", "coin", "revive_icon", "shop_coin"}) {
            color(icon, 12, 12, 0xFFE0E0E0);
        }
        color("btn_repeat_normal", 30, 20, 0xFF2080C0);
        color("btn_leaderboard_googlePlus", 30, 20, 0xFF20C080);
        color("btn_revive_normal", 60, 30, 0xFFC02020);
        color("btn_revive_press", 60, 30, 0xFF801010);
        color("balance_Back_rageMeter", 90, 24, 0xFF402060);
        color("btn_add_normal", 20, 20, 0xFF30A030);
        for (const char* picture : {"fail_by_time", "fail_fall", "fail_monster_1", "fail"})
            color(picture, 50, 30, 0xFF808080);
    }
    ~ResultsFixture() {
        turn();
        auto& registry = CommonManager::instance();
        registry.setSocialManager(nullptr);
        registry.setRageManager(nullptr);
        registry.setAnalyticsManager(nullptr);
        registry.setFlumpAnimation(nullptr);
    }

    // Advances the clock in display-frame steps.
    void play(int ms) {
        for (int t = 0; t < ms; t += 20) runtime.advance(std::min(20, ms - t));
    }
    // Pushes the screen as the game flow does and records its close, without letting it open yet.
    template <class T>
    std::shared_ptr<T> push(std::shared_ptr<T> panel) {
        watch(*panel, {});
        panels.addPopUp(panel, true, false);
        return panel;
    }
    // The statistics of a level "007" (the eighth) finished that way, summarised.
    LevelCompletePanelData finished(const Finished& f) {
        auto level = levelWithSettings("007", 7,
                                       "<settings time='90'><scores><gem score='" + std::to_string(f.score) +
                                           "'/><scroll score='0'/><time score='0'/></scores><stars>" + f.stars +
                                           "</stars></settings>");
        auto collector = std::make_shared<LevelStatisticCollector>(level);
        collector->collectGem();
        collector->setTotalMonsters(f.monsters);
        for (int i = 0; i < f.killed; ++i) collector->killMonster("0");
        collector->setTotalScrolls(f.scrolls);
        for (int i = 0; i < f.collected; ++i) collector->collectScroll();
        collector->setTimeLeft(f.timeLeft);
        collector->summarize();
        return LevelCompletePanelData(collector);
    }
    int coins() const { return inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT); }
};

}  // namespace quorvale::testing

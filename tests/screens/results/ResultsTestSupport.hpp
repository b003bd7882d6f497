// The result screens on the screens fixture: plain pictures of known sizes under the names the
// screens ask for, a movie service the test answers, a games service and a telemetry recorder.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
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
    using ReportingAnalytics::trackCustomEvent;
    void trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool withGamePlay) override;
    void trackPurchaseVirtual(const PurchaseVirtualAnalyticsData& r, bool withGamePlay) override;
    void trackPageView(const std::string& page, bool withGamePlay) override;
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

    ResultsFixture();
    ~ResultsFixture();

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
    LevelCompletePanelData finished(const Finished& f);
    int coins() const { return inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT); }
};

}  // namespace quorvale::testing

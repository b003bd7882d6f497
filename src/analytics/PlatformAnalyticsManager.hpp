#pragma once

#include <functional>
#include <set>
#include <string>

#include "analytics/ITelemetryClient.hpp"
#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"

namespace quorvale {

// Turns game events into custom events of the telemetry client, adding the app title, the frame rate
// and, on request, the current game-play id. First-use steps and stage checks go once per installation,
// remembered in local storage once the client has taken them. Text values longer than the client's cap
// are cut to it, so an over-long value never costs the whole event.
class PlatformAnalyticsManager : public IPlatformAnalyticsManager {
public:
    static inline const std::string APP_TITLE = "Quorvale-Android";
    static inline const std::string IDENTITY_PROVIDER = "Android";
    static inline const std::string APP_TITLE_KEY = "AppTitle";
    static inline const std::string FUE_STORAGE_KEY = "trackedFueStep";
    static inline const std::string STAGES_STORAGE_KEY = "trackedStagesStep";

    // records: the level records for the try numbers (none: every try is the first).
    PlatformAnalyticsManager(ITelemetryClient& client, std::function<IAnalyticsCollector*()> records);

    void initialize();
    bool isInitialized() const { return initialized_; }
    const std::string& gamePlayId() const { return gamePlayId_; }

    using IPlatformAnalyticsManager::trackCustomEvent;
    using IPlatformAnalyticsManager::trackPauseGamePlay;
    using IPlatformAnalyticsManager::trackResumeGamePlay;
    bool takesEvents() const override { return ready() && client_.takesEvents(); }
    void trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool addGamePlayId) override;
    void trackFueEvent(const FUEAnalyticsData& data, bool addGamePlayId = false) override;
    void trackInventoryUpdate(const InventoryUpdateAnalyticsData& data, bool addGamePlayId = false) override;
    void trackPurchaseVirtual(const PurchaseVirtualAnalyticsData& data, bool addGamePlayId = false) override;
    void trackPurchase(const PurchaseAnalyticsData& data, bool addGamePlayId = false) override;
    void trackEnsSession() override;
    void trackStageCheckEvent(const std::string& stageId, int currentStars, int needStars) override;
    void trackBeginGamePlay(const std::string& level, bool isReplay, const std::string& gameMode = {},
                            const std::string& gameSubMode = {}) override;
    void trackResumeGamePlay(const std::string& level, const std::string& gameMode, const std::string& gameSubMode,
                             const nlohmann::json& payload, bool addGamePlay) override;
    void trackEndGamePlay(const EndGamePlayAnalyticsData& data) override;
    void trackPauseGamePlay(const std::string& level, double score, const nlohmann::json& payload,
                            bool addGamePlay) override;
    void trackUserIdentity(const std::string& identity, const std::string& identityProvider) override;
    void setGamePlayId(const std::string& id) override { gamePlayId_ = id; }
    void deactivated() override { active_ = false; }
    void activate() override { active_ = true; }
    void trackPageView(const std::string& pageName, bool addGamePlayId = false) override;
    void trackInventoryRageLost() override;

    // "Level" followed by the 1-based global position of the level being played.
    static std::string levelText();

private:
    bool ready() const { return initialized_ && active_; }
    nlohmann::json common(nlohmann::json payload) const;
    bool send(const std::string& name, nlohmann::json payload, bool addGamePlayId);
    void cutToCaps(nlohmann::json& payload) const;
    // Whether the entry is remembered under key (read from the store the first time).
    bool wasSent(const std::string& key, std::set<std::string>& sent, bool& loaded, const std::string& entry) const;
    // Sends once per installation: the entry is remembered under key once the client took the event.
    void sendOnce(const std::string& key, std::set<std::string>& sent, bool& loaded, const std::string& entry,
                  const std::string& name, nlohmann::json payload, bool addGamePlayId);
    int tryNumber() const;

    ITelemetryClient& client_;
    std::function<IAnalyticsCollector*()> records_;
    bool initialized_ = false;
    bool active_ = true;
    std::string gamePlayId_;
    int pageViewStep_ = -1;
    bool replay_ = false;
    std::set<std::string> fueSent_, stagesSent_;
    bool fueLoaded_ = false, stagesLoaded_ = false;
};

}  // namespace quorvale

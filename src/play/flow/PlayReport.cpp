/*
 * Turns moments of a play into calls on the analytics objects reached through CommonManager. Each
 * report looks the manager up afresh and is skipped where it, or the collector behind it, is null,
 * so callers need no checks of their own. There are two routes: the platform telemetry takes page
 * views and game-play events, while the collector holds the summaries and the level records from
 * which the try number is read. The end of a play is built first and sent by a separate call, so
 * that a caller can fill in score and stars in between.
 */
#include "play/flow/PlayReport.hpp"

#include <nlohmann/json.hpp>

#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/core/CommonManager.hpp"
#include "play/game/VevadGame.hpp"
#include "progress/billing/BasePurchaseAPI.hpp"

namespace quorvale::PlayReport {

namespace {

IAnalyticsManager* analytics() { return CommonManager::instance().analyticsManager(); }

IAnalyticsCollector* collector() {
    IAnalyticsManager* facade = analytics();
    return facade != nullptr ? facade->collector() : nullptr;
}

}  // namespace

IPlatformAnalyticsManager* telemetry() {
    IAnalyticsManager* facade = analytics();
    return facade != nullptr ? &facade->platform() : nullptr;
}

ILevelCompleteSummary* levelSummary() {
    IAnalyticsCollector* records = collector();
    return records != nullptr ? &records->levelCompleteSummury() : nullptr;
}

IInGameStorePanelSummary* storeSummary() {
    IAnalyticsCollector* records = collector();
    return records != nullptr ? &records->inGameStorePanelSummary() : nullptr;
}

std::string levelText(int globalIndex) { return "Level" + std::to_string(globalIndex + 1); }

void pageView(const std::string& name, bool withGamePlay) {
    if (IPlatformAnalyticsManager* t = telemetry()) t->trackPageView(name, withGamePlay);
}

void pause(int globalIndex, bool withGamePlay) {
    if (IPlatformAnalyticsManager* t = telemetry())
        t->trackPauseGamePlay(levelText(globalIndex), 0, nullptr, withGamePlay);
}

void resume(int globalIndex, bool withGamePlay) {
    if (IPlatformAnalyticsManager* t = telemetry()) {
        t->trackResumeGamePlay(levelText(globalIndex), IAnalyticsManager::GAME_MODE, {}, nullptr, withGamePlay);
    }
}

void beginReplay(int globalIndex) {
    IAnalyticsManager* facade = analytics();
    if (facade == nullptr) return;
    // The fresh id is set first, so that it is already in place when the begin is tracked.
    facade->setGamePlayId(BasePurchaseAPI::freshTransactionId());
    facade->platform().trackBeginGamePlay(levelText(globalIndex), true, IAnalyticsManager::GAME_MODE);
}

int tryNumber(int globalIndex) {
    const IFloorsManager* floors = CommonManager::instance().floorsManager();
    IAnalyticsCollector* records = collector();
    if (floors == nullptr || records == nullptr) return 1;
    const auto floorId = floors->getFloorIdByGlobalIndex(globalIndex);
    if (!floorId) return 1;
    const auto record = records->getLevelAnalytics(*floorId, floors->getLevelIdByGlobalIndex(globalIndex));
    // A record with 2 finished tries gives 3: the play being reported is not among them yet.
    return record ? record->tries + 1 : 1;
}

EndGamePlayAnalyticsData endOfPlay(const std::string& endState, const VevadGame* game, int globalIndex) {
    EndGamePlayAnalyticsData data;
    data.endState = endState;
    data.score = 0;
    data.starsEarned = 0;
    data.tryNumber = tryNumber(globalIndex);
    // Without a game the three times keep the record's own initial values. earnedTime is in
    // milliseconds and is cut to whole seconds, so 15500 gives 15.
    if (game != nullptr) {
        data.timeLeft = static_cast<int>(game->userData().time);
        data.timeEarned = static_cast<int>(game->userData().earnedTime / 1000);
        data.timeSpent = game->timeSpent();
    }
    return data;
}

void endGamePlay(const EndGamePlayAnalyticsData& data) {
    if (IPlatformAnalyticsManager* t = telemetry()) t->trackEndGamePlay(data);
}

void tagLevelSummary() {
    if (IAnalyticsManager* facade = analytics()) facade->tagEventFromSummary("Level - Summary");
}

}  // namespace quorvale::PlayReport

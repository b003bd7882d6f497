#pragma once

#include <string>

#include "app/api/IAnalyticsManager.hpp"

namespace quorvale {

class ILevelCompleteSummary;
class IInGameStorePanelSummary;
class VevadGame;

// What the game flow reports of a play through the registry's analytics: page views and game-play
// events to the telemetry builder, facts to the level result and in-level store summaries. Without
// analytics (or without its collector) every call does nothing.
namespace PlayReport {

IPlatformAnalyticsManager* telemetry();
ILevelCompleteSummary* levelSummary();
IInGameStorePanelSummary* storeSummary();

// "Level" followed by the 1-based position of the level at globalIndex.
std::string levelText(int globalIndex);

void pageView(const std::string& name, bool withGamePlay);
void pause(int globalIndex, bool withGamePlay);
void resume(int globalIndex, bool withGamePlay);
// A new play of the level goes on (a revive): a fresh game-play id, then its begin as a replay.
void beginReplay(int globalIndex);

// 1 + the finished tries of the level at globalIndex in the level records (1 without a record).
int tryNumber(int globalIndex);
// The end of a play of the level at globalIndex: its state, the level clock's times of game (none
// sends none), and the try number.
EndGamePlayAnalyticsData endOfPlay(const std::string& endState, const VevadGame* game, int globalIndex);
void endGamePlay(const EndGamePlayAnalyticsData& data);

// The level result summary to the tag sink (which also counts the try in the level's record).
void tagLevelSummary();

}  // namespace PlayReport

}  // namespace quorvale

#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace quorvale {

class IAnalyticsCollector;
class IAnalyticsObject;

// How the store screens reach the registry's analytics facade for the small things they report: tag
// events, screen tags, page views and free custom events. Nothing happens without a facade.
namespace StoreReport {

void tag(const std::string& name, nlohmann::json data);
void screen(const std::string& name);
void pageView(const std::string& name, bool addGamePlayId);
void custom(const std::string& type, nlohmann::json payload, bool addGamePlayId = false);
// The facade's screen summaries, or nullptr without a facade or a collector.
IAnalyticsCollector* collector();
// A context of the store screens' kind: location, type, item type and a fresh transaction id, with the
// game-play id on.
IAnalyticsObject context(const std::string& location, const std::string& type, const std::string& itemType);
// Plays an effect of the registry's sound manager, when there is one.
void sound(const std::string& name);
// "Level " and the 1-based number of the level in play (the floors registry's current level).
std::string levelInPlay();

}  // namespace StoreReport

}  // namespace quorvale

#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quorvale {

class IAnalyticsObject;

// How the store screens report to the registry's analytics facade. The facade has tag events and custom
// telemetry events; page views, screen tags and purchase records go out as custom events of their own
// type ("PageView", "TagScreen", "Purchase") until it has operations for them. Nothing happens without
// a facade.
namespace StoreReport {

void tag(const std::string& name, nlohmann::json data);
void screen(const std::string& name);
void pageView(const std::string& name, bool addGamePlayId);
void custom(const std::string& type, nlohmann::json payload, bool addGamePlayId = false);
// A context of the store screens' kind: location, type, item type and a fresh transaction id, with the
// game-play id on.
IAnalyticsObject context(const std::string& location, const std::string& type, const std::string& itemType);
// Plays an effect of the registry's sound manager, when there is one.
void sound(const std::string& name);
// "Level " and the 1-based number of the level in play (the floors registry's current level).
std::string levelInPlay();

}  // namespace StoreReport

}  // namespace quorvale

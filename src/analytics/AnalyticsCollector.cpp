/*
 * Counts tries and play time per level in a map in memory, and moves that map to and from local
 * storage as one JSON array. Writing a value changes only the map, so save must run before the
 * process ends for it to be kept. Loading is meant to come first, since a stored record replaces
 * the one already in the map.
 */
#include "analytics/AnalyticsCollector.hpp"

#include <nlohmann/json.hpp>

#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonManager.hpp"
#include "app/storage/LocalValue.hpp"
#include "app/utils/Log.hpp"

namespace quorvale {

void AnalyticsCollector::storeLevelAnalyticsValue(const std::string& floorId, const std::string& levelId,
                                                  const std::string& key, double value, const std::string& mode) {
    // An existing record comes back unchanged, so the ids are filled in just once, when the record
    // is new.
    auto [it, created] = records_.try_emplace(keyOf(floorId, levelId));
    LevelAnalytics& record = it->second;
    if (created) {
        record.floorId = floorId;
        record.id = levelId;
    }
    int* field = key == LevelAnalyticsKey::TRIES        ? &record.tries
                 : key == LevelAnalyticsKey::TOTAL_TIME ? &record.totalTime
                                                        : nullptr;
    if (field == nullptr) return;
    if (mode == StoringMethodMode::REWRITE)
        *field = static_cast<int>(value);
    else if (mode == StoringMethodMode::ADD)
        *field += static_cast<int>(value);
}

std::optional<LevelAnalytics> AnalyticsCollector::getLevelAnalytics(const std::string& floorId,
                                                                    const std::string& levelId) const {
    // The caller gets a copy, so changing it does not touch the map.
    auto it = records_.find(keyOf(floorId, levelId));
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

void AnalyticsCollector::initialize() {
    const ILocalStorage* storage = CommonManager::instance().localStorage();
    if (storage == nullptr) return;
    const LocalValue stored = storage->getValue(STORAGE_KEY);
    if (!stored.isText() || stored.text().empty()) return;
    // With exceptions turned off, broken text gives a discarded value, which the array check below
    // then catches.
    const nlohmann::json array = nlohmann::json::parse(stored.text(), nullptr, false);
    if (!array.is_array()) {
        Log::add("AnalyticsCollector: the stored level records are not a JSON array; starting with none");
        return;
    }
    for (const nlohmann::json& entry : array) {
        if (!entry.is_object()) continue;
        LevelAnalytics read;
        read.deserialize(entry);
        // When two entries share both ids, the later one wins.
        LevelAnalytics& record = records_[keyOf(read.floorId, read.id)];
        record = read;
    }
}

void AnalyticsCollector::save() {
    ILocalStorage* storage = CommonManager::instance().localStorage();
    if (storage == nullptr) return;
    nlohmann::json array = nlohmann::json::array();
    for (const auto& [key, record] : records_) array.push_back(record.serialize());
    storage->saveValue(STORAGE_KEY, LocalValue(array.dump()), true);
}

}  // namespace quorvale

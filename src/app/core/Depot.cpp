/*
 * Keeps JSON values by key in memory; a missing key reads as JSON null and is not added by the
 * lookup.
 */
#include "app/core/Depot.hpp"

#include <nlohmann/json.hpp>

namespace quorvale {

nlohmann::json Depot::getData(const std::string& key) const {
    auto it = data_.find(key);
    return it == data_.end() ? nlohmann::json() : it->second;
}

// An existing value under the key is replaced.
void Depot::setData(const std::string& key, nlohmann::json value) { data_[key] = std::move(value); }

void Depot::destroy() { data_.clear(); }

}  // namespace quorvale

#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace quorvale {

// Values kept in memory for one launch only, by text key.
class IDepot {
public:
    virtual ~IDepot() = default;
    // The value stored under the key; null when nothing was stored.
    virtual nlohmann::json getData(const std::string& key) const = 0;
    // Stores the value under the key, replacing the earlier one.
    virtual void setData(const std::string& key, nlohmann::json value) = 0;
};

}  // namespace quorvale

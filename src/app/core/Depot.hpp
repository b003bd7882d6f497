#pragma once

#include <map>
#include <nlohmann/json.hpp>

#include "app/api/IDepot.hpp"

namespace quorvale {

// Values for one launch: starts empty and is never saved.
class Depot final : public IDepot {
public:
    nlohmann::json getData(const std::string& key) const override;
    void setData(const std::string& key, nlohmann::json value) override;
    // Drops every value.
    void destroy();

private:
    std::map<std::string, nlohmann::json> data_;
};

}  // namespace quorvale

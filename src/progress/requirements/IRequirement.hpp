#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace quorvale {

// One unlock requirement of a floor or a level: a type ("level", or any other text for an inventory
// quantity) and JSON options {key, quantity}.
class IRequirement {
public:
    virtual ~IRequirement() = default;
    virtual const std::string& type() const = 0;
    virtual const nlohmann::json& options() const = 0;
    // False when the options are not a JSON object: such a requirement cannot be read.
    virtual bool deserialize(const pugi::xml_node& xml) = 0;
};

using RequirementList = std::vector<std::shared_ptr<IRequirement>>;

}  // namespace quorvale

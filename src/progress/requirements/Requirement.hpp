#pragma once

#include <nlohmann/json.hpp>

#include "progress/requirements/IRequirement.hpp"

namespace quorvale {

class Requirement : public IRequirement {
public:
    static inline const std::string TYPE_LEVEL = "level";

    const std::string& type() const override { return type_; }
    const nlohmann::json& options() const override { return options_; }
    bool deserialize(const pugi::xml_node& xml) override;

    // The options' key as text ("" when absent or not a text).
    static std::string keyOf(const IRequirement& requirement);
    // The options' quantity as a whole number (fraction cut; absent or not a number: 0).
    static std::int32_t quantityOf(const IRequirement& requirement);

    // Reads the `Requirement` children of a `Requirements` element. A requirement whose options cannot
    // be parsed is left out with a warning naming `where`; nothing is thrown.
    static RequirementList readList(const pugi::xml_node& requirements, const std::string& where);

private:
    std::string type_;
    nlohmann::json options_ = nlohmann::json::object();
};

}  // namespace quorvale

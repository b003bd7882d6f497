#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/api/IDestroyable.hpp"
#include "app/api/IObjectDeserializable.hpp"
#include "app/api/IObjectSerializable.hpp"

namespace quorvale {

// The base of the web service's result entities, with the readers of answer values.
class BaseEntity : public IDestroyable, public IObjectDeserializable, public IObjectSerializable {
public:
    ~BaseEntity() override = default;
    void deserializeObject(const nlohmann::json& /*data*/) override {}
    nlohmann::json serializeObject() const override { return nlohmann::json::object(); }
    void destroy() override {}

    // None stays none; anything else becomes its text.
    static std::optional<std::string> parseAsString(const nlohmann::json& data);
    // True only for "true" in any letter case (or true itself).
    static bool parseAsBoolean(const nlohmann::json& data);
    // A service time as milliseconds since 1970; none for none, empty text or a text without digits.
    static std::optional<double> parseAsUnixData(const nlohmann::json& data);
};

}  // namespace quorvale

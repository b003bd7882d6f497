/*
 * Reads one rage power from its XML element, cutting the key into a base key and a value, and its
 * first-use step from JSON text held in an attribute.
 */
#include "progress/rage/RageConfig.hpp"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "app/core/Trace.hpp"
#include "engine/core/Numbers.hpp"

namespace quorvale {

void RageMechanicFUEConfig::deserialize(const nlohmann::json& object) {
    if (!object.is_object()) return;
    if (auto it = object.find("type"); it != object.end() && it->is_string()) type = it->get<std::string>();
    if (auto it = object.find("cost"); it != object.end() && it->is_number()) {
        double whole = std::trunc(it->get<double>());
        // Limited before the cast, because converting a double outside the int range is undefined.
        cost = whole >= INT32_MAX ? INT32_MAX : whole <= INT32_MIN ? INT32_MIN : static_cast<int>(whole);
    }
}

void RageConfig::deserialize(const pugi::xml_node& element) {
    key = element.attribute("key").value();
    icon = element.attribute("icon") ? element.attribute("icon").value() : key;
    auto dash = key.rfind('-');
    value = dash == std::string::npos ? engine::toInt(key) : engine::toInt(std::string_view(key).substr(dash + 1));
    // A last part that reads as 0 is not cut off: "rage-x-0" keeps its whole key as base key.
    baseKey = value == 0 || dash == std::string::npos ? key : key.substr(0, dash);
    fue.reset();
    if (pugi::xml_attribute attribute = element.attribute("fue")) {
        // Parsing without exceptions gives a discarded value for bad text, which is no object and
        // so takes the warning.
        auto parsed = nlohmann::json::parse(attribute.value(), nullptr, false);
        if (parsed.is_object()) {
            fue.emplace();
            fue->deserialize(parsed);
        } else {
            Trace::warning("Rage power \"" + key + "\": its first-use step is not a JSON object and is ignored");
        }
    }
}

}  // namespace quorvale

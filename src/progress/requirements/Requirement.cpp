/*
 * Turns requirement elements into objects holding a type and JSON options, and reads the key and
 * quantity back out with fallbacks instead of exceptions. The accessors work on the interface, so
 * they serve other IRequirement types as well.
 */
#include "progress/requirements/Requirement.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/core/Trace.hpp"

namespace quorvale {

bool Requirement::deserialize(const pugi::xml_node& xml) {
    type_ = xml.attribute("type").value();
    // The last argument turns parse exceptions off: bad text yields a discarded value, which is
    // not an object and fails the next test.
    options_ = nlohmann::json::parse(xml.attribute("options").value(), nullptr, false);
    if (options_.is_object()) return true;
    // Options stay an object after a failure, so keyOf then gives an empty text and quantityOf
    // gives 0.
    options_ = nlohmann::json::object();
    return false;
}

std::string Requirement::keyOf(const IRequirement& requirement) {
    auto it = requirement.options().find("key");
    return it != requirement.options().end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::int32_t Requirement::quantityOf(const IRequirement& requirement) {
    auto it = requirement.options().find("quantity");
    if (it == requirement.options().end() || !it->is_number()) return 0;
    double value = std::trunc(it->get<double>());
    // Limits are applied before the cast, which is undefined out of range; the negated test also
    // catches NaN. So 2.9 gives 2, -2.9 gives -2 and 3000000000 gives 2147483647.
    if (!(value > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (value >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

RequirementList Requirement::readList(const pugi::xml_node& requirements, const std::string& where) {
    RequirementList list;
    for (pugi::xml_node element : requirements.children("Requirement")) {
        auto requirement = std::make_shared<Requirement>();
        if (!requirement->deserialize(element)) {
            Trace::warning(
                where + ": a requirement with unreadable options is skipped: " + element.attribute("options").value());
            continue;
        }
        list.push_back(std::move(requirement));
    }
    return list;
}

}  // namespace quorvale

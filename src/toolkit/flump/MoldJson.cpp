/*
 * Reads typed values out of JSON and throws a FlumpError naming the field and quoting the object
 * around it when a value does not fit. The object passed along with a value serves only that
 * message. A null is read as zero, empty text, false or an empty list by the converters for those
 * types, so a required field may be present but null.
 */
#include "toolkit/flump/MoldJson.hpp"

#include <cmath>

#include "toolkit/flump/FlumpError.hpp"

namespace quorvale::flump {

namespace {

constexpr std::size_t kMaxDescribed = 300;

[[noreturn]] void wrongType(const std::string& field, const char* expected, const nlohmann::json& object) {
    throw FlumpError("Field '" + field + "' must be " + expected + " in " + MoldJson::describe(object));
}

}  // namespace

std::string MoldJson::describe(const nlohmann::json& object) {
    // With the replace handler, text that is not valid UTF-8 is substituted; by default dump()
    // would throw and hide the error being reported.
    std::string text = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kMaxDescribed) text = text.substr(0, kMaxDescribed) + "...";
    return text;
}

const nlohmann::json& MoldJson::require(const nlohmann::json& object, const std::string& field) {
    if (!object.is_object()) throw FlumpError("Expected an object, found " + describe(object));
    auto it = object.find(field);
    // Only absence is refused here; a null value is returned as it is.
    if (it == object.end()) {
        throw FlumpError("Required field '" + field + "' not present in " + describe(object));
    }
    return *it;
}

const nlohmann::json* MoldJson::optional(const nlohmann::json& object, const std::string& field) {
    auto it = object.find(field);
    // A null counts as absent, so the caller's default stays.
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

double MoldJson::number(const nlohmann::json& value, const std::string& field, const nlohmann::json& object) {
    if (value.is_null()) return 0.0;
    if (!value.is_number()) wrongType(field, "a number", object);
    const double v = value.get<double>();
    if (!std::isfinite(v)) wrongType(field, "a finite number", object);
    return v;
}

int MoldJson::integer(const nlohmann::json& value, const std::string& field, const nlohmann::json& object, int low,
                      int high) {
    const double v = number(value, field, object);
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined. 3.0 is accepted as 3, 3.5 is refused, and null reads as 0, which fails when low
    // is above 0.
    if (v != std::floor(v) || v < low || v > high) {
        throw FlumpError("Field '" + field + "' must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + " in " + describe(object));
    }
    return static_cast<int>(v);
}

std::string MoldJson::text(const nlohmann::json& value, const std::string& field, const nlohmann::json& object) {
    if (value.is_null()) return {};
    if (!value.is_string()) wrongType(field, "a text", object);
    return value.get<std::string>();
}

bool MoldJson::boolean(const nlohmann::json& value, const std::string& field, const nlohmann::json& object) {
    if (value.is_null()) return false;
    if (!value.is_boolean()) wrongType(field, "true or false", object);
    return value.get<bool>();
}

std::vector<double> MoldJson::numbers(const nlohmann::json& value, std::size_t count, const std::string& field,
                                      const nlohmann::json& object) {
    // Unlike array(), a null list is refused, but a null inside it reads as 0: for a count of 2,
    // [1, null] gives 1 and 0.
    if (!value.is_array() || value.size() != count) {
        throw FlumpError("Field '" + field + "' must be an array of " + std::to_string(count) + " numbers in " +
                         describe(object));
    }
    std::vector<double> out;
    for (const auto& v : value) out.push_back(number(v, field, object));
    return out;
}

std::vector<const nlohmann::json*> MoldJson::array(const nlohmann::json& value, const std::string& field,
                                                   const nlohmann::json& object) {
    std::vector<const nlohmann::json*> out;
    if (value.is_null()) return out;
    if (!value.is_array()) wrongType(field, "an array", object);
    // The pointers lead into the caller's document, which must outlive them and stay unchanged
    // while they are used.
    for (const auto& v : value) out.push_back(&v);
    return out;
}

const nlohmann::json& MoldJson::object(const nlohmann::json& value, const std::string& what) {
    if (!value.is_object()) throw FlumpError("Expected " + what + " object, found " + describe(value));
    // Handed back by reference, so the check can wrap an argument without copying it.
    return value;
}

}  // namespace quorvale::flump

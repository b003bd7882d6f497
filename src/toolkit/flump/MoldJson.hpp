#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quorvale::flump {

// Reading the library document's objects: required keys, typed values with clear errors. A key whose
// value is null counts as present; a null array reads as empty, a null number as 0, a null text as
// empty, and an optional key holding null keeps its default.
class MoldJson {
public:
    // The field's value; "Required field '<field>' not present in <object>" when the key is missing.
    static const nlohmann::json& require(const nlohmann::json& object, const std::string& field);
    // nullptr when the key is absent or null.
    static const nlohmann::json* optional(const nlohmann::json& object, const std::string& field);

    static double number(const nlohmann::json& value, const std::string& field, const nlohmann::json& object);
    // A whole number within [low, high].
    static int integer(const nlohmann::json& value, const std::string& field, const nlohmann::json& object, int low,
                       int high);
    static std::string text(const nlohmann::json& value, const std::string& field, const nlohmann::json& object);
    static bool boolean(const nlohmann::json& value, const std::string& field, const nlohmann::json& object);
    // An array of exactly count numbers.
    static std::vector<double> numbers(const nlohmann::json& value, std::size_t count, const std::string& field,
                                       const nlohmann::json& object);
    // The elements of an array (none for null).
    static std::vector<const nlohmann::json*> array(const nlohmann::json& value, const std::string& field,
                                                    const nlohmann::json& object);
    // Each element must be an object.
    static const nlohmann::json& object(const nlohmann::json& value, const std::string& what);

    // The JSON text of an object for messages, cut after a few hundred characters.
    static std::string describe(const nlohmann::json& object);
};

}  // namespace quorvale::flump

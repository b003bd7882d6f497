/*
 * Reads loosely typed answer values as text, flags and times. Times pass through parseAsString()
 * first, so a number and its text take the same path.
 */
#include "online/webservice/BaseEntity.hpp"

#include <algorithm>
#include <cctype>

#include "online/webservice/NetworkManagerUtil.hpp"

namespace quorvale {

std::optional<std::string> BaseEntity::parseAsString(const nlohmann::json& data) {
    if (data.is_null()) return std::nullopt;
    return NetworkManagerUtil::valueText(data);
}

bool BaseEntity::parseAsBoolean(const nlohmann::json& data) {
    if (data.is_boolean()) return data.get<bool>();
    // Numbers are not flags here: 1 gives false, as does the text "1", while "TRUE" gives true.
    if (!data.is_string()) return false;
    std::string text = data.get<std::string>();
    // tolower() is undefined for negative values, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true";
}

std::optional<double> BaseEntity::parseAsUnixData(const nlohmann::json& data) {
    const auto text = parseAsString(data);
    if (!text || text->empty()) return std::nullopt;
    return NetworkManagerUtil::msFromServerTime(*text);
}

}  // namespace quorvale

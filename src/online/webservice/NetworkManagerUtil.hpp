#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvale {

// Text and data helpers of the web-service client.
class NetworkManagerUtil {
public:
    // The platform's clock now: the setting "startServerTime" plus the milliseconds since the
    // application started, in whole milliseconds as decimal text. Without a usable setting it is the
    // device's clock (milliseconds since 1970), so a time stamp is always a number.
    static std::string getServerTime();

    // The signature of the values: their texts joined in order (none and the text "null" add
    // nothing), then the "md5Sign" salt, as the MD5 of the UTF-8 bytes in 32 lower-case hex digits.
    static std::string createSignature(const std::vector<nlohmann::json>& values);
    static std::string md5Hex(std::string_view bytes);

    // The text form of a value: a text as it stands, a number in decimal (whole numbers without a
    // fraction), true/false, "" for none.
    static std::string valueText(const nlohmann::json& value);
    static std::string numberText(double number);

    // The pairs as URL-encoded form text ("a=1&b=x%20y"); none as empty text.
    static std::string formText(const std::vector<std::pair<std::string, nlohmann::json>>& pairs);

    // The JSON text of a result envelope around the data (ErrorCode, ErrorMessage, Result).
    static std::string createResultData(const nlohmann::json& data);

    // A service time text ("/Date(1500000000000+0330)/"): the first run of digits in milliseconds,
    // plus or minus the offset that follows it directly, as hours ("+03") or hours and minutes
    // ("+0330" is 3 h 30 min). None without digits; a malformed offset is ignored.
    static std::optional<double> msFromServerTime(const std::string& text);

    // One member per attribute of the element, holding its value as text.
    static nlohmann::json xmlToObjectFlat(const pugi::xml_node& element);

    // True when the text before the first "://" (all of it when there is none) does not hold "http".
    static bool isRelativePath(const std::string& path);

    // "key,quantity[,saleKey];..." for the entries with a key of their own (Key, else Id, else SKU,
    // the first that is a non-empty text) and a quantity other than 0.
    static std::string serializeKeyQuantitySaleKeyList(const nlohmann::json& list);
    // The entries back: Key, Quantity (a whole number) and SaleKey when the piece has one.
    static nlohmann::json deserializeKeyQuantitySaleKeyList(const std::string& text);
    // "key,quantity;..." with the first of Key, Id and SKU that is present (an empty text counts).
    static std::string serializeKeyAndQuantityList(const nlohmann::json& list);
    // The entries back: Key and Quantity, both as text.
    static nlohmann::json deserializeKeyAndQuantityList(const std::string& text);
    // "key,increment;..." for every entry.
    static std::string serializeKeyAndIncrementList(const nlohmann::json& list);
};

}  // namespace quorvale

/*
 * Turns values, lists and times into the texts the web-service client exchanges, and reads some of
 * them back. Form fields and signatures both take their text from valueText, so a value is spelled
 * the same way in both before percent-encoding. The list writers end each piece with a semicolon;
 * the readers split on it and drop the empty last piece. Nothing is kept here between calls: the
 * start time and the salt are read from NetworkCallParams on each use.
 */
#include "online/webservice/NetworkManagerUtil.hpp"

#include <openssl/evp.h>

#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "online/webservice/NetworkCallParams.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {

namespace {

// Accepts the text only when it is a number from end to end: "12" passes, while "12ms", " 12" and
// an empty text give none. The finite check is needed because from_chars also reads "inf" and
// "nan".
std::optional<double> numberIn(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Gives one piece more than there are separators, so even an empty text yields one empty piece and
// callers may read the first without a check. "a;b;" becomes "a", "b" and "".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == separator) {
            pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(std::move(piece));
    return pieces;
}

// Treats an absent member, a null one and an entry that is not an object alike, as a null pointer.
// The pointer leads into the entry, so it must not outlive it.
const nlohmann::json* member(const nlohmann::json& entry, const char* name) {
    if (!entry.is_object()) return nullptr;
    auto it = entry.find(name);
    return it != entry.end() && !it->is_null() ? &*it : nullptr;
}

std::string percentEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken unsigned because isalnum is undefined for negative values and the shift must
    // give an index from 0 to 15. A space, byte 32, is 20 in hex and becomes "%20".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string NetworkManagerUtil::getServerTime() {
    const platform::Runtime* runtime = platform::Runtime::current();
    // Without a current Runtime the elapsed time counts as 0, and the start setting itself is the
    // answer. With a start of 1500000000000 and 2500 ms elapsed it is "1500000002500".
    const double sinceStart = runtime != nullptr ? static_cast<double>(runtime->nowMs()) : 0.0;
    if (auto start = NetworkCallParams::getData(NetworkCallParams::START_SERVER_TIME)) {
        if (auto ms = numberIn(*start)) return numberText(std::round(*ms + sinceStart));
    }
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    return std::to_string(now.count());
}

std::string NetworkManagerUtil::md5Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
    std::string out;
    char pair[3];
    // EVP_Digest sets the length to 16 for MD5; the pair buffer has room for two digits and the
    // closing zero that snprintf writes.
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        out += pair;
    }
    return out;
}

// The parts are joined without a separator, so the order of the values matters: 12, null and "ab"
// are hashed as "12ab" plus the salt. An unset salt adds nothing.
std::string NetworkManagerUtil::createSignature(const std::vector<nlohmann::json>& values) {
    std::string text;
    for (const auto& value : values) {
        std::string part = valueText(value);
        if (part != "null") text += part;
    }
    text += NetworkCallParams::getData(NetworkCallParams::MD5_SIGN).value_or("");
    return md5Hex(text);
}

std::string NetworkManagerUtil::numberText(double number) {
    if (!std::isfinite(number)) return "0";
    // Below 9.0e15 a double holds whole numbers exactly (the limit is 2^53, about 9.007e15) and
    // the cast cannot overflow. So 2.0 gives "2" and -0.0 gives "0"; fractions and larger numbers
    // get the shortest text that reads back to the same double.
    if (std::trunc(number) == number && std::fabs(number) < 9.0e15)
        return std::to_string(static_cast<std::int64_t>(number));
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return error == std::errc() ? std::string(buffer.data(), end) : "0";
}

std::string NetworkManagerUtil::valueText(const nlohmann::json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    // Integers bypass numberText, because a 64-bit id above 2^53 could lose its last digits as a
    // double.
    if (value.is_number_integer()) return value.dump();
    if (value.is_number()) return numberText(value.get<double>());
    return value.dump();
}

std::string NetworkManagerUtil::formText(const std::vector<std::pair<std::string, nlohmann::json>>& pairs) {
    std::string text;
    for (const auto& [name, value] : pairs) {
        // Even a pair with an empty name and value adds "=", so an empty text means that no pair
        // has been written yet.
        if (!text.empty()) text += '&';
        text += percentEncoded(name) + "=" + percentEncoded(valueText(value));
    }
    return text;
}

std::string NetworkManagerUtil::createResultData(const nlohmann::json& data) {
    nlohmann::json envelope = {{"ErrorCode", 0}, {"ErrorMessage", "OK"}, {"Result", nullptr}};
    // An object is stored whole and its error fields are also copied to the envelope:
    // {"error_code": 7} gives ErrorCode 7 with the message still "OK". A code of 0 or null leaves
    // the default.
    if (data.is_object()) {
        envelope["Result"] = data;
        if (const auto* code = member(data, "error_code"); code != nullptr && *code != 0) envelope["ErrorCode"] = *code;
        if (const auto* message = member(data, "error_message")) envelope["ErrorMessage"] = *message;
    } else if (!data.is_null()) {
        // A lone value is wrapped, so Result is an object, an array or null: 5 becomes {"Value":
        // 5}.
        envelope["Result"] = data.is_array() ? data : nlohmann::json{{"Value", data}};
    }
    return envelope.dump();
}

std::optional<double> NetworkManagerUtil::msFromServerTime(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && !std::isdigit(static_cast<unsigned char>(text[start]))) ++start;
    if (start == text.size()) return std::nullopt;
    std::size_t end = start;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    auto ms = numberIn(text.substr(start, end - start));
    if (!ms) return std::nullopt;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        const double sign = text[end] == '+' ? 1.0 : -1.0;
        std::size_t digits = end + 1;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
        const std::string offset = text.substr(end + 1, digits - end - 1);
        // The -1 marks an unusable offset: no digits, or more than four, leave it in place and the
        // range check below skips the change. Testing the length first also keeps stoi within int.
        int hours = -1, minutes = 0;
        if (offset.size() == 1 || offset.size() == 2) {
            hours = std::stoi(offset);
        } else if (offset.size() == 3 || offset.size() == 4) {
            const int value = std::stoi(offset);
            hours = value / 100;
            minutes = value % 100;
        }
        // For "1500000000000+0330" the value 330 splits into 3 and 30, which adds 12600000 ms and
        // gives 1500012600000. Minutes of 60 or more drop the whole offset.
        if (hours >= 0 && hours < 24 && minutes < 60) *ms += sign * (hours * 3'600'000.0 + minutes * 60'000.0);
    }
    return ms;
}

nlohmann::json NetworkManagerUtil::xmlToObjectFlat(const pugi::xml_node& element) {
    nlohmann::json object = nlohmann::json::object();
    // Child elements and inner text are not read. If a name occurs twice, the later value replaces
    // the earlier one.
    for (const auto& attribute : element.attributes()) object[attribute.name()] = attribute.value();
    return object;
}

bool NetworkManagerUtil::isRelativePath(const std::string& path) {
    // When "://" is missing, find gives npos and substr then takes the whole path.
    return path.substr(0, path.find("://")).find("http") == std::string::npos;
}

std::string NetworkManagerUtil::serializeKeyQuantitySaleKeyList(const nlohmann::json& list) {
    std::string text;
    if (!list.is_array()) return text;
    for (const auto& entry : list) {
        const nlohmann::json* key = nullptr;
        // A number or an empty text does not end the search: {"Key": "", "Id": "a"} uses "a".
        for (const char* name : {"Key", "Id", "SKU"}) {
            const auto* candidate = member(entry, name);
            if (candidate != nullptr && candidate->is_string() && !candidate->get<std::string>().empty()) {
                key = candidate;
                break;
            }
        }
        const auto* quantity = member(entry, "Quantity");
        // Comparing texts catches 0, 0.0 and "0" alike. Such an entry is left out whole, so the
        // text may hold fewer pieces than the list has entries.
        if (key == nullptr || quantity == nullptr || valueText(*quantity) == "0" || valueText(*quantity).empty())
            continue;
        text += key->get<std::string>() + "," + valueText(*quantity);
        if (const auto* sale = member(entry, "SaleKey")) text += "," + valueText(*sale);
        text += ";";
    }
    return text;
}

nlohmann::json NetworkManagerUtil::deserializeKeyQuantitySaleKeyList(const std::string& text) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& piece : split(text, ';')) {
        if (piece.empty()) continue;
        const auto parts = split(piece, ',');
        nlohmann::json entry = {{"Key", parts[0]}, {"Quantity", 0}};
        if (parts.size() > 1) {
            int quantity = 0;
            // The quantity stays 0 when the text does not begin with a number or the number does
            // not fit an int; "2x" reads as 2.
            std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), quantity);
            entry["Quantity"] = quantity;
        }
        if (parts.size() > 2) entry["SaleKey"] = parts[2];
        list.push_back(std::move(entry));
    }
    return list;
}

// A zero quantity is kept here and a missing one is left blank: {"Id": 7} gives "7,;". An entry
// with none of the three names adds nothing.
std::string NetworkManagerUtil::serializeKeyAndQuantityList(const nlohmann::json& list) {
    std::string text;
    if (!list.is_array()) return text;
    for (const auto& entry : list) {
        for (const char* name : {"Key", "Id", "SKU"}) {
            if (const auto* key = member(entry, name)) {
                const auto* quantity = member(entry, "Quantity");
                text += valueText(*key) + "," + (quantity != nullptr ? valueText(*quantity) : std::string()) + ";";
                break;
            }
        }
    }
    return text;
}

nlohmann::json NetworkManagerUtil::deserializeKeyAndQuantityList(const std::string& text) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& piece : split(text, ';')) {
        if (piece.empty()) continue;
        const auto parts = split(piece, ',');
        // The quantity stays text, so the blank one in "7,;" comes back as "" and not as 0.
        list.push_back({{"Key", parts[0]}, {"Quantity", parts.size() > 1 ? parts[1] : std::string()}});
    }
    return list;
}

std::string NetworkManagerUtil::serializeKeyAndIncrementList(const nlohmann::json& list) {
    std::string text;
    if (!list.is_array()) return text;
    // No entry is skipped, so the pieces keep the list's count and order; an entry with neither
    // member gives ",;".
    for (const auto& entry : list) {
        const auto* key = member(entry, "Key");
        const auto* increment = member(entry, "Increment");
        text +=
            (key ? valueText(*key) : std::string()) + "," + (increment ? valueText(*increment) : std::string()) + ";";
    }
    return text;
}

}  // namespace quorvale

/*
 * Converts telemetry events between their record and JSON, and supplies the text, id and time
 * helpers for them. Writing goes from the record through toJson to toJsonText; reading goes back
 * through fromJson, which answers a wrong shape with nothing instead of an exception. Measuring
 * and cutting a text share one UTF-8 walk, so both count in the same way.
 */
#include "analytics/telemetry/EventMessage.hpp"

#include <uuid/uuid.h>

#include <cstdio>
#include <ctime>

namespace quorvale::telemetry {

namespace {

using nlohmann::json;

json textOrNull(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

// A field that must be a text or null; false when it is something else.
bool readText(const json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    // Missing and null both pass and leave out as it was, so a caller that must tell them from an
    // empty text checks for itself.
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// A payload value the record may hold: no nested objects or arrays.
bool isPlainValue(const json& value) {
    return value.is_null() || value.is_string() || value.is_boolean() || value.is_number();
}

}  // namespace

int EventMessage::compareByCreateTime(const EventMessage& a, const EventMessage& b) {
    // Compared, not subtracted: a difference of doubles narrowed to int could leave int's range.
    if (a.createTimeNumber > b.createTimeNumber) return 1;
    if (a.createTimeNumber < b.createTimeNumber) return -1;
    return 0;
}

json EventMessage::toJson() const {
    // The cast writes the time as an integer, not in floating-point form. A payload that is not an
    // object goes out as null.
    return {{"eventName", eventName},
            {"eventId", eventId},
            {"sentTime", textOrNull(sentTime)},
            {"appId", appId},
            {"hostId", hostId},
            {"SDK", SDK},
            {"payload", payload.is_object() ? payload : json(nullptr)},
            {"eventTime", eventTime},
            {"createTimeNumber", static_cast<std::int64_t>(createTimeNumber)}};
}

std::optional<EventMessage> EventMessage::fromJson(const json& object) {
    if (!object.is_object()) return std::nullopt;
    EventMessage m;
    std::string sent;
    // readText leaves sent empty for null as well as for "", so this flag keeps an event without a
    // sentTime apart from one whose sentTime is an empty text.
    bool hasSent = object.contains("sentTime") && object["sentTime"].is_string();
    if (!readText(object, "eventName", m.eventName) || !readText(object, "eventId", m.eventId) ||
        !readText(object, "sentTime", sent) || !readText(object, "appId", m.appId) ||
        !readText(object, "hostId", m.hostId) || !readText(object, "SDK", m.SDK) ||
        !readText(object, "eventTime", m.eventTime))
        return std::nullopt;
    if (hasSent) m.sentTime = sent;
    auto time = object.find("createTimeNumber");
    // The one field that may be neither missing nor null, since the queue's order rests on it.
    if (time == object.end() || !time->is_number()) return std::nullopt;
    m.createTimeNumber = time->get<double>();
    auto payload = object.find("payload");
    if (payload != object.end() && !payload->is_null()) {
        if (!payload->is_object()) return std::nullopt;
        for (const auto& [key, value] : payload->items())
            if (!isPlainValue(value)) return std::nullopt;
        m.payload = *payload;
    }
    return m;
}

json EventMessageBatch::toJson() const {
    json list = json::array();
    for (const auto& m : eventMessages) list.push_back(m.toJson());
    return {{"eventMessages", std::move(list)}, {"sentTime", textOrNull(sentTime)}};
}

// The replace handler matters because dump throws on invalid UTF-8 by default; the -1 asks for
// compact text on one line.
std::string toJsonText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

namespace {
// The length of the UTF-8 sequence starting at i, or 0 when the bytes there are not one.
std::size_t sequenceAt(const std::string& text, std::size_t i) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length: 0xE2 >> 4 is 0xE, so three bytes, and two
    // continuation bytes must follow. A sequence that would run past the end gives 0.
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

// Walks the text up to limit UTF-16 code units: the bytes and the units taken.
std::pair<std::size_t, std::size_t> walkUtf16(const std::string& text, std::size_t limit) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = sequenceAt(text, i);
        // Four UTF-8 bytes make a surrogate pair, so two units. With "a" and then such a
        // character, a limit of 2 stops after "a", because 1 + 2 exceeds it. A bad byte takes one
        // unit and one byte.
        std::size_t add = length == 4 ? 2 : 1;
        if (units + add > limit) break;
        units += add;
        i += length == 0 ? 1 : length;
    }
    return {i, units};
}

}  // namespace

std::size_t utf16Length(const std::string& text) { return walkUtf16(text, std::string::npos).second; }

std::string cutToUtf16Length(const std::string& text, std::size_t n) {
    return text.substr(0, walkUtf16(text, n).first);
}

std::string newUid() {
    uuid_t id;
    uuid_generate_random(id);
    // Room for the 36 characters and the closing zero.
    char text[37];
    uuid_unparse_upper(id, text);
    return text;
}

std::string DateUtils::getTimeUtc(std::chrono::system_clock::time_point date) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&seconds, &local);
    char clock[32];
    std::strftime(clock, sizeof clock, "%Y-%m-%dT%H:%M:%S", &local);
    long offsetMinutes = local.tm_gmtoff / 60;
    char sign = offsetMinutes < 0 ? '-' : '+';
    // The sign is split off first so that division and remainder work on a non-negative number:
    // -12600 seconds are -210 minutes, written "-03:30".
    long magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char zone[48];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", sign, magnitude / 60, magnitude % 60);
    return std::string(clock) + zone;
}

double DateUtils::millisecondsOf(std::chrono::system_clock::time_point date) {
    // A double holds whole milliseconds exactly up to 2^53, far beyond present dates.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

}  // namespace quorvale::telemetry

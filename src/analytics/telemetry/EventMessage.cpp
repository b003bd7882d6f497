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
    if (a.createTimeNumber > b.createTimeNumber) return 1;
    if (a.createTimeNumber < b.createTimeNumber) return -1;
    return 0;
}

json EventMessage::toJson() const {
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
    bool hasSent = object.contains("sentTime") && object["sentTime"].is_string();
    if (!readText(object, "eventName", m.eventName) || !readText(object, "eventId", m.eventId) ||
        !readText(object, "sentTime", sent) || !readText(object, "appId", m.appId) ||
        !readText(object, "hostId", m.hostId) || !readText(object, "SDK", m.SDK) ||
        !readText(object, "eventTime", m.eventTime))
        return std::nullopt;
    if (hasSent) m.sentTime = sent;
    auto time = object.find("createTimeNumber");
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

std::string toJsonText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string newUid() {
    uuid_t id;
    uuid_generate_random(id);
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
    long magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char zone[48];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", sign, magnitude / 60, magnitude % 60);
    return std::string(clock) + zone;
}

double DateUtils::millisecondsOf(std::chrono::system_clock::time_point date) {
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

}  // namespace quorvale::telemetry

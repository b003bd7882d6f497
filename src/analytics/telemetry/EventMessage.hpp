#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvale::telemetry {

// The client's error: a second set-up, use before set-up, an empty event or batch handed to the sender.
class AnalyticsException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EventCorruptedException : public AnalyticsException {
public:
    explicit EventCorruptedException(const std::string& message, int index = 0)
        : AnalyticsException(message), index(index) {}
    int index = 0;
};

// One telemetry event: the same record in memory, in its queue file and on the wire.
struct EventMessage {
    std::string eventName;
    std::string eventId;
    std::optional<std::string> sentTime;  // none until the event first goes out in a batch
    std::string appId;
    std::string hostId;
    std::string SDK;
    nlohmann::json payload = nullptr;  // an object of texts, numbers, booleans and nulls, or null
    std::string eventTime;
    double createTimeNumber = 0.0;  // whole milliseconds since 1970 UTC; the queue's order

    // 1 when a was made later than b, -1 when earlier, 0 when at the same millisecond.
    static int compareByCreateTime(const EventMessage& a, const EventMessage& b);

    // The wire and file form: exactly the nine field names as keys.
    nlohmann::json toJson() const;
    // Reads back only that shape: every field of its own type (texts may be null), anything else gives
    // nothing. Nothing but the record is ever made from stored or outside data.
    static std::optional<EventMessage> fromJson(const nlohmann::json& json);
};

// The body of one batch request.
struct EventMessageBatch {
    std::vector<EventMessage> eventMessages;
    std::optional<std::string> sentTime;
    nlohmann::json toJson() const;
};

// JSON text for the wire and the queue files. Text that is not valid UTF-8 is written with U+FFFD in
// place of each bad byte, so no payload can make an event impossible to write or to send.
std::string toJsonText(const nlohmann::json& json);

// Length of a UTF-8 text in UTF-16 code units (the unit the caps count in); a byte that is not valid
// UTF-8 counts as one.
std::size_t utf16Length(const std::string& text);
// The longest start of a text that is at most n UTF-16 code units, never cutting a character in two.
std::string cutToUtf16Length(const std::string& text, std::size_t n);

// A new random id: 36 characters, 8-4-4-4-12 upper-case hexadecimal digits.
std::string newUid();

class DateUtils {
public:
    // Local wall-clock time "yyyy-MM-ddTHH:mm:ss" and the local offset from UTC as "+hh:mm" ("+00:00"
    // at UTC, "+05:30" in half-hour zones).
    static std::string getTimeUtc(std::chrono::system_clock::time_point date);
    // Whole milliseconds since 1970 UTC.
    static double millisecondsOf(std::chrono::system_clock::time_point date);
};

}  // namespace quorvale::telemetry

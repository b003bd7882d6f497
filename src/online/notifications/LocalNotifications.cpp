/*
 * Guards the extension: each operation first checks isSupported, then forwards the call. Delays
 * pass through clampDelay on the way in, and number answers pass through known on the way out.
 */
#include "online/notifications/LocalNotifications.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvale {

namespace {
// Zero is a valid answer and stays; negative, infinite and not-a-number values become UNKNOWN.
double known(double value) { return std::isfinite(value) && value >= 0 ? value : LocalNotifications::UNKNOWN; }
}  // namespace

// Clamps in 64 bits before narrowing. Thirty days are 2592000000 ms and become 2147483647, where a
// bare cast would give a negative delay; a negative input becomes 0.
std::int32_t LocalNotifications::clampDelay(std::int64_t ms) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ms, 0, std::numeric_limits<std::int32_t>::max()));
}

void LocalNotifications::enableLogging(bool enableLogging) {
    if (isSupported()) extension().enableLogging(enableLogging);
}

void LocalNotifications::scheduleEvent(int type, const std::string& title, const std::string& message,
                                       std::int64_t timeBeforeStartMs) {
    if (isSupported()) extension().scheduleEvent(type, title, message, clampDelay(timeBeforeStartMs));
}

void LocalNotifications::removeEvent(int type) {
    if (isSupported()) extension().removeEvent(type);
}

bool LocalNotifications::isEventPresent(int type) const { return isSupported() && extension().isEventPresent(type); }

bool LocalNotifications::isEventFired(int type) const { return isSupported() && extension().isEventFired(type); }

void LocalNotifications::removeAllNotifications() {
    if (isSupported()) extension().removeAllNotifications();
}

double LocalNotifications::getTimeFromBoot() const {
    return isSupported() ? known(extension().getTimeFromBoot()) : UNKNOWN;
}

double LocalNotifications::getFireTimeForEvent(int type) const {
    return isSupported() ? known(extension().getFireTimeForEvent(type)) : UNKNOWN;
}

}  // namespace quorvale

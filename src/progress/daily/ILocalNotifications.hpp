#pragma once

#include <cstdint>
#include <string>

namespace quorvale {

// The device's local notifications, by event type. Where they are not supported every call does
// nothing, or answers false or not-a-number.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    virtual bool isSupported() const = 0;
    virtual bool isEventPresent(int type) const = 0;
    virtual bool isEventFired(int type) const = 0;
    virtual void removeEvent(int type) = 0;
    virtual void removeAllNotifications() = 0;
    virtual void scheduleEvent(int type, const std::string& title, const std::string& message,
                               std::int64_t timeBeforeStartMs) = 0;
    // Milliseconds since the device booted.
    virtual double getTimeFromBoot() const = 0;
};

}  // namespace quorvale

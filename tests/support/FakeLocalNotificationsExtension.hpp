#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "online/notifications/ILocalNotificationsExtension.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {

// An opened notification extension on the runtime's clock: the device booted bootMs before the
// clock's zero; a scheduled event fires once the clock reaches its time; an event stays present until
// removed. An event never scheduled has no fire time (not-a-number, as the device answers). Every
// call is recorded by name.
class FakeLocalNotificationsExtension final : public ILocalNotificationsExtension {
public:
    struct Scheduled {
        std::string title;
        std::string message;
        std::int32_t delay = 0;
        double fireTime = 0;  // since boot
    };

    double bootMs = 60'000;
    std::map<int, Scheduled> events;
    std::vector<std::string> calls;

    bool isOpen() const override { return true; }
    void enableLogging(bool) override { calls.push_back("enableLogging"); }
    void scheduleEvent(int type, const std::string& title, const std::string& message,
                       std::int32_t timeBeforeStart) override {
        calls.push_back("scheduleEvent");
        events[type] = Scheduled{title, message, timeBeforeStart, getTimeFromBoot() + timeBeforeStart};
    }
    void removeEvent(int type) override {
        calls.push_back("removeEvent");
        events.erase(type);
    }
    bool isEventPresent(int type) const override { return events.count(type) != 0; }
    bool isEventFired(int type) const override {
        auto it = events.find(type);
        return it != events.end() && it->second.fireTime <= getTimeFromBoot();
    }
    void removeAllNotifications() override {
        calls.push_back("removeAllNotifications");
        events.clear();
    }
    double getTimeFromBoot() const override {
        platform::Runtime* runtime = platform::Runtime::current();
        return bootMs + (runtime != nullptr ? static_cast<double>(runtime->nowMs()) : 0.0);
    }
    double getFireTimeForEvent(int type) const override {
        auto it = events.find(type);
        return it != events.end() ? it->second.fireTime : std::numeric_limits<double>::quiet_NaN();
    }
};

}  // namespace quorvale

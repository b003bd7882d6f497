#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "online/notifications/ILocalNotificationsExtension.hpp"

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
                       std::int32_t timeBeforeStart) override;
    void removeEvent(int type) override;
    bool isEventPresent(int type) const override;
    bool isEventFired(int type) const override;
    void removeAllNotifications() override;
    double getTimeFromBoot() const override;
    double getFireTimeForEvent(int type) const override;
};

}  // namespace quorvale

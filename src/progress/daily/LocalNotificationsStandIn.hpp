#pragma once

#include <limits>

#include "progress/daily/ILocalNotifications.hpp"

namespace quorvale {

// The desktop has no local notifications: nothing is supported and nothing is scheduled.
class LocalNotificationsStandIn final : public ILocalNotifications {
public:
    bool isSupported() const override { return false; }
    bool isEventPresent(int) const override { return false; }
    bool isEventFired(int) const override { return false; }
    void removeEvent(int) override {}
    void removeAllNotifications() override {}
    void scheduleEvent(int, const std::string&, const std::string&, std::int64_t) override {}
    double getTimeFromBoot() const override { return std::numeric_limits<double>::quiet_NaN(); }
};

}  // namespace quorvale

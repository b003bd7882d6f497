#pragma once

#include <cstdint>

#include "app/api/INotificationManager.hpp"

namespace quorvale {

class ILocalNotifications;
class IWallClock;

// Schedules the daily-bonus reminder (event type 1, the localised "notificationTitle" and
// "notificationMessage") for the first 12:00 local time once the next UTC day has begun (rewards follow
// UTC days, so an earlier noon would announce a bonus that does not exist yet), replacing the one of an
// earlier start, and reports the device's time since boot for the daily rewards' clock guard.
class NotificationManager : public INotificationManager {
public:
    static constexpr int REMINDER_TYPE = 1;
    static constexpr std::int64_t DAY_MS = 86'400'000;

    // Both must outlive the manager.
    NotificationManager(ILocalNotifications& notifications, const IWallClock& clock);

    void initialize() override;
    double getTimeFromBoot() const override;

    // Milliseconds from now to the first 12:00 local time at or after the next UTC midnight (more than 0
    // and less than two days).
    static std::int64_t delayToRewardNoon(std::int64_t nowMs, const IWallClock& clock);

private:
    ILocalNotifications& notifications_;
    const IWallClock& clock_;
};

}  // namespace quorvale

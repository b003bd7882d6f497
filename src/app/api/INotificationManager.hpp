#pragma once

namespace quorvale {

// The local reminder notification of the daily reward.
class INotificationManager {
public:
    virtual ~INotificationManager() = default;

    // Replaces any pending reminder by a new one at the first local noon of the next UTC day.
    virtual void initialize() = 0;
    // The device's time since boot in milliseconds, or -1 where local notifications are not supported.
    virtual double getTimeFromBoot() const = 0;
};

}  // namespace quorvale

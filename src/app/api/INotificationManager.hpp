#pragma once

namespace quorvale {

// The local reminder notification of the daily reward.
class INotificationManager {
public:
    virtual ~INotificationManager() = default;
};

}  // namespace quorvale

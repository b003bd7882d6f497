#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "online/extensions/ExtensionWrapper.hpp"
#include "online/notifications/ILocalNotificationsExtension.hpp"
#include "progress/daily/ILocalNotifications.hpp"

namespace quorvale {

// The local-notification wrapper: forwards each operation to the extension function of the same name,
// only where it is supported; elsewhere operations do nothing and queries answer false or -1.
// - Delays go to the extension as 32-bit milliseconds: a delay is clamped to 0..INT32_MAX (about 24.8
//   days) rather than wrapped.
// - The number queries answer -1 for "unknown" (unsupported, or an answer that is not a finite number
//   of at least 0), never not-a-number, so callers can compare and store them.
class LocalNotifications final
    : public ILocalNotifications,
      public ExtensionWrapper<LocalNotifications, ILocalNotificationsExtension, NullLocalNotificationsExtension> {
public:
    static inline const std::string EXTENSION_ID = "com.kivandor.LocalNotifications";
    static constexpr double UNKNOWN = -1;

    // Raises std::logic_error while another instance exists.
    LocalNotifications(std::string manufacturer, std::unique_ptr<ILocalNotificationsExtension> extension)
        : ExtensionWrapper(std::move(manufacturer), std::move(extension)) {}

    bool isSupported() const override { return extensionSupported(); }
    void enableLogging(bool enableLogging);
    void scheduleEvent(int type, const std::string& title, const std::string& message,
                       std::int64_t timeBeforeStartMs) override;
    void removeEvent(int type) override;
    bool isEventPresent(int type) const override;
    bool isEventFired(int type) const override;
    void removeAllNotifications() override;
    double getTimeFromBoot() const override;
    double getFireTimeForEvent(int type) const;

    static std::int32_t clampDelay(std::int64_t ms);
};

}  // namespace quorvale

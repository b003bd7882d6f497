#pragma once

#include <cstdint>
#include <string>

namespace quorvale {

// The local-notification native extension ("com.kivandor.LocalNotifications"). isOpen: its context
// could be opened on this device. Delays and times are in milliseconds.
class ILocalNotificationsExtension {
public:
    virtual ~ILocalNotificationsExtension() = default;
    virtual bool isOpen() const = 0;
    virtual void enableLogging(bool enableLogging) = 0;
    virtual void scheduleEvent(int type, const std::string& title, const std::string& message,
                               std::int32_t timeBeforeStart) = 0;
    virtual void removeEvent(int type) = 0;
    virtual bool isEventPresent(int type) const = 0;
    virtual bool isEventFired(int type) const = 0;
    virtual void removeAllNotifications() = 0;
    virtual double getTimeFromBoot() const = 0;
    virtual double getFireTimeForEvent(int type) const = 0;
};

// The desktop has no local notifications.
class NullLocalNotificationsExtension final : public ILocalNotificationsExtension {
public:
    bool isOpen() const override { return false; }
    void enableLogging(bool) override {}
    void scheduleEvent(int, const std::string&, const std::string&, std::int32_t) override {}
    void removeEvent(int) override {}
    bool isEventPresent(int) const override { return false; }
    bool isEventFired(int) const override { return false; }
    void removeAllNotifications() override {}
    double getTimeFromBoot() const override { return -1; }
    double getFireTimeForEvent(int) const override { return -1; }
};

}  // namespace quorvale

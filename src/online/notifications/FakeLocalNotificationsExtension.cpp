/*
 * Simulates scheduled notifications with a map keyed by event type and the runtime's clock. No
 * timer runs: whether an event has fired is worked out from its stored fire time whenever it is
 * asked.
 */
#include "online/notifications/FakeLocalNotificationsExtension.hpp"

#include <limits>

#include "platform/Runtime.hpp"

namespace quorvale {

namespace {
// Without a runtime the clock stands at 0, so the time from boot stays at bootMs.
double clockMs() {
    platform::Runtime* runtime = platform::Runtime::current();
    return runtime != nullptr ? static_cast<double>(runtime->nowMs()) : 0.0;
}
}  // namespace

void FakeLocalNotificationsExtension::scheduleEvent(int type, const std::string& title, const std::string& message,
                                                    std::int32_t timeBeforeStart) {
    calls.push_back("scheduleEvent");
    // Scheduling a type again replaces its earlier event. With bootMs 60000, the clock at 5000 and
    // a delay of 2000, fireTime is 67000, and the event counts as fired from clock 7000 on.
    events[type] = Scheduled{title, message, timeBeforeStart, getTimeFromBoot() + timeBeforeStart};
}

void FakeLocalNotificationsExtension::removeEvent(int type) {
    calls.push_back("removeEvent");
    events.erase(type);
}

bool FakeLocalNotificationsExtension::isEventPresent(int type) const { return events.count(type) != 0; }

bool FakeLocalNotificationsExtension::isEventFired(int type) const {
    auto it = events.find(type);
    return it != events.end() && it->second.fireTime <= getTimeFromBoot();
}

void FakeLocalNotificationsExtension::removeAllNotifications() {
    calls.push_back("removeAllNotifications");
    events.clear();
}

double FakeLocalNotificationsExtension::getTimeFromBoot() const { return bootMs + clockMs(); }

double FakeLocalNotificationsExtension::getFireTimeForEvent(int type) const {
    auto it = events.find(type);
    return it != events.end() ? it->second.fireTime : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace quorvale

/*
 * Checks the notification wrapper over a fake device, both alone and through the manager that sets
 * a reminder at start-up. Time comes from two sources: a fixed wall clock tells how far off the
 * reminder is, and a manual runtime clock decides when a scheduled event fires. One wrapper may
 * exist at a time, so each test lets its own go out of scope before another is built. The calls
 * recorded by the device show what was passed on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "online/notifications/LocalNotifications.hpp"
#include "platform/Runtime.hpp"
#include "progress/daily/IWallClock.hpp"
#include "progress/daily/NotificationManager.hpp"
#include "support/FakeLocalNotificationsExtension.hpp"

namespace quorvale {
namespace {

// 10:00 UTC, in a zone at UTC: the reminder is due in two hours.
// Ten in the morning at UTC+12, two hours before the noon that is also the next UTC midnight: the
// reminder's time.
class TenInTheMorning final : public IWallClock {
public:
    // This clock stands still while the manual one advances, so the reminder is two hours off in
    // each supported case.
    std::int64_t epochMs() const override { return 1'767'304'800'000; }  // 2026-01-01 22:00 UTC
    // 720 minutes turn 22:00 UTC into 10:00 on 2 January; noon there is 00:00 UTC.
    int localOffsetMinutes(std::int64_t) const override { return 720; }
};

constexpr std::int32_t kTwoHours = 7'200'000;

TEST(LocalNotifications, IsOneInstanceReachedThroughGetInstance) {
    ASSERT_EQ(LocalNotifications::existing(), nullptr) << "no instance is left over from another test";
    {
        // Construction registers the instance and the end of this scope removes it again.
        LocalNotifications first("Android", std::make_unique<FakeLocalNotificationsExtension>());
        EXPECT_EQ(&LocalNotifications::getInstance(), &first);
        EXPECT_EQ(&LocalNotifications::getInstance(), &first);
        // The refused second construction must neither replace nor clear the registered instance.
        EXPECT_THROW(LocalNotifications("iOS", std::make_unique<FakeLocalNotificationsExtension>()), std::logic_error);
        EXPECT_EQ(&LocalNotifications::getInstance(), &first);
    }
    EXPECT_EQ(LocalNotifications::existing(), nullptr);
}

// The reminder at start-up, through the notification manager, on the manual clock: a pending earlier
// reminder is removed first, a fired one is not; nothing at all where notifications are unsupported.
TEST(LocalNotifications, TheReminderIsReplacedOnlyWhereNotificationsWork) {
    const struct Case {
        const char* name;
        const char* manufacturer;
        std::int64_t earlierReminderInMs;  // -1: none
        std::uint64_t startsAfterMs;
        std::vector<std::string> calls;
        // Where supported, this is the start time plus 60,000: a start after 4000 gives 64,000.
        // Unsupported platforms answer -1.
        double timeFromBoot;
    } cases[] = {
        {"desktop", "Desktop", 1000, 0, {}, -1},
        {"first start", "Android", -1, 0, {"removeAllNotifications", "scheduleEvent"}, 60'000},
        {"earlier reminder pending",
         "Google Android 14",
         5000,
         4000,
         {"removeEvent", "removeAllNotifications", "scheduleEvent"},
         64'000},
        {"earlier reminder fired", "iOS", 5000, 5000, {"removeAllNotifications", "scheduleEvent"}, 65'000},
    };
    TenInTheMorning wallClock;
    for (const Case& c : cases) {
        auto clock = std::make_shared<platform::ManualClock>();
        platform::Runtime runtime{clock};
        auto extension = std::make_unique<FakeLocalNotificationsExtension>();
        FakeLocalNotificationsExtension& device = *extension;
        if (c.earlierReminderInMs >= 0)
            device.scheduleEvent(1, "t", "m", static_cast<std::int32_t>(c.earlierReminderInMs));
        // Drops the call that planted the earlier reminder, so only the start-up is recorded.
        device.calls.clear();
        // With a reminder due at 5000, advancing by 4000 leaves it pending, while advancing by
        // 5000 is just enough to fire it.
        runtime.advance(c.startsAfterMs);
        LocalNotifications notifications(c.manufacturer, std::move(extension));
        NotificationManager manager(notifications, wallClock);
        manager.initialize();
        EXPECT_EQ(device.calls, c.calls) << c.name;
        EXPECT_EQ(manager.getTimeFromBoot(), c.timeFromBoot) << c.name;
        EXPECT_EQ(notifications.getTimeFromBoot(), c.timeFromBoot) << c.name;
        // The desktop row: event 1 was planted on the device, yet the wrapper answers as if there
        // were none.
        if (c.calls.empty()) {
            EXPECT_FALSE(notifications.isEventPresent(1)) << c.name;
            EXPECT_EQ(notifications.getFireTimeForEvent(1), LocalNotifications::UNKNOWN) << c.name;
            continue;
        }
        ASSERT_EQ(device.events.count(1), 1u) << c.name;
        EXPECT_EQ(device.events[1].delay, kTwoHours) << c.name;
        EXPECT_TRUE(notifications.isEventPresent(1)) << c.name;
        EXPECT_FALSE(notifications.isEventFired(1)) << c.name;
        // Fire times count from boot, like getTimeFromBoot: on a first start 60,000 + 7,200,000 =
        // 7,260,000.
        EXPECT_EQ(notifications.getFireTimeForEvent(1), c.timeFromBoot + kTwoHours) << c.name;
        runtime.advance(kTwoHours);
        EXPECT_TRUE(notifications.isEventFired(1)) << c.name;
        EXPECT_EQ(notifications.getTimeFromBoot(), c.timeFromBoot + kTwoHours) << c.name;
        EXPECT_EQ(notifications.getFireTimeForEvent(2), LocalNotifications::UNKNOWN)
            << c.name << ": the device's not-a-number is answered as unknown";
    }
}

TEST(LocalNotifications, DelaysReachTheDeviceAsThirtyTwoBitMillisecondsWithoutWrapping) {
    // Held in 64 bits so that max + 1 in the table does not overflow.
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    // Negative delays become 0 and large ones stop at 2,147,483,647. Forty days are 3,456,000,000
    // ms, which would wrap to -838,967,296 in 32 bits.
    const std::pair<std::int64_t, std::int32_t> cases[] = {
        {-5, 0}, {0, 0}, {86'400'000, 86'400'000}, {max, max}, {max + 1, max}, {40LL * 86'400'000, max},
    };
    auto extension = std::make_unique<FakeLocalNotificationsExtension>();
    FakeLocalNotificationsExtension& device = *extension;
    LocalNotifications notifications("Android", std::move(extension));
    int type = 1;
    for (const auto& [asked, sent] : cases) {
        // Each row takes a new type, so no entry is overwritten by a later one.
        notifications.scheduleEvent(type, "t", "m", asked);
        EXPECT_EQ(device.events[type].delay, sent) << asked;
        ++type;
    }
}

}  // namespace
}  // namespace quorvale

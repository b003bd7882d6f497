/*
 * Keeps one reminder scheduled for the next daily reward and passes on the device's time since
 * boot. initialize clears what an earlier start left behind and schedules anew, with the delay
 * that delayToRewardNoon works out from the wall clock and the zone's offset.
 */
#include "progress/daily/NotificationManager.hpp"

#include <cmath>
#include <string>

#include "app/api/ILocalizationManager.hpp"
#include "app/core/CommonManager.hpp"
#include "progress/daily/ILocalNotifications.hpp"
#include "progress/daily/IWallClock.hpp"

namespace quorvale {

namespace {
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
std::string word(const std::string& key) {
    auto* words = CommonManager::instance().localizationManager();
    return words != nullptr ? words->getWord(key) : std::string();
}
}  // namespace

NotificationManager::NotificationManager(ILocalNotifications& notifications, const IWallClock& clock)
    : notifications_(notifications), clock_(clock) {}

// At 10:00 UTC in a UTC+3 zone the next UTC midnight is 03:00 local, so noon is 09:00 UTC and the
// delay 23 hours. At UTC-5 that midnight is 19:00 local, past noon, so the following noon is
// taken: 17:00 UTC, 31 hours away.
std::int64_t NotificationManager::delayToRewardNoon(std::int64_t nowMs, const IWallClock& clock) {
    const std::int64_t nextDay = (floorDiv(nowMs, DAY_MS) + 1) * DAY_MS;
    const std::int64_t offset = static_cast<std::int64_t>(clock.localOffsetMinutes(nextDay)) * 60'000;
    const std::int64_t local = nextDay + offset;
    std::int64_t noon = floorDiv(local, DAY_MS) * DAY_MS + DAY_MS / 2;
    if (noon < local) noon += DAY_MS;
    // The zone's offset at that noon (a daylight-saving change in between moves it).
    std::int64_t at = noon - offset;
    at = noon - static_cast<std::int64_t>(clock.localOffsetMinutes(at)) * 60'000;
    // A larger offset at noon moves the instant earlier, perhaps to before the UTC midnight, when
    // the new reward has not begun.
    if (at < nextDay) at += DAY_MS;
    return at - nowMs;
}

void NotificationManager::initialize() {
    if (!notifications_.isSupported()) return;
    if (notifications_.isEventPresent(REMINDER_TYPE) && !notifications_.isEventFired(REMINDER_TYPE))
        notifications_.removeEvent(REMINDER_TYPE);
    // Must precede scheduleEvent, or the new reminder would be removed as well.
    notifications_.removeAllNotifications();
    notifications_.scheduleEvent(REMINDER_TYPE, word("notificationTitle"), word("notificationMessage"),
                                 delayToRewardNoon(clock_.epochMs(), clock_));
}

double NotificationManager::getTimeFromBoot() const {
    if (!notifications_.isSupported()) return -1;
    double boot = notifications_.getTimeFromBoot();
    return std::isnan(boot) ? -1 : boot;
}

}  // namespace quorvale

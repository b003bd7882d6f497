/*
 * Decides at start which day of the reward cycle is due and pays it out when asked. The reward
 * table comes from deserialize, initialize turns the stored record into due_ and currentDay_, and
 * showPopUp grants that day's items, writes a new record and opens the panel. Both must run before
 * showPopUp: without initialize nothing is due, and without the table the day is recorded with no
 * items granted.
 */
#include "progress/daily/DailyRewardsManager.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/api/IAnalyticsObject.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/api/INotificationManager.hpp"
#include "app/api/IRageManager.hpp"
#include "app/api/IUserData.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "progress/daily/IWallClock.hpp"
#include "progress/inventory/CatalogItemKey.hpp"

namespace quorvale {

namespace {

// Rounds down rather than towards zero, so an instant before 1970 falls on its own day: -1 ms
// gives day -1, not 0.
std::int64_t dayNumber(std::int64_t ms) {
    std::int64_t q = ms / DailyRewardsManager::DAY_MS;
    return (ms % DailyRewardsManager::DAY_MS != 0 && ms < 0) ? q - 1 : q;
}

// The device's time since boot in whole milliseconds; 0 when unknown.
std::int64_t bootTime() {
    auto* notifications = CommonManager::instance().notificationManager();
    double boot = notifications != nullptr ? notifications->getTimeFromBoot() : 0.0;
    // Written as a negated comparison so that not-a-number is refused too; the upper bound keeps
    // the cast in range.
    if (!(boot >= 1.0) || boot > 9.0e15) return 0;
    return static_cast<std::int64_t>(boot);
}

// A tr of 0 means the time since boot was unknown at the write, which switches the clock guard
// off.
struct Record {
    std::int64_t time = 0;
    int day = 1;
    std::int64_t tr = 0;
};

// The stored record; false when it is not the JSON object {time, day, tr} with whole numbers.
bool readRecord(const std::string& text, Record& record) {
    // With exceptions off, text that is not JSON gives a discarded value, which is no object and
    // is refused below.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return false;
    auto whole = [&json](const char* key, std::int64_t& out) {
        auto found = json.find(key);
        if (found == json.end() || !found->is_number()) return false;
        double value = found->get<double>();
        // Must come before the cast: converting a double outside the integer's range is undefined.
        if (!std::isfinite(value) || std::fabs(value) > 9.0e15) return false;
        out = static_cast<std::int64_t>(value);
        return true;
    };
    std::int64_t day = 0;
    if (!whole("time", record.time) || !whole("day", day) || !whole("tr", record.tr)) return false;
    if (day < 1 || day > DailyRewardsManager::CYCLE_DAYS) return false;
    record.day = static_cast<int>(day);
    return true;
}

}  // namespace

DailyRewardsManager::DailyRewardsManager(const IWallClock& clock, std::function<double()> random, ShowPanel showPanel)
    : clock_(clock), random_(std::move(random)), showPanel_(std::move(showPanel)) {}

void DailyRewardsManager::deserialize(const pugi::xml_node& xml) {
    auto& registry = CommonManager::instance();
    // Unlocked rage levels less those already held: 3 unlocked and 1 held leave 2. It is worked
    // out once, so each day's draw gets the same room.
    int room = 0;
    if (auto* rage = registry.rageManager()) room = rage->unlockedRagePowers();
    if (auto* inventory = registry.inventory()) room -= inventory->getQuantity(CatalogItemKey::RAGE_LEVEL);
    days_.clear();
    for (pugi::xml_node day : xml.children("day")) {
        AwardConfig config;
        config.deserialize(day, random_, room);
        days_.push_back(std::move(config));
    }
}

void DailyRewardsManager::initialize() {
    due_ = false;
    currentDay_ = 1;
    auto* storage = CommonManager::instance().localStorage();
    LocalValue stored = storage != nullptr ? storage->getValue(RECORD_KEY) : LocalValue();
    if (stored.isNull()) {
        due_ = true;
        return;
    }
    Record record;
    if (!readRecord(stored.textForm(), record)) {
        Trace::warning("DailyRewardsManager: the stored record cannot be read; the cycle starts again tomorrow");
        // writeRecord stores currentDay_, so it is 5 just for this write: on the next UTC day 5 +
        // 1 passes the end of the cycle and wraps to 1.
        currentDay_ = CYCLE_DAYS;
        writeRecord(true);
        currentDay_ = 1;
        return;
    }
    const std::int64_t now = clock_.epochMs();
    const std::int64_t b0 = record.tr;
    const std::int64_t b1 = bootTime();
    const std::int64_t w = now - record.time;
    // Compared only when both boot times are known. With 100 s stored and 160 s now, the wall
    // clock must have moved by more than 45 s and less than 75 s; with 60 s now the device has
    // rebooted, and more than 45 s is enough.
    if (b0 > 0 && b1 > 0) {
        const bool agree = b1 >= b0 ? (w > b1 - b0 - CLOCK_TOLERANCE_MS && w < b1 - b0 + CLOCK_TOLERANCE_MS)
                                    : w > b1 - CLOCK_TOLERANCE_MS;
        if (!agree) return;
    }
    // Counts UTC midnights, not spans of 24 hours: 23:59 to 00:01 gives 1. A gap of 0 or less
    // leaves nothing due.
    const std::int64_t gap = dayNumber(now) - dayNumber(record.time);
    if (gap == 1) {
        currentDay_ = record.day + 1 > CYCLE_DAYS ? 1 : record.day + 1;
        due_ = true;
    } else if (gap > 1) {
        currentDay_ = 1;
        due_ = true;
    }
}

bool DailyRewardsManager::isRewardDue() const {
    if (!due_) return false;
    auto& registry = CommonManager::instance();
    const auto* user = registry.user();
    if (user != nullptr && user->atFirst()) {
        const auto* floors = registry.floorsManager();
        // due_ stays set, so a later call can still succeed once enough levels are open.
        if (floors == nullptr || floors->numOpenedLevels() < FIRST_RUN_LEVELS) return false;
    }
    return true;
}

void DailyRewardsManager::writeRecord(bool force) {
    auto* storage = CommonManager::instance().localStorage();
    if (storage == nullptr) return;
    nlohmann::json record = {{"time", clock_.epochMs()}, {"day", currentDay_}, {"tr", bootTime()}};
    storage->saveValue(RECORD_KEY, record.dump(), force);
}

void DailyRewardsManager::showPopUp() {
    if (!isRewardDue()) return;
    // Cleared before the grant and the panel, so a repeated call cannot pay the same day twice.
    due_ = false;
    auto* inventory = CommonManager::instance().inventory();
    bool granted = false;
    if (!days_.empty() && inventory != nullptr) {
        // A table shorter than the cycle repeats its last entry: day 5 with 3 configured days uses
        // index 2.
        const std::size_t index = std::min(static_cast<std::size_t>(std::max(currentDay_ - 1, 0)), days_.size() - 1);
        for (const AwardItem& item : days_[index].itemsList) {
            IAnalyticsObject context;
            context.location = "DailyBonus";
            context.type = "Reward";
            if (item.key() == CatalogItemKey::CURRENCY_SOFT) context.itemType = "SoftCurrency";
            if (item.key() == CatalogItemKey::RAGE_LEVEL) context.itemType = "Rage";
            inventory->addQuantity(item.key(), item.value(), false, &context);
            granted = true;
        }
    }
    // The record and the items reach the device in one write.
    writeRecord(!granted);
    if (granted) inventory->save();
    if (showPanel_) showPanel_(currentDay_, days_);
}

}  // namespace quorvale

/*
 * Plays the daily reward through simulated application starts, then checks the award configuration
 * and the noon reminder on their own. A fixture test sets the clock, the device's boot time and
 * the stored record, and then calls start(), which builds a manager, feeds it the five-day markup
 * and runs the start-up check. What showPopUp() grants is read back from the inventory, the
 * storage and the list that the popup callback fills. Storage and inventory outlive the managers
 * within a test, so calling start() again stands for the next application start. Collaborators are
 * found through the CommonManager registry, so they are registered before a manager is built and
 * cleared before they are destroyed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/ILocalizationManager.hpp"
#include "app/api/INotificationManager.hpp"
#include "progress/ProgressTestSupport.hpp"
#include "progress/daily/AwardConfig.hpp"
#include "progress/daily/DailyRewardsManager.hpp"
#include "progress/daily/ILocalNotifications.hpp"
#include "progress/daily/ManualWallClock.hpp"
#include "progress/daily/NotificationManager.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/userdata/UserData.hpp"

namespace quorvale {
namespace {

using testing::ProgressFixture;

// Times are in milliseconds and day N begins at N * kDay in UTC, so 100 * kDay + 10 * kHour is
// 10:00 UTC on day 100.
constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kMinute = 60'000;

// Local notifications that keep what is scheduled and report a boot time the test sets.
class RecordingNotifications : public ILocalNotifications {
public:
    bool supported = true;
    double boot = 0;
    struct Scheduled {
        int type;
        std::string title;
        std::string message;
        std::int64_t delay;
    };
    std::vector<Scheduled> scheduled;
    std::vector<std::string> calls;
    bool isSupported() const override { return supported; }
    // The type is ignored: one scheduled entry makes every type count as present.
    bool isEventPresent(int) const override { return !scheduled.empty(); }
    bool isEventFired(int) const override { return false; }
    // Journals the call and leaves the scheduled list alone; emptying it is left to
    // removeAllNotifications().
    void removeEvent(int type) override { calls.push_back("remove:" + std::to_string(type)); }
    void removeAllNotifications() override {
        calls.push_back("removeAll");
        scheduled.clear();
    }
    void scheduleEvent(int type, const std::string& title, const std::string& message, std::int64_t delay) override {
        scheduled.push_back({type, title, message, delay});
    }
    double getTimeFromBoot() const override { return boot; }
};

class Words : public ILocalizationManager {
public:
    void parse(const nlohmann::json&) override {}
    // The brackets mark a text that went through the lookup, so "<notificationTitle>" in a result
    // cannot be a raw id that was passed on.
    std::string getWord(const std::string& id) const override { return "<" + id + ">"; }
};

// The amounts differ by day, so a coin total tells which days were granted. Day 5 carries two
// items, which makes it the day for checking that a grant handles more than one.
const char* const kDays = R"(
<dailyRewards>
  <day id="1"><original><item key="currency-soft" value="10"/></original></day>
  <day id="2"><original><item key="currency-soft" value="20"/></original></day>
  <day id="3"><original><item key="currency-soft" value="30"/></original></day>
  <day id="4"><original><item key="currency-soft" value="40"/></original></day>
  <day id="5"><original><item key="currency-soft" value="50"/><item key="gift" value="1"/></original></day>
</dailyRewards>)";

class DailyRewardsTest : public ::testing::Test, protected ProgressFixture {
protected:
    // The members are already constructed when this body runs, so their addresses can be
    // registered here.
    DailyRewardsTest() {
        auto& registry = CommonManager::instance();
        registry.setNotificationManager(&notifications);
        registry.setUser(&user);
        registry.setLocalizationManager(&words);
    }
    // The registry outlives the fixture, and the members are destroyed right after this body, so
    // the pointers have to go now.
    ~DailyRewardsTest() override {
        auto& registry = CommonManager::instance();
        registry.setNotificationManager(nullptr);
        registry.setUser(nullptr);
        registry.setLocalizationManager(nullptr);
    }

    // One application start at the clock's time: read the days, the start-up check.
    std::unique_ptr<DailyRewardsManager> start() {
        // The random source is a constant, so no draw can differ between runs. The last argument
        // notes each day shown and how many days the popup was given.
        auto manager = std::make_unique<DailyRewardsManager>(
            clock, [] { return 0.5; },
            [this](int day, const auto& days) {
                shown.push_back(day);
                shownDays = days.size();
            });
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(kDays));
        // The document lives until start() returns, while the manager goes on being used by the
        // test.
        manager->deserialize(document.document_element());
        notifications.initialize();
        // The record is judged here, so the clock, the boot time and the stored record must be in
        // place before start() is called.
        manager->initialize();
        return manager;
    }
    // Stores a record as an earlier grant would have left it: the wall-clock time, the day granted
    // and the device's uptime at that moment.
    void storeRecord(std::int64_t time, int day, std::int64_t tr) {
        storage.values[DailyRewardsManager::RECORD_KEY] =
            nlohmann::json{{"time", time}, {"day", day}, {"tr", tr}}.dump();
    }
    nlohmann::json record() const {
        return nlohmann::json::parse(storage.getValue(DailyRewardsManager::RECORD_KEY).textForm());
    }
    int coins() const { return inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT); }

    ManualWallClock clock;
    RecordingNotifications device;
    // Built from device and clock, so it must stay declared after them.
    NotificationManager notifications{device, clock};
    UserData user;
    Words words;
    std::vector<int> shown;
    std::size_t shownDays = 0;
};

struct StartCase {
    const char* name;
    std::int64_t recordTime;
    int recordDay;
    // Stored as the record's "tr", the uptime when the last reward was taken.
    std::int64_t b0;
    std::int64_t now;
    // The uptime the device reports at this start; -1 means it is unknown.
    double b1;
    int dueDay;  // 0: nothing due
};

// Days are counted by UTC date, not by elapsed hours: 23:59 on day 100 to 00:01 on day 101 is two
// minutes, yet day 2 is followed by day 3. The next date moves one day on, with 5 wrapping to 1; a
// longer gap falls back to day 1; the same date or an earlier one gives nothing.
TEST_F(DailyRewardsTest, TheStartUpCheckFollowsUtcDaysAndTheClockGuard) {
    const std::int64_t d100 = 100 * kDay + 10 * kHour;
    // The guard compares how far the wall clock and the uptime have moved. From 3'600'000 to
    // 90'000'000 the uptime moved 86'400'000; a wall clock 14'999 ms further on is accepted and
    // one 15'000 ms further on is refused. An uptime below the stored one means a reboot, and then
    // the wall clock must have moved past the new uptime: 86'400'000 is enough for 3'600'000 but
    // not for 100'000'000. Rows with both uptimes at 0, or with -1, are judged by date alone.
    const StartCase cases[] = {
        {"day 5 then the next day", d100, 5, 0, d100 + kDay, 0, 1},
        {"day 2 then the next day", d100, 2, 0, d100 + kDay, 0, 3},
        {"three days later", d100, 3, 0, d100 + 3 * kDay, 0, 1},
        {"23:59 to 00:01 UTC", 101 * kDay - kMinute, 2, 0, 101 * kDay + kMinute, 0, 3},
        {"the same UTC day", d100, 2, 0, d100 + 10 * kHour, 0, 0},
        {"the clock behind the record", d100, 2, 0, d100 - 2 * kDay, 0, 0},
        {"guard: clocks agree", d100, 2, 3'600'000, d100 + kDay, 3'600'000 + 86'400'000, 3},
        {"guard: wall clock a day ahead", d100, 2, 3'600'000, d100 + 2 * kDay, 3'600'000 + 86'400'000, 0},
        {"guard: exactly 15 s apart", d100, 2, 3'600'000, d100 + kDay + 15'000, 3'600'000 + 86'400'000, 0},
        {"guard: 14.999 s apart", d100, 2, 3'600'000, d100 + kDay + 14'999, 3'600'000 + 86'400'000, 3},
        {"reboot: clock moved past the uptime", d100, 2, 90'000'000, d100 + kDay, 3'600'000, 3},
        {"reboot: clock moved less than the uptime", d100, 2, 200'000'000, d100 + kDay, 100'000'000, 0},
        {"no reboot: long uptime, clock agrees", d100, 2, 90'000'000, d100 + 2 * kDay, 90'000'000 + 2.0 * kDay, 1},
        {"boot time unknown", d100, 2, 90'000'000, d100 + kDay, -1, 3},
    };
    for (const auto& c : cases) {
        // The storage is shared by the rows, so what the previous one left is dropped first.
        storage.values.clear();
        storeRecord(c.recordTime, c.recordDay, c.b0);
        const std::string before = storage.getValue(DailyRewardsManager::RECORD_KEY).textForm();
        clock.set(c.now);
        device.boot = c.b1;
        auto manager = start();
        EXPECT_EQ(manager->isRewardDue(), c.dueDay != 0) << c.name;
        if (c.dueDay != 0) {
            EXPECT_EQ(manager->currentDay(), c.dueDay) << c.name;
        }
        // The start-up check itself writes nothing.
        EXPECT_EQ(storage.getValue(DailyRewardsManager::RECORD_KEY).textForm(), before) << c.name;
    }
}

TEST_F(DailyRewardsTest, AGrantAddsTheDaysItemsAndWritesTheRecordInOneDeviceWrite) {
    clock.set(200 * kDay + 8 * kHour);
    device.boot = 5'000'000;
    // Only 23 hours before the clock's time, but on the previous UTC date, so day 5 is due.
    storeRecord(199 * kDay + 9 * kHour, 4, 0);
    auto manager = start();
    // Counted after start(), so the difference below belongs to the grant alone.
    const int writes = storage.deviceWrites;
    manager->showPopUp();
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(inventory.getQuantity("gift"), 1);
    // Coins, gift and record go out together; were they written apart, an interruption between
    // them could keep the items without the record and let the day be granted again.
    EXPECT_EQ(storage.deviceWrites, writes + 1);
    EXPECT_EQ(savedQuantity(CatalogItemKey::CURRENCY_SOFT), "50");
    EXPECT_EQ(record(), (nlohmann::json{{"time", 200 * kDay + 8 * kHour}, {"day", 5}, {"tr", 5'000'000}}));
    EXPECT_EQ(shown, (std::vector<int>{5}));
    EXPECT_EQ(shownDays, 5u);
    // One update for each of day 5's two items.
    ASSERT_EQ(analytics.updates.size(), 2u);
    EXPECT_EQ(analytics.updates[0].location, "DailyBonus");
    EXPECT_EQ(analytics.updates[0].itemType, "SoftCurrency");
    // Once per run.
    manager->showPopUp();
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(DailyRewardsTest, ADueRewardNotShownInARunIsStillDueAtTheNextStart) {
    storeRecord(300 * kDay + kHour, 1, 0);
    clock.set(301 * kDay + kHour);
    {
        // Destroyed without showPopUp(), so the stored record still names day 1 and the next start
        // offers day 2, not day 3.
        auto unshown = start();
        ASSERT_TRUE(unshown->isRewardDue());
    }
    clock.advance(kHour);
    auto next = start();
    ASSERT_TRUE(next->isRewardDue());
    EXPECT_EQ(next->currentDay(), 2);
    next->showPopUp();
    EXPECT_EQ(coins(), 20);
    // Later that day nothing more.
    clock.advance(kHour);
    EXPECT_FALSE(start()->isRewardDue());
}

TEST_F(DailyRewardsTest, AFiveDayCycleOverRealDaysWrapsToDayOne) {
    clock.set(400 * kDay + 9 * kHour);
    std::vector<int> days;
    for (int i = 0; i < 7; ++i) {
        auto manager = start();
        manager->showPopUp();
        // A 0 in the list would mark a day on which no popup came.
        days.push_back(shown.empty() ? 0 : shown.back());
        shown.clear();
        clock.advance(kDay);
    }
    EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(coins(), 10 + 20 + 30 + 40 + 50 + 10 + 20);
}

TEST_F(DailyRewardsTest, NoRecordGivesDayOneButAnUnreadableRecordGivesNothing) {
    clock.set(500 * kDay);
    EXPECT_TRUE(start()->isRewardDue());
    EXPECT_TRUE(storage.getValue(DailyRewardsManager::RECORD_KEY).isNull());

    // In turn: text that is not JSON, a time that is not a number, a day outside 1 to 5, and an
    // array in place of an object.
    for (const char* broken : {"not json", R"({"time":"x","day":1,"tr":0})", R"({"time":1,"day":9,"tr":0})", "[]"}) {
        storage.values[DailyRewardsManager::RECORD_KEY] = std::string(broken);
        // The round ends a day later, so each one sets the clock back.
        clock.set(500 * kDay);
        auto manager = start();
        EXPECT_FALSE(manager->isRewardDue()) << broken;
        manager->showPopUp();
        EXPECT_EQ(coins(), 0) << broken;
        // The next UTC day starts the cycle again.
        clock.advance(kDay);
        // A new manager over the storage the first one left offers day 1, so a broken record costs
        // the player one day and not the rewards for good.
        auto next = start();
        EXPECT_TRUE(next->isRewardDue()) << broken;
        EXPECT_EQ(next->currentDay(), 1) << broken;
    }
}

TEST_F(DailyRewardsTest, OnAFirstRunTheRewardWaitsForFiveOpenLevels) {
    user.setAtFirst(true);
    clock.set(600 * kDay);
    auto manager = start();
    manager->showPopUp();  // no floors registry: no open levels
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(shown.empty());
    // The same manager grants now, so the refused showPopUp() did not use up the one popup of the
    // run.
    user.setAtFirst(false);
    manager->showPopUp();
    EXPECT_EQ(coins(), 10);
}

TEST(AwardConfigTest, PicksFollowTheRunningSumOfProbabilities) {
    pugi::xml_document group;
    ASSERT_TRUE(group.load_string(R"(<items key="currency-soft"><a probability="50" value="1"/>
        <b probability="30" value="2"/><c probability="20" value="3"/></items>)"));
    // The options cover 1 to 50, 51 to 80 and 81 to 100, so the picks sit on both sides of each
    // border.
    const std::pair<int, std::int32_t> picks[] = {{1, 1}, {50, 1}, {51, 2}, {80, 2}, {81, 3}, {99, 3}};
    for (auto [pick, expected] : picks) {
        std::int32_t value = 0;
        ASSERT_TRUE(AwardConfig::pickOption(group.document_element(), pick, value)) << pick;
        EXPECT_EQ(value, expected) << pick;
    }
    pugi::xml_document short_;
    ASSERT_TRUE(short_.load_string(R"(<items><a probability="40" value="1"/></items>)"));
    std::int32_t value = 0;
    // The probabilities add up to 40, so a pick of 41 falls past the last option and there is no
    // value to give.
    EXPECT_FALSE(AwardConfig::pickOption(short_.document_element(), 41, value));
    // The results match a hundredfold cut to a whole number and raised to at least 1: 0.015 gives
    // 1.5 and so 1, while 0.0 gives 0 and is raised to 1.
    EXPECT_EQ(AwardConfig::drawPercent(0.0), 1);
    EXPECT_EQ(AwardConfig::drawPercent(0.015), 1);
    EXPECT_EQ(AwardConfig::drawPercent(0.5), 50);
    EXPECT_EQ(AwardConfig::drawPercent(0.999999), 99);
}

TEST(AwardConfigTest, ADayReadsFixedItemsThenPicksWithRageLevelsCappedByTheRoom) {
    pugi::xml_document day;
    ASSERT_TRUE(day.load_string(R"(<day id="3"><original><item key="gift" value="2"/></original>
        <random><items key="currency-soft"><o probability="100" value="25"/></items>
        <items key="other"><o probability="100" value="9"/></items>
        <items key="rage-level"><o probability="100" value="3"/></items></random></day>)"));
    // The configured 3 rage levels are cut to the room left and never go below zero: room 1 gives
    // 1, and room -2 gives 0.
    const std::pair<int, std::int32_t> rooms[] = {{5, 3}, {1, 1}, {0, 0}, {-2, 0}};
    for (auto [room, expected] : rooms) {
        AwardConfig config;
        config.deserialize(
            day.document_element(), [] { return 0.3; }, room);
        EXPECT_EQ(config.day, 3);
        // Four entries are configured but three arrive, because the group "other" yields no item.
        // A rage-level item cut to 0 still keeps its place.
        ASSERT_EQ(config.itemsList.size(), 3u) << room;
        EXPECT_EQ(config.itemsList[0].key(), "gift");
        EXPECT_EQ(config.itemsList[1].key(), "currency-soft");
        EXPECT_EQ(config.itemsList[1].value(), 25);
        EXPECT_EQ(config.itemsList[2].key(), "rage-level");
        EXPECT_EQ(config.itemsList[2].value(), expected) << room;
    }
}

struct NoonCase {
    const char* name;
    int offsetMinutes;
    std::int64_t nowOfDay;  // UTC time of day
    std::int64_t delay;
};

// The reminder says the bonus is here, so it waits for the next UTC day (when the reward exists) and
// then for the first local noon.
TEST(NotificationManagerTest, TheReminderIsAtTheFirstLocalNoonOfTheNextUtcDay) {
    // UTC+3 at 20:30Z: the next UTC day is 3.5 hours off and local noon is 09:00Z, which makes
    // 12.5 hours. For UTC+13 local noon is 23:00Z, so from 00:00Z it takes 24 + 23 = 47 hours. At
    // 11:59Z in UTC, today's noon is a minute away but is passed over for tomorrow's.
    const NoonCase cases[] = {
        {"UTC+3 at 20:30Z", 180, 20 * kHour + 30 * kMinute, 12 * kHour + 30 * kMinute},
        {"UTC-5 at 01:00Z", -300, 1 * kHour, 40 * kHour},
        {"UTC-11 at 00:00Z", -660, 0, 47 * kHour},
        {"UTC-11 at 22:00Z", -660, 22 * kHour, 25 * kHour},
        {"UTC at 11:59Z", 0, 12 * kHour - kMinute, kDay + kMinute},
        {"UTC at 12:00Z", 0, 12 * kHour, kDay},
        {"UTC at 18:00Z", 0, 18 * kHour, 18 * kHour},
        {"UTC+12 at 00:00Z, noon at the day's start", 720, 0, kDay},
        {"UTC+13 at 00:00Z", 780, 0, 47 * kHour},
        {"UTC+13 at 23:30Z", 780, 23 * kHour + 30 * kMinute, 23 * kHour + 30 * kMinute},
    };
    for (const auto& c : cases) {
        ManualWallClock clock(700 * kDay + c.nowOfDay, c.offsetMinutes);
        RecordingNotifications device;
        Words words;
        CommonManager::instance().setLocalizationManager(&words);
        NotificationManager manager(device, clock);
        manager.initialize();
        manager.initialize();  // a second start replaces the first reminder
        // Cleared before the assertions, since ASSERT_EQ may leave the test while words is about
        // to be destroyed.
        CommonManager::instance().setLocalizationManager(nullptr);
        ASSERT_EQ(device.scheduled.size(), 1u) << c.name;
        EXPECT_EQ(device.scheduled[0].type, 1);
        EXPECT_EQ(device.scheduled[0].title, "<notificationTitle>");
        EXPECT_EQ(device.scheduled[0].message, "<notificationMessage>");
        EXPECT_EQ(device.scheduled[0].delay, c.delay) << c.name;
        // Checks the rule apart from the table: the delivery time shifted to local time must fall
        // on noon.
        const std::int64_t local = clock.epochMs() + c.delay + c.offsetMinutes * kMinute;
        EXPECT_EQ(((local % kDay) + kDay) % kDay, 12 * kHour) << c.name;
        EXPECT_GE(clock.epochMs() + c.delay, 701 * kDay) << c.name << ": not before the next reward exists";
    }
}

TEST(NotificationManagerTest, WithoutLocalNotificationsNothingIsScheduledAndTheBootTimeIsUnknown) {
    ManualWallClock clock(kDay);
    RecordingNotifications device;
    device.supported = false;
    device.boot = 1234;
    NotificationManager manager(device, clock);
    manager.initialize();
    EXPECT_TRUE(device.scheduled.empty());
    // Not even a removal reaches a device without support.
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(manager.getTimeFromBoot(), -1);
    // The answer changes without another initialize(), so support is looked at when the boot time
    // is asked for.
    device.supported = true;
    EXPECT_EQ(manager.getTimeFromBoot(), 1234);
}

}  // namespace
}  // namespace quorvale

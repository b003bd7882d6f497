/*
 * Tests the event record and the values that go into it: its JSON form, ids, time stamps, play
 * context and environment facts. Records are written to JSON and read back, and altered copies of
 * a good record show which shapes the reader refuses. The time stamp test changes the TZ variable
 * of the whole process and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>

#include "analytics/telemetry/AppEnvironment.hpp"
#include "analytics/telemetry/DefaultEnvironment.hpp"
#include "analytics/telemetry/EventMessage.hpp"
#include "analytics/telemetry/TrackingContext.hpp"

namespace quorvale::telemetry {
namespace {

using nlohmann::json;

// The payload holds one value of each kind a record may carry, null included. sentTime is left
// unset, and the number is the same moment as the time text, with 123 milliseconds added.
EventMessage sample() {
    EventMessage m;
    m.eventName = "BeginSession";
    m.eventId = newUid();
    m.appId = "app";
    m.hostId = "host";
    m.SDK = "Quorvale.Analytics.SDK.1.1";
    m.payload = {{"Level", "Level3"}, {"Score", 12.5}, {"IsReplay", true}, {"Gone", nullptr}, {"Tries", 3}};
    m.eventTime = "2013-12-14T15:03:27+02:00";
    m.createTimeNumber = 1387026207123.0;
    return m;
}

TEST(EventRecord, JsonHasExactlyTheNineFieldsAndReadsBack) {
    EventMessage m = sample();
    json j = m.toJson();
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    // The comparison is by byte, so capitals come first and SDK leads the expected list.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"SDK", "appId", "createTimeNumber", "eventId", "eventName", "eventTime",
                                              "hostId", "payload", "sentTime"}));
    // An unset time is written as null rather than left out, which keeps the set of fields the
    // same for every event.
    EXPECT_TRUE(j["sentTime"].is_null());
    // The member is given a floating-point value, but the JSON has to carry a whole number, not
    // 1387026207123.0.
    EXPECT_TRUE(j["createTimeNumber"].is_number_integer());
    EXPECT_EQ(j["createTimeNumber"].get<std::int64_t>(), 1387026207123);

    auto back = EventMessage::fromJson(json::parse(toJsonText(j)));
    ASSERT_TRUE(back);
    // Comparing the whole JSON also covers the null payload entry, which has to survive the round
    // trip.
    EXPECT_EQ(back->toJson(), j);
}

TEST(EventRecord, OnlyTheRecordsShapeIsReadBack) {
    json good = sample().toJson();
    // Each of the named record cases changes a single thing in a good record, so a refusal can
    // only come from that change. The reader reports it with an empty result, not an exception.
    const std::pair<const char*, json> broken[] = {
        {"not an object", json::array({1, 2})},
        {"name is a number",
         [&] {
             auto j = good;
             j["eventName"] = 5;
             return j;
         }()},
        {"no creation time",
         [&] {
             auto j = good;
             j.erase("createTimeNumber");
             return j;
         }()},
        {"payload is a list",
         [&] {
             auto j = good;
             j["payload"] = json::array();
             return j;
         }()},
        {"payload nests an object",
         [&] {
             auto j = good;
             // The inner braces build an object with the member y. Payload values have to be
             // plain, so one nested object makes the whole record unreadable.
             j["payload"]["x"] = {{"y", 1}};
             return j;
         }()},
    };
    for (const auto& [what, j] : broken) EXPECT_FALSE(EventMessage::fromJson(j)) << what;
}

TEST(EventRecord, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    EventMessage m = sample();
    // The literal is split because a hex escape takes in every hex digit after it, and the c would
    // become part of \xfe.
    m.payload["Name"] = std::string(
        "ab\xff\xfe"
        "c");
    // By default, nlohmann's dump throws on invalid UTF-8. Here each of the two bad bytes becomes
    // U+FFFD, written as EF BF BD, and the text around them is kept.
    std::string text = toJsonText(m.toJson());
    auto back = EventMessage::fromJson(json::parse(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->payload["Name"],
              "ab\xEF\xBF\xBD\xEF\xBF\xBD"
              "c");
}

TEST(EventRecord, IdsAreUpperCaseUidsAndDiffer) {
    std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    std::string a = newUid(), b = newUid();
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_NE(a, b);
}

TEST(EventRecord, CompareByCreateTime) {
    EventMessage a, b;
    a.createTimeNumber = 5;
    b.createTimeNumber = 7;
    EXPECT_EQ(EventMessage::compareByCreateTime(a, b), -1);
    EXPECT_EQ(EventMessage::compareByCreateTime(b, a), 1);
    EXPECT_EQ(EventMessage::compareByCreateTime(a, a), 0);
}

// Time stamps carry the local clock and the true local offset, half-hour zones included.
TEST(TimeStamps, LocalClockWithTheTrueOffset) {
    const char* saved = std::getenv("TZ");
    // Copied at once, because the setenv calls below may invalidate the pointer that getenv
    // returned.
    std::string keep = saved ? saved : "";
    // 14 December 2013 13:03:27 UTC.
    auto date = std::chrono::system_clock::from_time_t(1387026207) + std::chrono::milliseconds(450);
    // POSIX zone strings state what to add to local time to reach UTC, so their sign is the
    // reverse of the offset printed: EET-2 is +02:00 and NST3:30 is -03:30.
    const std::pair<const char*, const char*> zones[] = {
        {"UTC0", "2013-12-14T13:03:27+00:00"},     {"EET-2", "2013-12-14T15:03:27+02:00"},
        {"IST-5:30", "2013-12-14T18:33:27+05:30"}, {"NST3:30", "2013-12-14T09:33:27-03:30"},
        {"AEST-10", "2013-12-14T23:03:27+10:00"},
    };
    for (auto [zone, expected] : zones) {
        setenv("TZ", zone, 1);
        // Makes the C library read the changed TZ before the next conversion.
        tzset();
        EXPECT_EQ(DateUtils::getTimeUtc(date), expected) << zone;
    }
    // A variable that was not set before is removed again, since an empty TZ is not the same as
    // none.
    if (saved) {
        setenv("TZ", keep.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    // The 450 milliseconds are missing from the time text but kept here: 1387026207 seconds times
    // 1000, plus 450.
    EXPECT_EQ(DateUtils::millisecondsOf(date), 1387026207450.0);
}

TEST(TrackingContextTest, PlaysStayKnownByIdAfterTheyEnd) {
    TrackingContext context("app", "host", false);
    EXPECT_NE(context.appInstanceId(), context.sessionId());
    EXPECT_FALSE(context.getGamePlayContext());

    context.setGamePlayContext({"A", "story", std::nullopt});
    EXPECT_EQ(context.getGamePlayContext()->gamePlayId, "A");
    // The same id overwrites the earlier entry; the lookup of A further down finds "hard", which
    // only this second one had.
    context.setGamePlayContext({"A", "arcade", "hard"});  // replaces the first, stays current
    EXPECT_EQ(context.getGamePlayContext()->gameMode, "arcade");

    context.setGamePlayContext({"B", std::nullopt, std::nullopt});
    // B is current by now, so clearing A must not end it. This protects a new play from a late end
    // of the previous one.
    context.clearGamePlayContext("A");  // not current: nothing changes
    EXPECT_EQ(context.gamePlayId(), "B");
    context.clearGamePlayContext("B");
    EXPECT_FALSE(context.getGamePlayContext());
    // Clearing ends only the current play; the entry stays available to a lookup by id.
    EXPECT_EQ(context.getGamePlayContext("B")->gamePlayId, "B");
    EXPECT_EQ(context.getGamePlayContext("A")->gameSubMode, "hard");
    EXPECT_FALSE(context.getGamePlayContext("C"));
}

TEST(Environment, ValuesAndTheDefaultAppVersion) {
    DeviceFacts facts{"Linux", 1280, 720, "de", "Desktop", "2.30.0"};
    // An empty version string is treated like a missing one, and both fall back to 1.1.
    DefaultEnvironment env("user", "device", std::string(), facts);
    EXPECT_EQ(env.appVersion(), "1.1");
    EXPECT_EQ(DefaultEnvironment("u", "d", std::nullopt, facts).appVersion(), "1.1");
    EXPECT_EQ(DefaultEnvironment("u", "d", "2.0.3", facts).appVersion(), "2.0.3");
    EXPECT_EQ(env.screenResolution(), "1280x720");
    EXPECT_EQ(env.player(), "Desktop version=2.30.0");
    EXPECT_EQ(env.SDK(), "Generic.Analytics.SDK.1.1");
    EXPECT_FALSE(env.isOffline());
    AppEnvironment app("user", "stored", "2.0.3", {}, facts);
    EXPECT_EQ(app.SDK(), "Quorvale.Analytics.SDK.1.1");
    EXPECT_EQ(app.deviceId(), "stored");
}

TEST(Environment, DeviceIdIsTheFirstRealHardwareAddress) {
    // The two flags tell whether the interface is up and whether it is the loopback.
    const NetworkInterface lo{"lo", true, true, "00:00:00:00:00:00"};
    const NetworkInterface down{"eth0", false, false, "11:22:33:44:55:66"};
    const NetworkInterface wifi{"wlan0", true, false, "AA:BB:CC:DD:EE:FF"};
    const NetworkInterface zero{"tun0", true, false, "00:00:00:00:00:00"};
    const NetworkInterface empty{"ppp0", true, false, ""};
    const NetworkInterface eth{"eth1", true, false, "12:34:56:78:9A:BC"};
    struct Case {
        std::vector<NetworkInterface> interfaces;
        std::string expected;
    } cases[] = {
        {{lo, down, wifi, eth}, "AA:BB:CC:DD:EE:FF"}, {{lo}, "stored"}, {{}, "stored"}, {{down}, "stored"},
        {{zero, empty, eth}, "12:34:56:78:9A:BC"},
    };
    for (const auto& c : cases) EXPECT_EQ(AppEnvironment::chooseDeviceId(c.interfaces, "stored"), c.expected);
    // This machine's own list never gives the loopback's address.
    EXPECT_NE(AppEnvironment::chooseDeviceId(AppEnvironment::listNetworkInterfaces(), "stored"), "00:00:00:00:00:00");
}

}  // namespace
}  // namespace quorvale::telemetry

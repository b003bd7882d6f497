// The mobile analytics service's session: started once, with the key of its setting, while the
// facade is built, and never spoken to again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analytics/AnalyticsFixture.hpp"
#include "analytics/IMobileAnalyticsSession.hpp"
#include "app/utils/Log.hpp"
#include "platform/Files.hpp"
#include "platform/Settings.hpp"
#include "support/TemporaryFolder.hpp"

namespace quorvale {
namespace {

using Sent = testing::RecordingTelemetryClient::Sent;

// The variable belongs to the whole test process, so TearDown has to unset it, or the next test
// would begin with a key.
constexpr const char* kKeyVariable = "QUORVALE_MOBILE_ANALYTICS_APP_KEY";
constexpr const char* kKey = "3f9a1c07b2e54d8a6f1e0c9-5b2d7e41-9c3a-4f86-b0d2-7a1e6c9f3b58";
constexpr const char* kNoKey = "no mobile analytics key";

// Writes each session start into the log the telemetry client writes into, to see their order.
class RecordingSession : public IMobileAnalyticsSession {
public:
    // Keeps only a reference, so the log has to outlive the session, which the facade owns.
    explicit RecordingSession(std::vector<Sent>& log) : log_(log) {}
    // The key is stored as a JSON string in the payload, where sessionStarts reads it back.
    void startSession(const std::string& appKey) override { log_.push_back({"startSession", appKey}); }

private:
    std::vector<Sent>& log_;
};

// Moves on by one character after each hit, so overlapping hits count as well: "aa" is found twice
// in "aaa". An empty part would count the text's length plus one.
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The settings file lives in a storage folder of the test's own.
struct MobileAnalyticsSession : testing::AnalyticsFixture {
    testing::TemporaryFolder folder{"quorvale-mobile-analytics"};
    // Destroyed before the members of the base fixture, the facade pointer among them. That works
    // because the base TearDown has destroyed the facade by then.
    std::vector<Sent> log;

    void SetUp() override {
        // Folder and settings come before the base SetUp, because that one already builds and
        // initializes a facade. The reload follows the folder change so that the settings are read
        // from the new place.
        platform::Files::setStorageFolder(folder.path());
        platform::Settings::reload();
        AnalyticsFixture::SetUp();
    }
    void TearDown() override {
        // The variable is unset and the folder put back before the last reload, so neither the key
        // nor the test's file carries over into later tests.
        unsetenv(kKeyVariable);
        AnalyticsFixture::TearDown();
        platform::Files::setStorageFolder({});
        platform::Settings::reload();
    }
    void writeSettings(const std::string& json) {
        // A failed write ends only this helper; the calling test goes on, already marked as
        // failed.
        ASSERT_TRUE(platform::Files::writeAtomic(folder.path() / "settings.json", json));
        platform::Settings::reload();
    }
    // A run of the whole facade: built, initialised, tagged, sent to the background and back, exited.
    void run(bool withSession = true) {
        // This client writes into the shared log too. The one built by the base SetUp does not, so
        // the log is still empty at the first run.
        auto recording = std::make_unique<testing::RecordingTelemetryClient>(log);
        client = recording.get();
        std::unique_ptr<IMobileAnalyticsSession> session;
        // With false the facade gets a null session and still has to go through all the steps
        // below.
        if (withSession) session = std::make_unique<RecordingSession>(log);
        analytics = std::make_unique<AnalyticsManager>(std::move(recording), std::move(session));
        analytics->initialize();
        analytics->onTagEvent("App - Launched", {{"State", "Launched"}});
        analytics->tagEventFromSummary("Level - Summary");
        analytics->onDeactivate();
        analytics->onActivate();
        analytics->onExiting();
    }
    // Picks the starts out of the shared log. The name is checked first because get<std::string>
    // throws on a payload that is an object, as those of telemetry events are.
    std::vector<std::string> sessionStarts() const {
        std::vector<std::string> keys;
        for (const Sent& s : log)
            if (s.name == "startSession") keys.push_back(s.payload.get<std::string>());
        return keys;
    }
};

TEST_F(MobileAnalyticsSession, StartsWhileTheFacadeIsBuiltBeforeAnyTelemetry) {
    // Has to be set before the facade is built: the constructor starts the session, so a later
    // change would come too late.
    setenv(kKeyVariable, kKey, 1);
    auto recording = std::make_unique<testing::RecordingTelemetryClient>(log);
    client = recording.get();
    analytics = std::make_unique<AnalyticsManager>(std::move(recording), std::make_unique<RecordingSession>(log));
    ASSERT_EQ(sessionStarts(), std::vector<std::string>{kKey}) << "started by the constructor";

    analytics->initialize();
    analytics->onExiting();
    // Stops the test before log[1] could read past the end. Entry 0 is the session start, so
    // BeginSession in entry 1 shows the order.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1].name, "BeginSession");
    EXPECT_EQ(log.back().name, "EndSession");
    EXPECT_EQ(sessionStarts().size(), 1u) << "initialising and exiting start no other session";
}

TEST_F(MobileAnalyticsSession, TheKeySettingDecidesTheStartAndOnlyAMissingKeyIsReported) {
    const std::string inFile = std::string(R"({"mobile_analytics_app_key": ")") + kKey + "\"}";
    // A run either starts one session or reports the missing key once, so reports is 1 exactly
    // where starts is empty. In the last case the variable is set but empty, and that is enough to
    // hide the key in the file; only an unset variable lets the file decide.
    const struct Case {
        const char* name;
        std::string settingsFile;
        const char* key;  // in the environment; nullptr: not there
        std::vector<std::string> starts;
        int reports;
    } cases[] = {
        {"no setting", "{}", nullptr, {}, 1},
        {"an empty setting", "{}", "", {}, 1},
        {"a key in the environment", "{}", kKey, {kKey}, 0},
        {"a key in the settings file", inFile, nullptr, {kKey}, 0},
        {"the environment over the file", inFile, "", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.settingsFile);
        if (c.key != nullptr) {
            setenv(kKeyVariable, c.key, 1);
        } else {
            unsetenv(kKeyVariable);
        }
        // Both logs are emptied for each case, or the starts and reports of earlier cases would
        // add up.
        log.clear();
        Log::clear();
        run();
        EXPECT_EQ(sessionStarts(), c.starts);
        EXPECT_EQ(occurrences(Log::log(), kNoKey), c.reports) << Log::log();
        EXPECT_EQ(occurrences(Log::log(), kKey), 0) << "the key is never logged";
    }
}

TEST_F(MobileAnalyticsSession, AFacadeWithoutTheServiceReportsNoMissingKey) {
    // The key is missing as in the first case of the test above; only the null session makes the
    // difference.
    unsetenv(kKeyVariable);
    Log::clear();
    run(false);
    EXPECT_TRUE(sessionStarts().empty());
    EXPECT_EQ(occurrences(Log::log(), kNoKey), 0) << Log::log();
}

}  // namespace
}  // namespace quorvale

/*
 * Tests the event queue that keeps one .txt file per event in a folder, and the wrappers that add
 * caps, validation and transactions to it. An event enters at the outermost wrapper and reaches
 * the disk only if every layer lets it through. Building a second queue over the same folder plays
 * the part of a restart. Several tests compare the count in memory with the files on disk, and
 * some read the collected diagnostic lines to tell a silent refusal from a logged one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "analytics/telemetry/AppFileSystem.hpp"
#include "analytics/telemetry/DefaultEnvironment.hpp"
#include "analytics/telemetry/Diagnostics.hpp"
#include "analytics/telemetry/PersistentQueue.hpp"
#include "analytics/telemetry/TelemetryFixture.hpp"
#include "platform/Files.hpp"
#include "support/TemporaryFolder.hpp"

namespace quorvale::telemetry {
namespace {

namespace fs = std::filesystem;

// Gives every event a fresh id, so events that share a name still get files of their own. The time
// text is fixed; the order after a load depends on the created number alone.
EventMessage event(const std::string& name, double created, nlohmann::json payload = nullptr) {
    EventMessage m;
    m.eventName = name;
    m.eventId = newUid();
    m.createTimeNumber = created;
    m.eventTime = "2026-12-27T23:00:00+00:00";
    m.payload = std::move(payload);
    return m;
}

// Gives each test its own folder, environment and log. The folder is declared before the file
// system because members are initialised in declaration order and the path comes from it.
struct QueueTest : ::testing::Test {
    testing::TemporaryFolder folder{"quorvale-queue"};
    AppFileSystem files{folder.path() / "AnalyticsEvents"};
    DefaultEnvironment environment{"user", "device", "2.0.3", test::fixedFacts()};
    std::vector<std::string> lines;

    void SetUp() override {
        // The sink captures this fixture, so TearDown has to replace it before the fixture and its
        // lines are destroyed.
        Diagnostics::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override { Diagnostics::setSink({}); }

    // Wraps from the inside out: the store, then validation, then the cap. An enqueue therefore
    // meets the cap first, and an event refused there is never validated. The tests switch the
    // fixture's environment offline after the chain is built, and the cap follows.
    std::unique_ptr<IPersistentQueue> chain(const Limits& limits) {
        std::unique_ptr<IPersistentQueue> q = std::make_unique<PersistentQueue>(files);
        q = std::make_unique<SilentValidationQueue>(std::move(q), limits);
        return std::make_unique<LimitedQueue>(std::move(q), environment, limits);
    }
    std::size_t filesWith(const std::string& extension) const {
        std::size_t n = 0;
        // extension() gives only the last suffix, so HALF.txt.tmp counts as .tmp and not as .txt.
        for (const auto& e : fs::directory_iterator(folder.path() / "AnalyticsEvents"))
            if (e.path().extension() == extension) ++n;
        return n;
    }
};

TEST_F(QueueTest, OfflineCapDropsSilentlyAndTheStoredCapHoldsOnlineToo) {
    // The first number, 200, is the offline cap; the last, 210, is the stored cap that applies
    // online as well.
    Limits limits(200, 20, 1000, 50, 50, 255, 210);
    auto queue = chain(limits);
    for (int i = 0; i < 200; ++i) queue->enqueue(event("E", i));
    environment.setOffline(true);
    queue->enqueue(event("E", 200));
    queue->enqueue(event("", 201));  // invalid too: the cap comes first, so not a word
    EXPECT_EQ(queue->count(), 200u);
    // The nameless event would have made the validation layer log a line containing "enqueue", so
    // zero such lines shows that the cap stopped it earlier.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("enqueue") != std::string::npos; }),
              0);

    environment.setOffline(false);
    // The queue holds 200, so the first ten of these fit and the other ten are refused at 210. The
    // ten refusals together leave a single LimitedQueue line.
    for (int i = 0; i < 20; ++i) queue->enqueue(event("E", 300 + i));
    EXPECT_EQ(queue->count(), 210u);  // online, but the folder stops at the stored cap
    EXPECT_EQ(filesWith(".txt"), 210u);
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("LimitedQueue") != std::string::npos; }),
        1);
}

TEST_F(QueueTest, ALoadedQueueOverTheOfflineCapAcceptsNothingOfflineUntilItShrinks) {
    {
        // Online, the default limits let 250 events in, which is more than the offline cap allows.
        // The inner scope then destroys this queue and leaves its files for the next one to load.
        auto queue = chain(Limits::DEFAULT());
        for (int i = 0; i < 250; ++i) queue->enqueue(event("E", i));
    }
    auto queue = chain(Limits::DEFAULT());
    ASSERT_EQ(queue->count(), 250u);
    environment.setOffline(true);
    queue->enqueue(event("E", 999));
    EXPECT_EQ(queue->count(), 250u);
    // 250 less 51 leaves 199, one below the offline cap of 200, so exactly one more event fits.
    // After only 50 removals the queue would still be at the cap and refuse it.
    for (int i = 0; i < 51; ++i) queue->dequeue();
    queue->enqueue(event("E", 999));
    EXPECT_EQ(queue->count(), 200u);
}

TEST_F(QueueTest, Validation) {
    Limits game(200, 20, 1000, 50, 50, 255);
    // Limits has ceilings of its own: 255 is lowered to 100 here, and an event name length of 80
    // becomes 50 below. A smaller value such as 60 is kept as given.
    EXPECT_EQ(game.maxPayloadValueLength(), 100);
    EXPECT_EQ(Limits(1, 1, 1, 80, 70, 60).maxEventNameLength(), 50);
    EXPECT_EQ(Limits(1, 1, 1, 80, 70, 60).maxPayloadValueLength(), 60);
    ValidatorBase validator(std::make_unique<PersistentQueue>(files), game);

    auto repeat = [](const char* piece, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += piece;
        return s;
    };
    // Each ü takes two bytes, so this name is 100 bytes long yet counts as 50. The characters
    // outside the basic plane count as two each, as in UTF-16: 25 of them make 50 and pass, 26
    // make 52 and fail.
    const std::string umlauts50 = repeat("\xC3\xBC", 50);
    // Pairs of cases sit on either side of a limit and show that a length equal to the limit is
    // still accepted. The expected text is compared in full, so the wording and the number in it
    // are part of the contract.
    struct Case {
        const char* what;
        EventMessage message;
        const char* error;  // nullptr: valid
    } cases[] = {
        {"name of 50", event(std::string(50, 'n'), 1), nullptr},
        {"name of 50 two-byte characters", event(umlauts50, 1), nullptr},
        {"name of 25 characters outside the basic plane", event(repeat("\xF0\x9F\x8E\xAE", 25), 1), nullptr},
        {"name of 26 of them", event(repeat("\xF0\x9F\x8E\xAE", 26), 1),
         "Event names must be less than 50 characters."},
        {"name of 51", event(std::string(51, 'n'), 1), "Event names must be less than 50 characters."},
        {"blank name", event("  \t", 1), "EventName must not be null."},
        {"blank key", event("E", 1, {{"   ", "x"}}), "Key must not be null."},
        {"key of 51", event("E", 1, {{std::string(51, 'k'), "x"}}), "Key must be less than 50 characters."},
        {"null value", event("E", 1, {{"K", nullptr}}), nullptr},
        {"value of 100", event("E", 1, {{"K", std::string(100, 'v')}}), nullptr},
        {"value of 101", event("E", 1, {{"K", std::string(101, 'v')}}),
         "Value for K must be less than 100 characters."},
        {"boolean", event("E", 1, {{"B", true}}), nullptr},
        {"long app id",
         [] {
             // The helper leaves appId unset, so it is filled in here. The length limit for
             // payload values covers this field too.
             auto m = event("E", 1);
             m.appId = std::string(101, 'a');
             return m;
         }(),
         "Value for AppId must be less than 100 characters."},
    };
    // Numbers are measured by their decimal text.
    ValidatorBase short4(std::make_unique<PersistentQueue>(files), Limits(1, 1, 1, 50, 50, 4));
    // With a limit of 4, the texts 1234, 0.25 and true just fit, while 12345, 0.125 and false have
    // five characters and are refused. Booleans are measured as text like the numbers.
    EXPECT_NO_THROW(short4.assertIsValid(event("E", 1, {{"N", 1234}, {"R", 1.0}, {"Q", 0.25}, {"B", true}})));
    EXPECT_THROW(short4.assertIsValid(event("E", 1, {{"N", 12345}})), std::invalid_argument);
    EXPECT_THROW(short4.assertIsValid(event("E", 1, {{"R", 0.125}})), std::invalid_argument);
    EXPECT_THROW(short4.assertIsValid(event("E", 1, {{"B", false}})), std::invalid_argument);

    for (const auto& c : cases) {
        if (c.error == nullptr) {
            EXPECT_NO_THROW(validator.assertIsValid(c.message)) << c.what;
            continue;
        }
        try {
            validator.assertIsValid(c.message);
            // Reached only when nothing was thrown; without it, a wrongly accepted event would
            // pass unnoticed.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.error) << c.what;
        }
    }
}

TEST_F(QueueTest, SilentAndBreakingValidation) {
    Limits limits = Limits::DEFAULT();
    SilentValidationQueue silent(std::make_unique<PersistentQueue>(files), limits);
    // Drops whatever was logged so far, so that the size check below counts only the line from
    // this enqueue.
    lines.clear();
    silent.enqueue(event(std::string(51, 'n'), 1));
    EXPECT_EQ(silent.count(), 0u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "SilentValidationQueue => enqueue :: Event names must be less than 50 characters.");
    BreakingValidationQueue breaking(std::make_unique<PersistentQueue>(files), limits);
    // This wrapper lets the exception reach the caller instead of logging it, and here too nothing
    // is stored.
    EXPECT_THROW(breaking.enqueue(event("", 1)), std::invalid_argument);
    EXPECT_EQ(breaking.count(), 0u);
}

TEST_F(QueueTest, TransactionsCommitWhatWasReadAndRollBackToTheSameQueue) {
    PersistentQueue queue(files);
    for (int i = 0; i < 25; ++i) queue.enqueue(event("E" + std::to_string(i), i));
    {
        // Reads through the transaction advance its own view; after the rollback, the queue and
        // its files are complete again.
        TransactionalQueue t(queue);
        EXPECT_EQ(t.count(), 25u);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(t.dequeue()->eventName, "E" + std::to_string(i));
        t.rollback();
        EXPECT_EQ(queue.count(), 25u);
        EXPECT_EQ(filesWith(".txt"), 25u);
    }
    TransactionalQueue t(queue);
    for (int i = 0; i < 20; ++i) t.dequeue();
    t.enqueue(event("Late", 100));
    queue.enqueue(event("Appended", 101));  // the builder appends while the batch is in flight
    // 25 events less 20 read, plus Late held by the transaction and Appended put straight into the
    // queue, make 7.
    EXPECT_EQ(t.count(), 7u);
    // Commit removes the 20 events that were read and only then adds Late. Late therefore follows
    // Appended although its created number is lower: sorting by creation happens on load, not on
    // enqueue.
    t.commit();
    ASSERT_EQ(queue.count(), 7u);
    EXPECT_EQ(queue.take(0)->eventName, "E20");
    EXPECT_EQ(queue.take(5)->eventName, "Appended");
    EXPECT_EQ(queue.take(6)->eventName, "Late");
    EXPECT_EQ(filesWith(".txt"), 7u);

    AppFileSystem noFiles(folder.path() / "none");
    PersistentQueue empty(noFiles);
    TransactionalQueue none(empty);
    EXPECT_FALSE(none.dequeue());
    EXPECT_EQ(none.count(), 0u);
}

TEST_F(QueueTest, RestartLoadsEveryEventInCreationOrderAndNoIdentityFile) {
    {
        PersistentQueue queue(files);
        for (double t : {30.0, 10.0, 20.0}) queue.enqueue(event("E" + std::to_string(int(t)), t));
        // Saved in the same folder as the events, so the load has to tell it apart; the count of 3
        // below shows that it is not taken for one.
        files.saveData("UserId", std::string("USER"));
        // Removes E30, the first one enqueued, whose file stays behind.
        queue.removeAt(0);  // memory only: it comes back
    }
    EXPECT_EQ(filesWith(".tmp"), 0u);
    PersistentQueue queue(files);
    ASSERT_EQ(queue.count(), 3u);
    EXPECT_EQ(queue.take(0)->eventName, "E10");
    EXPECT_EQ(queue.take(1)->eventName, "E20");
    EXPECT_EQ(queue.take(2)->eventName, "E30");
    EXPECT_EQ(std::get<std::string>(*files.loadData("UserId")), "USER");
}

TEST_F(QueueTest, AnUnreadableFileIsSetAsideAndTheRestLoads) {
    const fs::path dir = folder.path() / "AnalyticsEvents";
    std::vector<EventMessage> good{event("A", 1), event("B", 2), event("C", 3)};
    {
        PersistentQueue queue(files);
        for (const auto& m : good) queue.enqueue(m);
    }
    // Cut short by a crash, a foreign shape, a record under another name, an unfinished write.
    const fs::path cut = dir / (good[1].eventId + ".txt");
    // Read before the stream below opens the file, because opening with trunc empties it.
    std::string bytes = *platform::Files::read(cut);
    // The temporary stream is closed at the end of the statement, so the shortened file is
    // complete before the queue loads it.
    std::ofstream(cut, std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(dir / "FOREIGN.txt") << R"({"alias":"Something","value":{"eventName":"X"}})";
    // A valid copy of C, but the file name does not match the id inside. Setting it aside keeps C
    // from being loaded twice.
    std::ofstream(dir / "RENAMED.txt") << *platform::Files::read(dir / (good[2].eventId + ".txt"));
    std::ofstream(dir / "HALF.txt.tmp") << "{";

    PersistentQueue queue(files);
    ASSERT_EQ(queue.count(), 2u);
    EXPECT_EQ(queue.take(0)->eventName, "A");
    EXPECT_EQ(queue.take(1)->eventName, "C");
    EXPECT_TRUE(fs::exists(dir / (good[1].eventId + ".unreadable")));
    EXPECT_TRUE(fs::exists(dir / "FOREIGN.unreadable"));
    EXPECT_TRUE(fs::exists(dir / "RENAMED.unreadable"));
    // An unfinished write is deleted rather than set aside, so it is not among the 3 files in the
    // log line.
    EXPECT_FALSE(fs::exists(dir / "HALF.txt.tmp"));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "AppFileSystem => loadStorage :: 2 messages loaded, 3 unreadable files set aside"),
              lines.end());
}

TEST_F(QueueTest, NamesNeverLeaveTheFolder) {
    // Followed literally, this name would put escape.txt one level above the events folder, which
    // is where the next line looks.
    files.saveData("../escape", std::string("x"));
    EXPECT_FALSE(fs::exists(folder.path() / "escape.txt"));
    EXPECT_FALSE(files.loadData("../escape"));
    EXPECT_EQ(std::get<std::string>(files.loadOrSetDefaultData("DeviceId", std::string("NEW"))), "NEW");
    // The first call stored NEW, so the second returns that and ignores its own default.
    EXPECT_EQ(std::get<std::string>(files.loadOrSetDefaultData("DeviceId", std::string("OTHER"))), "NEW");
    files.clear();
    EXPECT_FALSE(fs::exists(folder.path() / "AnalyticsEvents"));
}

}  // namespace
}  // namespace quorvale::telemetry

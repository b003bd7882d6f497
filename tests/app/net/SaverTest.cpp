/*
 * Checks Saver against a real temporary folder, on a clock that moves when a test advances it. A
 * save is accepted or refused by the call itself, while the outcome of an accepted one reaches its
 * callback when the runtime is advanced, so the tests look at the state on both sides of
 * advance(). The fixture points the process-wide storage folder at a fresh directory and resets it
 * afterwards, which keeps the tests apart.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <pugixml.hpp>

#include "app/net/Saver.hpp"
#include "platform/Clock.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {
namespace {

namespace fs = std::filesystem;
using platform::Files;

struct SaverTest : ::testing::Test {
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime{clock};
    fs::path folder;

    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array; afterwards
        // it holds the real path.
        char pattern[] = "/tmp/quorvale-saver-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        Files::setStorageFolder(folder);
    }
    void TearDown() override {
        Files::setStorageFolder({});
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

TEST_F(SaverTest, WritesIntoTheStorageFolderAndReportsOnALaterTurn) {
    Saver saver(runtime);
    std::vector<bool> results;
    // The explicit length of 8 keeps the embedded zero byte; built from the literal alone, the
    // string would end after "bin".
    const std::string bytes("bin\0ary\xff", 8);
    ASSERT_TRUE(saver.saveTo("update1/a/b/c.png", bytes, [&](bool ok) { results.push_back(ok); }));
    EXPECT_TRUE(saver.isBusy());
    EXPECT_TRUE(results.empty());
    // One write at a time: a second one is refused while the first is under way.
    EXPECT_FALSE(saver.saveTo("other.xml", std::string("x"), [&](bool ok) { results.push_back(ok); }));
    runtime.advance(16);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(saver.isBusy());
    EXPECT_EQ(Files::read(folder / "update1/a/b/c.png"), bytes);
    EXPECT_FALSE(fs::exists(folder / "other.xml"));

    pugi::xml_document doc;
    doc.append_child("updates").append_attribute("gameversion") = "2.0";
    ASSERT_TRUE(saver.saveTo("d.xml", doc, [&](bool ok) { results.push_back(ok); }));
    runtime.advance(16);
    EXPECT_EQ(Files::read(folder / "d.xml"), std::string("<updates gameversion=\"2.0\"/>"));
    EXPECT_FALSE(saver.saveTo("e.xml", pugi::xml_node(), {}));  // no data
}

TEST_F(SaverTest, RefusesNamesOutsideTheFolderAndReportsFailedWrites) {
    Saver saver(runtime);
    for (const char* name : {"../x.xml", "/tmp/x.xml", "a/../../x.xml", ""})
        EXPECT_FALSE(saver.saveTo(name, std::string("x"), {})) << name;
    EXPECT_FALSE(saver.isBusy());

    ASSERT_TRUE(Files::writeAtomic(folder / "plain.xml", "<p/>"));
    std::vector<bool> results;
    // The name stays inside the folder, so the call accepts it. plain.xml is a file and cannot
    // hold inner.xml, so the failure shows up in the callback.
    ASSERT_TRUE(saver.saveTo("plain.xml/inner.xml", std::string("x"), [&](bool ok) { results.push_back(ok); }));
    runtime.advance(16);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(saver.isBusy());
}

TEST_F(SaverTest, DestroyForgetsTheCallback) {
    Saver saver(runtime);
    int calls = 0;
    ASSERT_TRUE(saver.saveTo("x.xml", std::string("x"), [&](bool) { ++calls; }));
    saver.destroy();
    runtime.advance(16);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(saver.isBusy());
}

}  // namespace
}  // namespace quorvale

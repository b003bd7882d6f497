/*
 * Checks how the ninja plays its movie sequences: order, sounds, interruption, the idle loop at
 * the end, and what happens when the movie service is late or lacks a movie. The fixture's
 * scripted service logs the requests it gets, and the tests move the clock by hand, one movie
 * length at a time. A last test leaves the fixture aside and compares the ninja's movie names with
 * the baked libraries on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include "RageTestSupport.hpp"

#include "platform/Juggler.hpp"
#include "platform/files/ZipReader.hpp"
#include "screens/rage/VevadAnimations.hpp"

namespace quorvale {
namespace {

using testing::RageFixture;
using testing::RageFlump;

// RageFixture is built before these members, so the services are registered by the time the ninja
// is created. The ninja is disposed in this destructor, before the fixture withdraws them.
struct VevadAnimationsTest : RageFixture, ::testing::Test {
    std::shared_ptr<VevadAnimations> ninja = stage->addChild(std::make_shared<VevadAnimations>());
    int readies = 0;

    VevadAnimationsTest() {
        // Listening has to start before init(): when the service answers at once, READY is sent
        // during that call.
        ninja->addEventListener(VevadAnimations::READY, this, [this](platform::Event&) { ++readies; });
    }
    ~VevadAnimationsTest() { ninja->dispose(); }

    std::vector<std::string> moviesAsked() const { return flump.asked(VevadAnimations::LIBRARY); }
    // Sounds played since the mark.
    std::vector<std::string> soundsSince(std::size_t mark) const {
        return {rageSounds.played.begin() + static_cast<long>(mark), rageSounds.played.end()};
    }
    // One movie's length, and a little more.
    void oneMovie() { runtime.advance(RageFlump::MOVIE_MS + 20); }
};

TEST_F(VevadAnimationsTest, ASequencePlaysEachMovieOnceWithItsSoundThenLoopsIdleSilently) {
    ninja->init();
    EXPECT_TRUE(ninja->isReady());
    EXPECT_EQ(readies, 1);
    EXPECT_EQ(moviesAsked(), std::vector<std::string>{"vevad_run"}) << "init only learns that the library is there";
    EXPECT_EQ(ninja->movie(), nullptr) << "and shows nothing";

    const std::size_t mark = rageSounds.played.size();
    ninja->showByTypes({"vevad_firedUp", "vevad_power_timeUp", "vevad_power_sword"});
    // The first movie is on show as soon as the sequence starts, so three steps give four entries,
    // the last being idle.
    std::vector<std::string> shown{ninja->currentType()};
    for (int i = 0; i < 3; ++i) {
        oneMovie();
        shown.push_back(ninja->currentType());
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"vevad_firedUp", "vevad_power_timeUp", "vevad_power_sword", "vevad_idle"}));
    EXPECT_EQ(soundsSince(mark),
              (std::vector<std::string>{"ragePanelFlameUp", "ragePanelEarnPower", "ragePanelEarnPower"}));
    auto idle = ninja->movie();
    ASSERT_NE(idle, nullptr);
    // Twelve lengths of the idle movie. Comparing the pointer shows that the same movie object
    // keeps running and isn't replaced on each round.
    runtime.advance(3000);
    EXPECT_EQ(ninja->movie(), idle) << "idle loops";
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_EQ(soundsSince(mark).size(), 3u);
}

TEST_F(VevadAnimationsTest, RunOutPlaysSilentlyAndLeavesNothing) {
    ninja->init();
    const std::size_t mark = rageSounds.played.size();
    ninja->showByType("vevad_run_out");
    EXPECT_EQ(ninja->currentType(), "vevad_run_out");
    ASSERT_NE(ninja->movie(), nullptr);
    oneMovie();
    EXPECT_EQ(ninja->movie(), nullptr);
    EXPECT_EQ(ninja->numChildren(), 0);
    EXPECT_TRUE(soundsSince(mark).empty());
    EXPECT_EQ(moviesAsked().back(), "vevad_run_out") << "no idle after running out";
}

TEST_F(VevadAnimationsTest, ANewSequenceCutsTheMovieOnShowAndAnUnknownKeyChangesNothing) {
    ninja->init();
    // The fixture's powers hold only rage-increase-time-10, yet this key still finds its movie.
    ninja->showByRageKey("rage-increase-time-20");
    auto power = ninja->movie();
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(ninja->currentType(), "vevad_power_timeUp");
    // 100 of 250 ms, so the movie is still running when the next calls come.
    runtime.advance(100);
    ninja->showByRageKey("no-such-power");
    EXPECT_EQ(ninja->movie(), power);
    ninja->showByType("vevad_coolDown");
    EXPECT_TRUE(power->isDisposed()) << "cut off at once";
    oneMovie();
    EXPECT_EQ(ninja->currentType(), "vevad_idle");
    // By now 370 ms have passed, more than the cut movie's 250, so a sequence still alive would
    // have asked for an idle of its own.
    const auto asked = moviesAsked();
    EXPECT_EQ(std::vector<std::string>(asked.end() - 3, asked.end()),
              (std::vector<std::string>{"vevad_power_timeUp", "vevad_coolDown", "vevad_idle"}))
        << "the cut sequence never went on to its own idle";
    // An unknown key yields an empty string in its place, which keeps the results lined up with
    // the keys.
    EXPECT_EQ(ninja->getAnimationTypesFromRageKeys({"rage-increase-time-20", "nothing", "rage-backpack"}),
              (std::vector<std::string>{"vevad_power_timeUp", "", "vevad_power_backpack"}));
}

TEST_F(VevadAnimationsTest, WhileTheServiceWaitsOnlyTheNewestSequenceIsShown) {
    // Pausing before init() leaves the ninja's first request unanswered, so both sequences below
    // arrive before it is ready.
    flump.pause();
    ninja->init();
    EXPECT_FALSE(ninja->isReady());
    ninja->showByTypes({"vevad_firedUp", "vevad_power_sword"});
    ninja->showByType("vevad_coolDown");
    flump.resume();
    EXPECT_TRUE(ninja->isReady());
    EXPECT_EQ(ninja->currentType(), "vevad_coolDown");
    oneMovie();
    EXPECT_EQ(ninja->currentType(), "vevad_idle");
    for (const std::string& name : moviesAsked())
        EXPECT_NE(name, "vevad_power_sword") << "the first sequence never went on";
}

TEST_F(VevadAnimationsTest, AMovieTheLibraryCannotGiveCountsAsPlayedAtOnce) {
    flump.missing = {"vevad_power_timeUp"};
    ninja->init();
    ninja->showByTypes({"vevad_firedUp", "vevad_power_timeUp", "vevad_power_sword"});
    // One length covers vevad_firedUp alone; the missing movie takes no time, so the third is
    // already showing.
    oneMovie();
    EXPECT_EQ(ninja->currentType(), "vevad_power_sword") << "the missing movie is skipped";
    oneMovie();
    EXPECT_EQ(ninja->currentType(), "vevad_idle");

    // No library at all: ready all the same, every sequence ends at once with nothing shown.
    flump.mode = RageFlump::Mode::Missing;
    // A fresh ninja is needed because the first has already become ready. The fixture disposes
    // only its own, so this one is disposed by hand.
    auto other = stage->addChild(std::make_shared<VevadAnimations>());
    other->init();
    EXPECT_TRUE(other->isReady());
    EXPECT_NO_THROW(other->showByTypes({"vevad_firedUp", "vevad_power_magnet"}));
    EXPECT_EQ(other->movie(), nullptr);
    EXPECT_EQ(other->currentType(), "");
    other->dispose();
}

TEST(VevadAnimationsContent, TheBakedLibraryHoldsEveryMovieTheNinjaAsksFor) {
    // A name the library lacks would leave the ninja without that movie: the baked library is checked.
    for (const std::string scale : {"1x", "2x"}) {
        std::ifstream in(std::filesystem::path(QUORVALE_BAKED_CONTENT) / "assets" / scale /
                             "panels/rage/animations/rageMeter_differentPower.zip",
                         std::ios::binary);
        ASSERT_TRUE(in) << scale << ": the library was not baked";
        std::ostringstream bytes;
        bytes << in.rdbuf();
        platform::ZipReader zip;
        ASSERT_TRUE(zip.read(bytes.str())) << zip.error();
        // Stays empty if the archive has no library.json, and then each name below fails.
        std::set<std::string> ids;
        for (const auto& entry : zip.entries()) {
            if (entry.name != "library.json") continue;
            const nlohmann::json library = nlohmann::json::parse(entry.bytes);
            for (const auto& movie : library["movies"]) ids.insert(movie["id"].get<std::string>());
        }
        // Checked in one direction only: further movies in the library do no harm.
        for (const std::string& name : VevadAnimations::movieNames())
            EXPECT_EQ(ids.count(name), 1u) << scale << " " << name;
    }
}

}  // namespace
}  // namespace quorvale

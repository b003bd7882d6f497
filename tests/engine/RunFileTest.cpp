// Recorded runs: the text form, the recorder and the player.
#include "EngineTestSupport.hpp"
#include "engine/controls/ScriptedGestureSource.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/headless/RunFile.hpp"
#include "engine/headless/RunRecorder.hpp"

namespace {

using namespace engine_test;

// The events cover all three kinds, both phases, two gestures on one tick and fractional numbers,
// so a text form that lost one of these would fail the comparison.
RunFile sample() {
    RunFile run;
    run.level = "floor1/test01";
    // The highest bit is set, so the value needs the full unsigned 64 bits and would not fit a
    // signed number.
    run.checksum = 0x9f3a51c2e07b44d1ull;
    run.seed = 42;
    run.ticks = 900;
    run.events = {{0, RunEvent::Kind::Press, 40, 452.5, "", 0, "moved"},
                  {0, RunEvent::Kind::Swipe, 0, 0, "top_right", 20.25, "moved"},
                  {30, RunEvent::Kind::Lift, 40, 452, "", 0, "moved"},
                  {31, RunEvent::Kind::Swipe, 0, 0, "left", 3, "ended"}};
    return run;
}

TEST(RunFile, TheTextFormReadsBackTheSame) {
    const RunFile run = sample();
    const std::string text = run.text();
    // The checksum is written as bare hexadecimal digits, without 0x.
    EXPECT_NE(text.find("checksum 9f3a51c2e07b44d1\n"), std::string::npos);
    EXPECT_NE(text.find("0 swipe top_right 20.25 moved\n"), std::string::npos);
    std::string error;
    // The comment and the blank line stand before the header, so they must be skipped before the
    // first real line is looked for.
    const auto back = RunFile::parse("# a comment\n\n" + text, error);
    ASSERT_TRUE(back) << error;
    // The whole record is compared, including fields the text leaves out: a press has to come back
    // with an empty direction, strength 0 and phase "moved".
    EXPECT_EQ(*back, run);
    EXPECT_EQ(RunFile::checksumOf("abc"), RunFile::checksumOf("abc"));
    EXPECT_NE(RunFile::checksumOf("abc"), RunFile::checksumOf("abd"));
}

TEST(RunFile, MalformedRunsAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", "not a run file"},
        {"level a\n", "line 1: a run file begins"},
        {"run 2\n", "run format 2 is not known"},
        {"run 1\nseed 1\n", "names no level"},
        {"run 1\nlevel ../../etc/passwd\n", "line 2: level \"../../etc/passwd\" is not a level name"},
        {"run 1\nlevel /abs\n", "not a level name"},
        {"run 1\nlevel a\nchecksum xyz\n", "checksum is not hexadecimal"},
        {"run 1\nlevel a\nseed -1\n", "seed is not a whole number"},
        {"run 1\nlevel a\nticks 0\n", "ticks must be from 1"},
        {"run 1\nlevel a\n5 press 1 2\n4 lift 1 2\n", "line 4: ticks go backwards"},
        {"run 1\nlevel a\n5 press 1\n", "a gesture is"},
        {"run 1\nlevel a\n5 press one 2\n", "a point is two numbers"},
        {"run 1\nlevel a\n5 swipe Left! 3 moved\n", "is not a key"},
        {"run 1\nlevel a\n5 swipe left -3 moved\n", "strength"},
        {"run 1\nlevel a\n5 swipe left 3 sideways\n", "phase must be"},
        {"run 1\nlevel a\njump 5\n", "is neither a setting nor a tick number"},
        {"run 1\nlevel a\n99999999 press 1 1\n", "is neither a setting nor a tick number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        // A refused text gives an empty result and puts the reason in error.
        EXPECT_FALSE(RunFile::parse(c.text, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// Remembers what reaches the controls.
struct RecordingSink final : IGestureSink {
    // One line of text per gesture, in order of arrival, so a whole sequence can be compared at
    // once.
    std::vector<std::string> heard;
    void onSwipe(const SwipeInput& s) override {
        heard.push_back("swipe " + s.direction + " " + formatNumber(s.strength) + " " + s.touchPhase);
    }
    void onPress(double x, double y) override { heard.push_back("press " + formatNumber(x) + " " + formatNumber(y)); }
    void onLift(double x, double y) override { heard.push_back("lift " + formatNumber(x) + " " + formatNumber(y)); }
};

// The recorder stands between the live source and the controls: it passes gestures on unchanged
// and keeps its own copy, stamped with the current tick.
TEST(RunRecorder, RecordsWhatTheControlsHearAndThePlayerGivesItBack) {
    ScriptedGestureSource live;
    // The recorder reads this through the lambda at each gesture, so the test moves time by
    // assigning to it.
    long tick = 0;
    // Stage points are twice the world here.
    RunRecorder recorder(
        live, [&] { return tick; },
        [](double x, double y) {
            // A press at stage point 100, 60 is stored as 50, 30.
            return Vec2{x / 2, y / 2};
        });
    RecordingSink controls;
    recorder.connect(controls, {});
    recorder.applyScheme("hanging");
    EXPECT_EQ(live.scheme(), "hanging") << "schemes pass through";
    tick = 3;
    live.press(100, 60);
    live.swipe("right", 20);
    tick = 9;
    live.lift(104, 60);
    // The controls hear the original stage points; halving applies to the stored copy alone.
    EXPECT_EQ(controls.heard, (std::vector<std::string>{"press 100 60", "swipe right 20 moved", "lift 104 60"}));
    const RunFile& run = recorder.run();
    ASSERT_EQ(run.events.size(), 3u);
    EXPECT_EQ(run.events[0].tick, 3);
    EXPECT_EQ(run.events[0].x, 50) << "points in world units";
    EXPECT_EQ(run.events[2].tick, 9);

    ScriptedGestureSource replay;
    RecordingSink again;
    replay.connect(again, {});
    // The player feeds a second source, so replayed gestures take the same way into the controls
    // as live ones.
    RunPlayer player(run, replay);
    // The first gestures were recorded on tick 3, so nothing is due yet.
    player.deliver(2);
    EXPECT_TRUE(again.heard.empty());
    player.deliver(3);
    // The press and the swipe share tick 3, and one call hands over both.
    EXPECT_EQ(again.heard.size(), 2u);
    // Jumping ahead to tick 20 also delivers what fell due in between, here the lift recorded on
    // tick 9.
    player.deliver(20);
    EXPECT_TRUE(player.finished());
    // The lift at 104, 60 comes back as 52, 30, because a replay speaks in world units and not in
    // stage points.
    EXPECT_EQ(again.heard.back(), "lift 52 30");
}

}  // namespace

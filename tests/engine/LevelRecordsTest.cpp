// Level records: the level file's locations, the floor file's settings, weapons and the player record.
#include "EngineTestSupport.hpp"
#include "engine/core/LevelIssues.hpp"
#include "engine/level/LevelConfig.hpp"
#include "engine/level/LevelLocationConfig.hpp"
#include "engine/level/LevelUserData.hpp"
#include "engine/level/SwordConfig.hpp"

namespace {

using namespace engine_test;

// Id "a" is given twice with different sizes, so the lookup has to choose between them. The height
// 320.9 shows the order of the camera arithmetic: cut to 320 and then doubled it is 640, while
// doubling first would give 641.
const char* kLevelFile = R"(<level startLocationId="a">
  <location id="a"><physics width="800" height="600" cameraW="400" cameraH="300"/></location>
  <location id="b"><physics width="100" height="100" cameraW="50" cameraH="50"/></location>
  <location id="a"><physics width="900" height="700" cameraW="450" cameraH="320.9"/></location>
</level>)";

// Besides plain values this holds the awkward ones: monster type 0 listed twice, a store entry
// with two alternatives around '$', a reward piece without a comma, an empty reward list and an
// amount that is not a number.
const char* kSettings = R"(<settings time="90">
  <scores><gem score="100"/><scroll score="250"/><time score="10"/>
    <monsters><monster type="0" score="50"/><monster type="2" score="70"/><monster type="0" score="55"/></monsters>
  </scores>
  <store pu="sword_hit_axe;sword_hit_knife$sword_time_laserbeam;save_vevad_pu"/>
  <stars>
    <star score="1000" originalRewards="currency-soft,100;junk" replayRewards="currency-soft,10;rage-level,1"/>
    <star score="2000" originalRewards="" replayRewards="currency-soft,abc"/>
  </stars>
</settings>)";

// One config is filled by two separate reads, locations from the level file and settings from the
// floor file, and the getters are checked against both.
TEST(LevelConfig, ReadsLocationsAndSettings) {
    auto level = parseXml(kLevelFile);
    auto settings = parseXml(kSettings);
    LevelConfig config("001", "floor1");
    EXPECT_EQ(config.time(), -1) << "no settings read yet";
    config.deserializeLocations(level->first_child(), 2);
    // A fixed draw makes the store pick predictable: the second entry has two alternatives, 0.75 *
    // 2 is 1.5, and that cuts to index 1.
    ScriptedRandom random({0.75});
    config.deserializeSettings(settings->first_child(), random);

    EXPECT_EQ(config.startLocationId(), "a");
    // The list keeps all three elements, both with id "a" included; it is the lookup by id that
    // settles on one of them.
    ASSERT_EQ(config.locations().size(), 3u);
    // A later location of the same id replaces the earlier one in the lookup; cameras are truncated,
    // then scaled.
    const LevelLocationConfig* a = config.getLocationById("a");
    // This must stop the test on null, because the lines below dereference the pointer.
    ASSERT_NE(a, nullptr);
    // The later "a" has cameraW 450 and cameraH 320.9. With the scale of 2 passed above, that
    // gives 900 by 640, placed at the origin.
    EXPECT_EQ(a->camera(), (Rect{0, 0, 900, 640}));
    // The physics element is the file's own: width still reads 900 as written, not multiplied by
    // the scale, and it comes from the later "a" too.
    EXPECT_STREQ(a->physicsXML().attribute("width").value(), "900");
    // An unknown id gives null, so a caller has to test the result before using it.
    EXPECT_EQ(config.getLocationById("missing"), nullptr);

    EXPECT_EQ(config.time(), 90);
    EXPECT_EQ(config.gemScore(), 100);
    EXPECT_EQ(config.scrollScore(), 250);
    EXPECT_EQ(config.timeSecondScore(), 10);
    EXPECT_EQ(config.getMonsterKillScore("0"), 55) << "a later entry replaces an earlier one";
    EXPECT_EQ(config.getMonsterKillScore("2"), 70);
    // Type 5 is not in the settings; its score reads 0 instead of failing.
    EXPECT_EQ(config.getMonsterKillScore("5"), 0);
    // 0.75 of two alternatives picks the second.
    EXPECT_EQ(config.storeItems(),
              (std::vector<std::string>{"sword_hit_axe", "sword_time_laserbeam", "save_vevad_pu"}));

    // The size is asserted before indexing, since stars()[0] and stars()[1] would be out of range
    // on a shorter list.
    ASSERT_EQ(config.stars().size(), 2u);
    const StarConfig& first = config.stars()[0];
    EXPECT_EQ(first.scoreForObtain, 1000);
    ASSERT_EQ(first.originalRewards.size(), 1u) << "a piece without a comma is skipped";
    EXPECT_EQ(first.originalRewards[0].key(), "currency-soft");
    EXPECT_EQ(first.originalRewards[0].value(), 100);
    ASSERT_EQ(first.replayRewards.size(), 2u);
    EXPECT_EQ(first.replayRewards[1].key(), "rage-level");
    // An empty attribute gives no rewards at all, rather than one reward with an empty key.
    EXPECT_TRUE(config.stars()[1].originalRewards.empty());
    // A piece that has a comma but a bad amount is kept, unlike the piece without a comma, which
    // is dropped.
    ASSERT_EQ(config.stars()[1].replayRewards.size(), 1u);
    EXPECT_EQ(config.stars()[1].replayRewards[0].value(), 0) << "a value that is no number reads 0";
    // Neither the repeated location id nor the malformed rewards count as issues: check() still
    // reports nothing for this level.
    EXPECT_TRUE(config.check().empty()) << config.check().summary();
}

// Of the negative times, -1 is accepted and means the level has no countdown; -5 is reported as an
// issue in a later test.
TEST(LevelConfig, MinusOneIsALevelWithoutCountdown) {
    struct Case {
        const char* settings;
        bool countdown;
    };
    for (const Case& c : {Case{R"(<settings time="-1"/>)", false}, Case{R"(<settings time="45"/>)", true}}) {
        SCOPED_TRACE(c.settings);
        // About the smallest level that passes check(): the start id names an existing location,
        // and its camera has a positive width and height.
        auto level = parseXml(
            R"(<level startLocationId="a"><location id="a"><physics cameraW="4" cameraH="3"/></location></level>)");
        auto settings = parseXml(c.settings);
        SeededRandom random;
        LevelConfig config("001", "floor1");
        config.deserializeLocations(level->first_child(), 1);
        config.deserializeSettings(settings->first_child(), random);
        EXPECT_EQ(config.hasCountdown(), c.countdown);
        // The time of a level without countdown is the constant itself, so code that counts down
        // should ask hasCountdown() before using time().
        EXPECT_EQ(config.time(), c.countdown ? 45 : LevelConfig::NO_COUNTDOWN);
        EXPECT_TRUE(config.check().empty()) << config.check().summary();
    }
}

// The choice is made while the settings are read, so reading the same element again can give
// another store. With two alternatives 0.1 * 2 cuts to index 0, "a", and 0.9 * 2 cuts to index 1,
// "b".
TEST(LevelConfig, StoreAlternativesAreDrawnAgainForEveryAttempt) {
    auto settings = parseXml(R"(<settings time="10"><store pu="a$b"/></settings>)");
    // Both configs share this one source, so the order of the two reads decides which of them gets
    // 0.1 and which 0.9.
    ScriptedRandom random({0.1, 0.9});
    LevelConfig first("1", "f"), second("1", "f");
    first.deserializeSettings(settings->first_child(), random);
    second.deserializeSettings(settings->first_child(), random);
    EXPECT_EQ(first.storeItems(), std::vector<std::string>{"a"});
    EXPECT_EQ(second.storeItems(), std::vector<std::string>{"b"});
}

// Bad levels are still read to the end; the problems are collected afterwards by check() and
// returned as text.
TEST(LevelConfig, UnplayableLevelsAreReported) {
    struct Case {
        const char* name;
        const char* level;
        const char* settings;
        const char* expected;
    };
    // Each row breaks one rule and keeps the rest valid, so the expected words can be tied to that
    // rule. A camera side that is absent and one that is 0 give the same message, while an absent
    // time and a time of 0 give different ones.
    const Case cases[] = {
        {"start location missing",
         R"(<level startLocationId="z"><location id="a"><physics cameraW="4" cameraH="3"/></location></level>)",
         R"(<settings time="10"/>)", "start location \"z\""},
        {"camera missing", R"(<level startLocationId="a"><location id="a"><physics cameraW="4"/></location></level>)",
         R"(<settings time="10"/>)", "cameraW and cameraH"},
        {"camera zero",
         R"(<level startLocationId="a"><location id="a"><physics cameraW="0" cameraH="3"/></location></level>)",
         R"(<settings time="10"/>)", "cameraW and cameraH"},
        {"no physics", R"(<level startLocationId="a"><location id="a"/></level>)", R"(<settings time="10"/>)",
         "no physics"},
        {"no time",
         R"(<level startLocationId="a"><location id="a"><physics cameraW="4" cameraH="3"/></location></level>)",
         R"(<settings/>)", "no time limit"},
        {"time zero",
         R"(<level startLocationId="a"><location id="a"><physics cameraW="4" cameraH="3"/></location></level>)",
         R"(<settings time="0"/>)", "must be positive"},
        {"negative time",
         R"(<level startLocationId="a"><location id="a"><physics cameraW="4" cameraH="3"/></location></level>)",
         R"(<settings time="-5"/>)", "must be positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = parseXml(c.level);
        auto settings = parseXml(c.settings);
        SeededRandom random;
        LevelConfig config("001", "floor1");
        config.deserializeLocations(level->first_child(), 1);
        config.deserializeSettings(settings->first_child(), random);
        // The check comes after both reads because it judges the two together: locations and
        // cameras from the level, time from the settings.
        const LevelIssues issues = config.check();
        ASSERT_FALSE(issues.empty());
        // Just a fragment is searched for, so the wording around it may change without breaking
        // the test.
        EXPECT_NE(issues.summary().find(c.expected), std::string::npos) << issues.summary();
    }
    // A settings element without time still reads 0, as the floor files expect.
    auto settings = parseXml(R"(<settings/>)");
    SeededRandom random;
    LevelConfig config("001", "floor1");
    // Reading turns the unread -1 into 0. The getter alone cannot tell an absent time from
    // time="0", but check() can: "no time limit" for the first, "must be positive" for the second.
    config.deserializeSettings(settings->first_child(), random);
    EXPECT_EQ(config.time(), 0);
}

// The presence of a time attribute decides the kind of weapon, and the hit count matters just for
// weapons without one.
TEST(SwordConfig, TimedAndStrikeCountedWeapons) {
    struct Case {
        const char* xml;
        bool timed;
        int time;
        int hits;
    };
    // In the first row both attributes are given and time wins: hit="4" is ignored and hits is 1.
    // Without time the field holds -1 and hit is used, or 1 if that is absent too. A fraction is
    // cut, so 7.9 reads 7.
    const Case cases[] = {
        {R"(<sword key="k" texture="t" time="12" hit="4"/>)", true, 12, 1},
        {R"(<sword key="k" texture="t" hit="4"/>)", false, -1, 4},
        {R"(<sword key="k" texture="t"/>)", false, -1, 1},  // a weapon always strikes at least once
        {R"(<sword key="k" texture="t" time="7.9"/>)", true, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto xml = parseXml(c.xml);
        // A new record for every row, so no field can keep a value from the row before.
        SwordConfig sword;
        sword.deserialize(xml->first_child());
        EXPECT_EQ(sword.key, "k");
        EXPECT_EQ(sword.texture, "t");
        EXPECT_EQ(sword.isTimed, c.timed);
        EXPECT_EQ(sword.time, c.time);
        EXPECT_EQ(sword.hits, c.hits);
    }
}

TEST(LevelUserData, FreshRecord) {
    const LevelUserData data;
    EXPECT_EQ(data.lives, 1);
    // The key is text, and "-1" stands for no weapon; the ninja reports the same key when its last
    // weapon breaks.
    EXPECT_EQ(data.swordType, "-1");
    EXPECT_EQ(data.magnetic, 0);
    EXPECT_FALSE(data.backpack);
}

}  // namespace

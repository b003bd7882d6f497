// The level validator: our shipped levels and configuration pass; every kind of fault is reported with
// its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelValidator.hpp"

namespace {

namespace fs = std::filesystem;
using quorvale::validate::Fault;
using quorvale::validate::LevelValidator;
using quorvale::validate::readConfigText;

const fs::path kBaked = QUORVALE_BAKED_CONTENT;

// Loads the shipped game configuration afresh for each test, since a validator is built from it.
// If loading fails, the fatal assertion in SetUp keeps the test body from running.
struct ShippedConfig : ::testing::Test {
    pugi::xml_document config;
    void SetUp() override {
        const std::string text = readConfigText(kBaked / "assets/config/gameConfig.xml");
        ASSERT_TRUE(config.load_buffer(text.data(), text.size()));
    }
};

// Serves both as the message of a failed check and as one text to search, where a test asks
// whether some fault says a thing without caring which.
std::string joined(const std::vector<Fault>& faults) {
    std::string text;
    for (const Fault& fault : faults) text += fault.text() + "\n";
    return text;
}

TEST_F(ShippedConfig, TheConfigurationAndEveryShippedLevelPass) {
    const LevelValidator validator(config);
    EXPECT_TRUE(validator.checkGameConfig("gameConfig").empty()) << joined(validator.checkGameConfig("gameConfig"));
    int levels = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kBaked / "assets/levels")) {
        if (entry.path().extension() != ".xml") continue;
        // Counted so that an empty or moved levels folder cannot pass unnoticed: the loop would
        // simply have nothing to check.
        ++levels;
        std::vector<Fault> warnings;
        const auto faults = validator.checkLevelFile(entry.path(), &warnings);
        EXPECT_TRUE(faults.empty()) << joined(faults);
        // Open sides are allowed (the level's own side holds the ninja); a wall nothing meets is not.
        for (const Fault& warning : warnings)
            EXPECT_EQ(warning.message.find("nothing ever collides"), std::string::npos) << warning.text();
    }
    EXPECT_GE(levels, 3);
}

// A valid level's physics, written one element a line so that faults can be placed.
std::string level(const std::string& children,
                  const std::string& physicsAttributes = R"(width="1200" height="480" cameraW="640" cameraH="360")") {
    return "<level startLocationId=\"main\">\n<location id=\"main\">\n<physics " + physicsAttributes + ">\n" +
           R"(<platform id="5a" x="0" y="400"/>
<vevad x="40" y="352"/>
<gate x="1100" y="310"/>
)" + children +
           "\n</physics>\n</location>\n</level>\n";
}
// Covers the full width of the default 1200 x 480 area, its lowest 10 pixels (470 to 480). Levels
// need such an area, so the cases add it unless its absence is what they test.
const std::string kFall = R"(<fallDeathArea box="0,470,1200,10"/>)";

TEST_F(ShippedConfig, InvalidLevelsAreReportedWithTheirLines) {
    struct Case {
        const char* name;
        std::string text;
        // Part of the message that must appear; null means the level must give no fault at all.
        const char* expected;
        int line;  // 0: any
    };
    const Case cases[] = {
        {"valid", level(kFall), nullptr, 0},
        {"not XML", "<level>\n<location>\n</level>", "not valid XML", 3},
        {"wrong root", "<floor/>", "root element must be level", 0},
        {"no fall area", level(""), "no fallDeathArea", 3},
        {"no camera", level(kFall, R"(width="1200" height="480")"), "cameraW must be", 3},
        {"start location missing",
         std::string(
             R"(<level startLocationId="x"><location id="main"><physics cameraW="1" cameraH="1"><vevad/><gate/>)") +
             kFall + "</physics></location></level>",
         "start location \"x\"", 0},
        {"unknown platform", level(kFall + "\n<platform id=\"zz\" x=\"0\" y=\"0\"/>"), "platform id \"zz\"", 8},
        {"monster without path", level(kFall + "\n<monster type=\"0\"/>"), "no movement path", 8},
        {"monster type out of range", level(kFall + "\n<monster type=\"9\"><movement>1,1,0</movement></monster>"),
         "monster type must be 0 to 5", 8},
        {"unknown weapon", level(kFall + "\n<crate><params swords=\"sword_hit_banana\"/></crate>"), "sword_hit_banana",
         8},
        {"text for a number", level(kFall + "\n<gem x=\"ten\" y=\"3\"/>"), "x \"ten\" is not a number", 8},
        {"flip of two", level(kFall + "\n<gem flipX=\"2\"/>"), "flipX must be 1 or -1", 8},
        {"too wide", level(kFall, R"(width="99999" height="480" cameraW="640" cameraH="360")"), "width \"99999\"", 3},
        // A ceiling 40 above the floor: lower than the ninja (44).
        {"low gap", level(kFall + "\n<platform id=\"5a\" x=\"0\" y=\"330\"/>"), "lower than the ninja", 3},
        // Two walls 20 apart: narrower than the ninja (28).
        {"narrow gap",
         level(kFall + "\n<platform id=\"w1\" x=\"300\" y=\"100\"/>\n<platform id=\"w1\" x=\"350\" y=\"100\"/>"),
         "narrower than the ninja", 3},
        {"repeated location", std::string(R"(<level startLocationId="a"><location id="a"/><location id="a"/></level>)"),
         "location id \"a\" is repeated", 0},
    };
    const LevelValidator validator(config);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto faults = validator.checkLevelText("level.xml", c.text);
        if (!c.expected) {
            EXPECT_TRUE(faults.empty()) << joined(faults);
            continue;
        }
        bool found = false;
        // One broken level may give several faults, so it is enough that one of them has the
        // expected message. Each fault that does match must also carry the right line and the file
        // name passed in.
        for (const Fault& fault : faults)
            if (fault.message.find(c.expected) != std::string::npos) {
                found = true;
                if (c.line) {
                    EXPECT_EQ(fault.line, c.line) << fault.text();
                }
                EXPECT_EQ(fault.file, "level.xml");
            }
        EXPECT_TRUE(found) << joined(faults);
    }
    // Numbers out of the engine's bounds, one fault each (the engine's own report of it is not repeated).
    // The area is 1200 x 480: positions reach 12000 either way.
    const char* const hostile[][2] = {
        {"<platform id=\"5a\" x=\"0\" y=\"3e75\"/>", "y \"3e75\" is not a number from -12000 to 12000"},
        {"<platform id=\"5a\" x=\"-1e300\" y=\"0\"/>", "x \"-1e300\" is not a number"},
        {"<gem x=\"nan\" y=\"3\"/>", "x \"nan\" is not a number"},
        {"<gem x=\"3\" y=\"inf\"/>", "y \"inf\" is not a number"},
        {"<gem x=\"12001\" y=\"3\"/>", "x \"12001\" is not a number from -12000 to 12000"},
        {"<gem scaleX=\"1e9\"/>", "scaleX \"1e9\""},
        {"<monster type=\"0\"><movement>0,0,0|0,1e300,0</movement></monster>", "monster path step \"0,1e300,0\""},
    };
    for (const auto& [element, expected] : hostile) {
        SCOPED_TRACE(element);
        const auto faults = validator.checkLevelText("level.xml", level(kFall + "\n" + element));
        // Counts matches instead of stopping at the first, because a second report of the same
        // number is a failure too.
        int matching = 0;
        for (const Fault& fault : faults)
            if (fault.message.find(expected) != std::string::npos) {
                ++matching;
                EXPECT_EQ(fault.line, 8) << fault.text();
            }
        EXPECT_EQ(matching, 1) << joined(faults);
    }
    // Asks only that an absurd width is refused, whatever the message says.
    EXPECT_FALSE(
        validator.checkLevelText("level.xml", level(kFall, R"(width="3e75" height="480" cameraW="640" cameraH="360")"))
            .empty());
    // A one-way platform over the floor, the same low gap, is no fault: it is passed from below.
    EXPECT_TRUE(
        validator.checkLevelText("level.xml", level(kFall + "\n<platform id=\"o2\" x=\"0\" y=\"360\"/>")).empty());
    // An unreadable level comes back as a fault, where readConfigText throws. at(0) makes an empty
    // result fail with an exception rather than read past the end.
    EXPECT_EQ(validator.checkLevelFile("/no/such/level.xml").at(0).message, "cannot be read");
}

TEST_F(ShippedConfig, OpenSidesAndWallsOutsideTheLevelAreWarnedAboutNotRefused) {
    // The level is 1200 wide (40 cells), its floor reaches both sides. Each case lists the sides it
    // leaves open, and whether a platform lies where nothing collides with it.
    struct Case {
        const char* name;
        std::string children;
        // A side not listed here must not be warned about either, as both sides are compared in
        // both directions.
        std::vector<std::string> open;
        bool outside;
    };
    // Together with the platform at 0 that level() puts in, these four at steps of 240 carry the
    // floor from 0 to 1200, so the ninja can walk to either end.
    const std::string floor = R"(<platform id="5a" x="240" y="400"/><platform id="5a" x="480" y="400"/>
<platform id="5a" x="720" y="400"/><platform id="5a" x="960" y="400"/>)";
    // A wall is one cell of 30 wide, so the one at 1170 ends exactly at 1200. In each case the
    // floor stays the same and only what stands at or beyond the ends changes.
    const Case cases[] = {
        {"no walls", floor, {"left", "right"}, false},
        {"walls inside both ends",
         floor + R"(<platform id="w1" x="0" y="160"/><platform id="w1" x="1170" y="160"/>)",
         {},
         false},
        // Less than a cell left of the area it still lies in the first column; right of it, in none.
        {"walls just outside both ends",
         floor + R"(<platform id="w1" x="-30" y="160"/><platform id="w1" x="1200" y="160"/>)",
         {"right"},
         true},
        {"a one-way ledge at the side is no wall",
         floor + R"(<platform id="o1" x="-20" y="300"/><platform id="w1" x="1170" y="160"/>)",
         {"left"},
         false},
        {"a platform far outside",
         floor + R"(<platform id="w1" x="0" y="160"/><platform id="w1" x="1170" y="160"/>
<platform id="5a" x="1500" y="400"/>)",
         {},
         true},
    };
    const LevelValidator validator(config);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Fault> warnings;
        // Warnings come out through the last argument and faults through the result, so a level
        // with open sides still returns an empty list of faults.
        const auto faults = validator.checkLevelText("level.xml", level(kFall + "\n" + c.children), &warnings);
        EXPECT_TRUE(faults.empty()) << joined(faults);
        const std::string text = joined(warnings);
        for (const char* side : {"left", "right"}) {
            const bool open = std::find(c.open.begin(), c.open.end(), side) != c.open.end();
            EXPECT_EQ(text.find(std::string("the ") + side + " side is open") != std::string::npos, open) << text;
        }
        EXPECT_EQ(text.find("lies wholly outside the area") != std::string::npos, c.outside) << text;
        for (const Fault& warning : warnings) {
            EXPECT_TRUE(warning.warning);
            EXPECT_EQ(warning.line, 3) << "at the physics element";
            EXPECT_NE(warning.text().find("<physics>: warning: "), std::string::npos) << warning.text();
        }
    }
}

TEST_F(ShippedConfig, ASideOutOfTheNinjasReachIsNotOpen) {
    // The only floor ends 300 short of each side, more than a running jump (about 250): a fall lands
    // nowhere near it.
    const std::string far = R"(<level startLocationId="main"><location id="main">
<physics width="840" height="480" cameraW="640" cameraH="360">
<platform id="5a" x="300" y="400"/>
<vevad x="340" y="352"/>
<gate x="400" y="310"/>
<fallDeathArea box="0,470,840,10"/>
</physics></location></level>)";
    std::vector<Fault> warnings;
    EXPECT_TRUE(LevelValidator(config).checkLevelText("far.xml", far, &warnings).empty());
    // Must hold before the same vector is passed on again, so that the single warning counted
    // below can only come from the second level.
    EXPECT_TRUE(warnings.empty()) << joined(warnings);
    // Nearer by 60 on the right, it is in reach.
    std::string near = far;
    // The 11 is the length of width="840" with its quotes. The floor runs from 300 to 540, so the
    // right gap shrinks from 300 to 780 - 540 = 240, just under the jump of about 250. The left
    // gap stays at 300, which is why only the right side is named.
    near.replace(near.find("width=\"840\""), 11, "width=\"780\"");
    EXPECT_TRUE(LevelValidator(config).checkLevelText("near.xml", near, &warnings).empty());
    ASSERT_EQ(warnings.size(), 1u) << joined(warnings);
    EXPECT_NE(warnings[0].message.find("the right side is open"), std::string::npos) << warnings[0].text();
}

TEST_F(ShippedConfig, InvalidConfigurationsAreReported) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* expected;
    };
    // Each case makes one edit that leaves the XML well formed, so that a fault comes from the
    // checks and not from the parser. Renaming speedJump, for instance, keeps its value but hides
    // it from the validator.
    const Case cases[] = {
        {"ninja params missing", "speedJump=\"", "jumpSpeed=\"", "positive speedJump"},
        {"weapon missing", "key=\"sword_time_chainsaw\"", "key=\"sword_time_saw\"", "no weapon sword_time_chainsaw"},
        {"weapon that never strikes", "hit=\"1\"", "hit=\"0\"", "at least one second or one strike"},
        {"scheme missing", "id=\"hanging\"", "id=\"dangling\"", "no swipe scheme hanging"},
        {"box malformed", "box=\"0,0,24,24\"", "box=\"0,0,24\"", "box must be four numbers"},
        {"texture like a path", "texture=\"gem\"", "texture=\"../gem.png\"", "not an asset name"},
    };
    std::ostringstream original;
    // The search runs on the text as pugixml writes it out, not on the shipped file, so the
    // strings in the cases must match its way of writing attributes, with double quotes and no
    // spaces around the equals sign.
    config.save(original);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so the edits do not add up.
        std::string text = original.str();
        // Finds the first occurrence only; others of the same text stay as they are. If the
        // shipped configuration no longer contains the text, the next line ends the test instead
        // of checking an unchanged copy.
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        pugi::xml_document changed;
        ASSERT_TRUE(changed.load_string(text.c_str()));
        const auto faults = LevelValidator(changed).checkGameConfig("gameConfig");
        EXPECT_NE(joined(faults).find(c.expected), std::string::npos) << joined(faults);
    }
}

TEST_F(ShippedConfig, FloorSettingsNeedATimeLimit) {
    const char* floor = R"(<floor>
<commonSettings><settings time="60"/></commonSettings>
<level id="001"><settings time="90"/></level>
<level id="002"><settings/></level>
<level id="003"><settings time="-1"/></level>
<level id="004"><settings time="0"/></level>
<level id="005"/>
</floor>)";
    const auto faults = LevelValidator(config).checkFloorText("floor1.xml", floor);
    // Three of the five levels are at fault: 002 has settings without a time, 004 has a time of 0,
    // and 005 has no settings. The common time of 60 does not make up for them. A time of -1, as
    // in 003, is accepted. The count must be fatal, as the lines below index the list.
    ASSERT_EQ(faults.size(), 3u) << joined(faults);
    EXPECT_EQ(faults[0].line, 4);
    EXPECT_EQ(faults[1].line, 6);
    EXPECT_NE(faults[2].message.find("has no settings"), std::string::npos);
}

TEST(ReadConfigText, ReadsPlainAndCompressedAndRefusesTheRest) {
    EXPECT_NE(readConfigText(kBaked / "assets/config/gameConfig.xml").find("<levelObjects>"), std::string::npos);
    const fs::path junk = fs::temp_directory_path() / "quorvale-validate-junk.xml";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read. The escape \x02 ends there because g is no hexadecimal digit; a letter
    // from a to f would be taken into it.
    std::ofstream(junk) << "\x01\x02garbage";
    EXPECT_THROW(readConfigText(junk), std::runtime_error);
    fs::remove(junk);
    EXPECT_THROW(readConfigText("/no/such/file.xml"), std::runtime_error);
}

}  // namespace

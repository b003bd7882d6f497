// The baked levels: monster routes become one movement step per tick, everything else in a level
// passes through as written, other files beside the levels are copied, and bad routes stop the bake.
#include "BakeSupport.hpp"

namespace {

using namespace bake_test;

// A level of one location whose physics holds body; body's first line is line 4 of the file.
std::string level(const std::string& body) {
    return "<level startLocationId=\"1\">\n"
           "  <location id=\"1\">\n"
           "    <physics width=\"2000\" height=\"1000\" cameraW=\"800\" cameraH=\"600\">\n" +
           body +
           "\n    </physics>\n"
           "  </location>\n"
           "</level>\n";
}

// A monster (line 4) with a route (line 5) of the given points (one a line from line 6).
std::string routed(const std::string& routeAttributes, const std::vector<std::string>& points,
                   const std::string& type = "0") {
    std::string text =
        "      <monster type=\"" + type + "\" x=\"0\" y=\"0\">\n        <route " + routeAttributes + ">\n";
    for (const std::string& point : points) text += "          <point " + point + "/>\n";
    return text + "        </route>\n      </monster>";
}

// The separator goes before each step but the first, so the text has no trailing bar; zero times
// gives an empty string.
std::string repeated(const std::string& step, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += (i ? "|" : "") + step;
    return text;
}

// Writes the document without indentation or declaration, so that two documents can be compared by
// content whatever their layout. pugixml's default parsing, used for both sides of the comparison,
// already drops comments and whitespace between elements, so those are not compared.
std::string raw(const pugi::xml_document& document) {
    std::ostringstream text;
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    return text.str();
}

// A path starts on point 0, walks each leg in steps of the speed with a shorter last step if
// needed, and then walks back to point 0. The final arrival there is left out because the repeated
// path begins with it. For 300 to 330 at 12.5 that gives 300, 312.5, 325, 330, then 317.5 and 305
// on the way back, without the closing 300.
TEST_F(BakeMadeUpContent, RoutesExpandIntoOneStepPerTick) {
    // The name is also the level's file name, so it has to be unique and usable in a path.
    struct Case {
        const char* name;
        std::string monster;
        std::string movement;
    };
    // A point's speed applies to the leg that leaves it; otherwise the route's speed does. The
    // diagonal leg to 30,40 is 50 long, so speed 20 puts steps at 20, 40 and 50 along it: 12,16,
    // then 24,32, then 30,40. A wait of n adds n entries to the one for arriving, so a wait of
    // 19999 fills exactly 20000 entries. A type 3 monster needs no speed: it jumps from point to
    // point with no steps between.
    const std::vector<Case> cases = {
        {"exact_multiple",  // the closing leg walks back to point 0, which the path starts with
         routed("speed=\"50\"", {"x=\"0\" y=\"0\"", "x=\"100\" y=\"0\""}), "0,0,0|50,0,0|100,0,0|50,0,0"},
        {"shorter_last_step", routed("speed=\"12.5\"", {"x=\"300\" y=\"400\"", "x=\"330\" y=\"400\""}),
         "300,400,0|312.5,400,0|325,400,0|330,400,0|317.5,400,0|305,400,0"},
        {"diagonal", routed("speed=\"20\"", {"x=\"0\" y=\"0\"", "x=\"30\" y=\"40\""}),
         "0,0,0|12,16,0|24,32,0|30,40,0|18,24,0|6,8,0"},
        {"steps_from_the_leg_start",
         // Adding 0.1 up would drift to 0.7999999999999999 and 0.9999999999999999.
         routed("speed=\"0.1\"", {"x=\"0\" y=\"0\"", "x=\"1.1\" y=\"0\" speed=\"2\""}),
         "0,0,0|0.1,0,0|0.2,0,0|0.30000000000000004,0,0|0.4,0,0|0.5,0,0|0.6000000000000001,0,0|"
         "0.7000000000000001,0,0|0.8,0,0|0.9,0,0|1,0,0|1.1,0,0"},
        {"whole_number_of_steps",  // 2.1 / 0.7 is a hair above 3 and must not give a fourth, tiny step
         routed("speed=\"0.7\"", {"x=\"0\" y=\"0\"", "x=\"2.1\" y=\"0\" speed=\"3\""}),
         "0,0,0|0.7,0,0|1.4,0,0|2.1,0,0"},
        {"waits",  // point 0's wait opens the path and is stood on every return
         routed("", {"x=\"0\" y=\"0\" wait=\"2\" speed=\"5\"", "x=\"10\" y=\"0\" wait=\"1\" speed=\"5\""}),
         "0,0,0|0,0,0|0,0,0|5,0,0|10,0,0|10,0,0|5,0,0"},
        {"point_speed_sets_only_its_own_leg",
         routed("speed=\"25\"", {"x=\"0\" y=\"0\"", "x=\"30\" y=\"0\" speed=\"8\"", "x=\"30\" y=\"40\""}),
         "0,0,0|25,0,0|30,0,0|30,8,0|30,16,0|30,24,0|30,32,0|30,40,0|15,20,0"},
        {"zero_length_leg", routed("speed=\"2\"", {"x=\"0\" y=\"0\"", "x=\"0\" y=\"0\" wait=\"1\"", "x=\"4\" y=\"0\""}),
         "0,0,0|0,0,0|2,0,0|4,0,0|2,0,0"},
        {"single_point_with_wait", routed("", {"x=\"70\" y=\"80\" wait=\"2\""}), "70,80,0|70,80,0|70,80,0"},
        {"single_point", routed("", {"x=\"-5\" y=\" 6.5 \""}), "-5,6.5,0"},
        {"teleporter",
         routed("", {"x=\"10\" y=\"20\" wait=\"2\"", "x=\"100000\" y=\"20\"", "x=\"100000\" y=\"40\" wait=\"1\""}, "3"),
         "10,20,0|10,20,0|10,20,0|100000,20,0|100000,40,0|100000,40,0"},
        {"longest_path", routed("", {"x=\"5\" y=\"5\" wait=\"19999\""}), repeated("5,5,0", 20000)},
    };
    // All cases go into one bake as separate files, so a single rejected route fails the whole
    // test at the status check below.
    for (const Case& c : cases) put(std::string("levels/cases/") + c.name + ".xml", level(c.monster));
    const auto result = bake(content(), out());
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((out() / "assets/levels/cases" / (std::string(c.name) + ".xml")).c_str()));
        const pugi::xml_node monster = document.select_node("/level/location/physics/monster").node();
        // The movement replaces the route, so no route element may be left beside it.
        EXPECT_FALSE(monster.child("route"));
        // The text is compared exactly, so the number format counts as well: 100 must not become
        // 100.0, and 0.30000000000000004 must keep all its digits. A missing movement reads as an
        // empty string, which matches none of the cases.
        EXPECT_EQ(std::string(monster.child("movement").text().get()), c.movement);
    }
}

TEST_F(BakeMadeUpContent, EverythingInALevelButTheRoutePassesThrough) {
    // The level holds a monster with a ready movement, one with neither movement nor route, and
    // one whose route stands before another child element. Only the last may change. The escaped
    // ampersand and the negative and fractional coordinates check that attribute values survive as
    // written.
    const std::string source = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- floor 1, level 1 -->
<level startLocationId="2">
  <location id="1">
    <physics width="1600" height="900" cameraW="800" cameraH="600">
      <platform x="0" y="850" r="0" width="1600" type="bamboo"/>
      <door x="1500" y="800" r="0" id="1" targetLocationId="2" targetDoorId="1"/>
      <decoranimation x="10.25" y="-3" r="90" name="lamp &amp; flame"/>
      <monster type="1" x="100" y="800" r="0"><movement>100,800,0|101.5,800,0</movement></monster>
      <monster type="2" x="200" y="800"/>
      <monster type="0" x="300" y="800" r="0" id="m3">
        <!-- back and forth -->
        <route speed="5"><point x="300" y="800"/><point x="310" y="800"/></route>
        <extra flag="kept"/>
      </monster>
    </physics>
  </location>
  <location id="2"><physics width="800" height="600" cameraW="800" cameraH="600"><gem x="1" y="2" r="0"/></physics></location>
</level>
)";
    put("levels/floor1/level001.xml", source);
    const auto result = bake(content(), out());
    ASSERT_EQ(result.status, 0) << result.errors;

    // The expected document is the source with the one permitted edit made by hand, so any other
    // difference in the baked file shows up in the comparison.
    pugi::xml_document expected;
    ASSERT_TRUE(expected.load_string(source.c_str()));
    pugi::xml_node monster = expected.select_node("//monster[@id='m3']").node();
    const pugi::xml_node route = monster.child("route");
    // The movement takes the route's place among the children, ahead of the extra element. The
    // route serves as the anchor for the insertion and can only be removed afterwards. From 300 to
    // 310 at speed 5 the steps are 300, 305 and 310, then 305 on the way back.
    monster.insert_child_before("movement", route).text().set("300,800,0|305,800,0|310,800,0|305,800,0");
    monster.remove_child(route);

    pugi::xml_document baked;
    ASSERT_TRUE(baked.load_file((out() / "assets/levels/floor1/level001.xml").c_str()));
    EXPECT_EQ(raw(baked), raw(expected));
}

TEST_F(BakeMadeUpContent, FilesBesideTheLevelsAreCopiedAndTwoBakesAgree) {
    // Mixed line endings, a zero byte and a byte that is not valid UTF-8 would each show up a copy
    // made as text instead of as bytes.
    const char runBytes[] = "seed 7\r\nlevel 1\n12 swipe right\n\0\xff";
    // The explicit length keeps the zero byte inside the data, where building from the pointer
    // alone would stop; subtracting one drops only the literal's own terminator.
    const std::string run(runBytes, sizeof runBytes - 1);
    put("levels/floor1/level001.xml", level(routed("speed=\"3\"", {"x=\"0\" y=\"0\" wait=\"4\"", "x=\"10\" y=\"7\""})));
    put("levels/floor1/level001.run", run);
    put("levels/notes.txt", "draft");
    ASSERT_EQ(bake(content(), out()).status, 0);
    EXPECT_EQ(readFile(out() / "assets/levels/floor1/level001.run"), run);
    EXPECT_EQ(readFile(out() / "assets/levels/notes.txt"), "draft");

    // The second bake goes to a folder of its own, so it cannot pick up anything from the first
    // one's output.
    TempFolder again;
    ASSERT_EQ(bake(content(), again.path() / "out").status, 0);
    const auto first = allFiles(out());
    // Two empty outputs would also be equal, so the level must be present before the comparison
    // means anything. The keys are paths relative to the output folder, which lets outputs in
    // different places be compared.
    ASSERT_TRUE(first.count("assets/levels/floor1/level001.xml"));
    EXPECT_TRUE(first == allFiles(again.path() / "out")) << "two bakes of the same levels differ";
}

// Each case first bakes a good level, then adds a bad one and bakes again into the same target.
// The second bake must fail with the file, line and reason, and must leave the earlier output as
// it was.
TEST_F(BakeMadeUpContent, BadLevelsStopTheBakeNamingFileAndLine) {
    // This is the attribute text of one point; placed after a case's own point it makes a route of
    // two.
    const std::string twoPoints = "x=\"9\" y=\"0\"";
    struct Case {
        const char* what;
        std::string body;
        // The line the error must name: 4 for the monster, 5 for the route, 6 for the first point
        // and 7 for the second, as level and routed lay them out.
        int line;
        const char* message;
    };
    // Errors in an attribute are reported at the element that carries it. A path that is too long
    // is reported at the monster, unless a single wait is too large to count, which is reported at
    // its point. Waits of 10000 on two points one step apart give 10001 + 10001 = 20002 entries.
    // The wait of 18446744073709551615 is the largest unsigned 64-bit value, where adding the
    // arrival would wrap round to 0.
    const std::vector<Case> cases = {
        {"malformed XML", "      <monster type=\"0\" x=\"0\" y=\"0\"></monstr>", 4, "not valid XML"},
        {"route with no point", routed("speed=\"1\"", {}), 5, "route has no point"},
        {"teleporter route with no point", routed("", {}, "3"), 5, "route has no point"},
        {"point without x", routed("speed=\"1\"", {"y=\"0\"", twoPoints}), 6, "point has no x"},
        {"point without y", routed("speed=\"1\"", {"x=\"0\" y=\"0\"", "x=\"9\""}), 7, "point has no y"},
        {"x not a number", routed("speed=\"1\"", {"x=\"12px\" y=\"0\"", twoPoints}), 6, "\"12px\" is not a number"},
        {"y empty", routed("speed=\"1\"", {"x=\"0\" y=\"\"", twoPoints}), 6, "is not a number"},
        {"y infinite", routed("speed=\"1\"", {"x=\"0\" y=\"inf\"", twoPoints}), 6, "is not a number"},
        {"closing leg without speed", routed("", {"x=\"0\" y=\"0\" speed=\"2\"", twoPoints}), 7, "no speed"},
        {"route speed zero", routed("speed=\"0\"", {"x=\"0\" y=\"0\"", twoPoints}), 5,
         "speed \"0\" must be a number above 0"},
        {"point speed negative", routed("speed=\"1\"", {"x=\"0\" y=\"0\" speed=\"-2\"", twoPoints}), 6, "above 0"},
        {"speed not a number", routed("speed=\"fast\"", {"x=\"0\" y=\"0\"", twoPoints}), 5, "above 0"},
        {"speed nan", routed("speed=\"nan\"", {"x=\"0\" y=\"0\"", twoPoints}), 5, "above 0"},
        {"teleporter speed zero", routed("", {"x=\"0\" y=\"0\" speed=\"0\""}, "3"), 6, "above 0"},
        {"wait negative", routed("speed=\"1\"", {"x=\"0\" y=\"0\" wait=\"-1\"", twoPoints}), 6, "whole number"},
        {"wait a fraction", routed("speed=\"1\"", {"x=\"0\" y=\"0\"", "x=\"9\" y=\"0\" wait=\"1.5\""}), 7,
         "whole number"},
        {"wait a word", routed("speed=\"1\"", {"x=\"0\" y=\"0\" wait=\"two\""}), 6, "whole number"},
        {"misspelt wait", routed("speed=\"1\"", {"x=\"0\" y=\"0\" wiat=\"3\"", twoPoints}), 6,
         "unknown attribute \"wiat\""},
        {"route attribute other than speed", routed("sped=\"1\"", {"x=\"0\" y=\"0\""}), 5,
         "unknown attribute \"sped\""},
        {"other element in a route",
         "      <monster type=\"0\" x=\"0\" y=\"0\">\n        <route speed=\"1\">\n          <point x=\"0\" y=\"0\"/>\n"
         "          <stop x=\"1\" y=\"0\"/>\n        </route>\n      </monster>",
         7, "only point elements"},
        {"movement and route",
         "      <monster type=\"0\" x=\"0\" y=\"0\">\n        <movement>0,0,0</movement>\n"
         "        <route speed=\"1\"><point x=\"0\" y=\"0\"/></route>\n      </monster>",
         4, "both a movement and a route"},
        {"two routes",
         "      <monster type=\"0\" x=\"0\" y=\"0\">\n        <route speed=\"1\"><point x=\"0\" y=\"0\"/></route>\n"
         "        <route speed=\"1\"><point x=\"5\" y=\"0\"/></route>\n      </monster>",
         4, "more than one route"},
        {"leg longer than the bound", routed("speed=\"0.001\"", {"x=\"0\" y=\"0\"", "x=\"100\" y=\"0\""}), 4,
         "longer than 20000 steps"},
        {"legs and waits adding up past the bound",
         routed("speed=\"1\"", {"x=\"0\" y=\"0\" wait=\"10000\"", "x=\"1\" y=\"0\" wait=\"10000\""}), 4,
         "longer than 20000 steps"},
        {"one step past the bound", routed("", {"x=\"0\" y=\"0\" wait=\"20000\""}), 4, "longer than 20000 steps"},
        {"teleporter past the bound",
         routed("", {"x=\"0\" y=\"0\" wait=\"15000\"", "x=\"0\" y=\"1\" wait=\"5000\""}, "3"), 4,
         "longer than 20000 steps"},
        {"wait at the integer limit", routed("", {"x=\"0\" y=\"0\" wait=\"18446744073709551615\""}), 6,
         "longer than 20000 steps"},
        {"wait beyond any integer", routed("", {"x=\"0\" y=\"0\" wait=\"99999999999999999999999\""}), 6,
         "longer than 20000 steps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps one bad level from failing the bakes of the next.
        TempFolder folder;
        const fs::path source = folder.path() / "content";
        const fs::path target = folder.path() / "out";
        writeFile(source / "levels/floor1/good.xml", level(routed("speed=\"2\"", {"x=\"0\" y=\"0\"", twoPoints})));
        writeFile(source / "levels/floor1/good.run", "seed 1\n");
        ASSERT_EQ(bake(source, target).status, 0);
        // This snapshot is taken between the two bakes, as the state that the failing one must
        // preserve.
        const auto before = allFiles(target);

        writeFile(source / "levels/floor2/bad.xml", level(c.body));
        const auto result = bake(source, target);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.errors.find("levels/floor2/bad.xml:" + std::to_string(c.line) + ": "), std::string::npos)
            << result.errors;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_TRUE(allFiles(target) == before) << "a failed bake changed the output";
    }
}

}  // namespace

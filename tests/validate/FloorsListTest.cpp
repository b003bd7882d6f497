/*
 * Checks the list of floors and the floor files behind it. The first test hands LevelValidator a
 * list together with a function that returns a floor's XML by name, once for the shipped files and
 * once for small invented lists. The second parses the shipped floors itself and measures where
 * each level node stands. The shipped text comes through shippedFloor in both, and the numbers of
 * floors and levels are fixed here, so adding content means changing them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "LevelValidator.hpp"

namespace {

namespace fs = std::filesystem;
using quorvale::validate::LevelValidator;
using quorvale::validate::readConfigText;

const fs::path kConfig = fs::path(QUORVALE_BAKED_CONTENT) / "assets/config";

// Returns empty text for a floor without a file, because readConfigText throws in that case. The
// lookup for the invented lists keeps the same convention, which the "missing" floor relies on.
std::string shippedFloor(const std::string& name) {
    const fs::path path = kConfig / "floor" / (name + ".xml");
    return fs::exists(path) ? readConfigText(path) : std::string();
}

TEST(FloorsList, OnlyATrailingComingSoonFloorMayBeEmpty) {
    const auto shipped =
        LevelValidator::checkFloorsListText("floors.xml", readConfigText(kConfig / "floors.xml"), shippedFloor);
    EXPECT_TRUE(shipped.empty()) << shipped.front().text();

    const std::map<std::string, std::string> files{{"full", "<floor><level id=\"001\"/></floor>"},
                                                   {"empty", "<floor/>"}};
    auto floorText = [&](const std::string& name) {
        auto it = files.find(name);
        return it == files.end() ? std::string() : it->second;
    };
    const struct {
        const char* name;
        const char* list;
        // The mark alone excuses nothing: in the second case floor a is marked but b follows it,
        // hence one fault.
        std::size_t faults;
    } cases[] = {
        {"coming soon on top",
         R"(<floors><Floor id="a" xml="full"/><Floor id="b" xml="empty" comingSoon="true"/></floors>)", 0},
        {"empty floor below the top",
         R"(<floors><Floor id="a" xml="empty" comingSoon="true"/><Floor id="b" xml="full"/></floors>)", 1},
        {"empty top not marked", R"(<floors><Floor id="a" xml="full"/><Floor id="b" xml="missing"/></floors>)", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelValidator::checkFloorsListText("floors.xml", c.list, floorText).size(), c.faults) << c.name;
    }
}

// Every shipped level node stands inside its floor tile (289 x 365, the nodes' frame starting 75 from the
// tile's left edge; a node is 48 x 50).
TEST(FloorsList, ShippedNodePositionsLieInsideTheFloorTile) {
    int levels = 0;
    for (int n = 1; n <= 7; ++n) {
        const std::string text = shippedFloor("floor" + std::to_string(n));
        pugi::xml_document floor;
        ASSERT_TRUE(floor.load_buffer(text.data(), text.size())) << n;
        for (pugi::xml_node level : floor.child("floor").children("level")) {
            ++levels;
            // With no position at all the stream fails before writing anything, so these starting
            // values remain and the checks below fail.
            double x = -1, y = -1;
            char comma = 0;
            std::istringstream(level.attribute("position").value()) >> x >> comma >> y;
            EXPECT_EQ(comma, ',') << level.attribute("id").value();
            EXPECT_GE(x, 0) << level.attribute("id").value();
            // Leaves x the range 0 to 166, since 289 - 75 - 48 = 166; y likewise may reach 365 -
            // 50 = 315.
            EXPECT_LE(75 + x + 48, 289) << level.attribute("id").value();
            EXPECT_GE(y, 0) << level.attribute("id").value();
            EXPECT_LE(y + 50, 365) << level.attribute("id").value();
        }
    }
    EXPECT_EQ(levels, 60);
}

}  // namespace

// Collision geometry: the contacts of a box with the grid's platforms and doors (sides, depths, the
// corner tie-break, cancelling opposites, one-way platforms), and the plain overlap, approach and tap
// questions about entity lists.
#include <algorithm>

#include "LevelTestSupport.hpp"
#include "engine/collisions/Collisions.hpp"
#include "engine/entities/Crate.hpp"
#include "engine/entities/Monster.hpp"

namespace {

using namespace engine_test;

// Keeps what follows the last underscore of the contact's name. Without an underscore rfind gives
// npos, and npos + 1 wraps to 0, so the whole name comes back.
std::string shortName(Contact contact) {
    const std::string& name = contactName(contact);
    return name.substr(name.rfind('_') + 1);
}

// "down 2 #0 0,38,20,2": type, depth, the platform's index in the model's list, intersection box.
std::vector<std::string> describe(const ContactList& contacts, WorldModel& model) {
    std::vector<std::string> lines;
    for (const CollisionData& c : contacts) {
        const auto& platforms = model.platforms();
        // A platform that is not in the list gets the list's size as its index, so with an empty
        // list it reads as #0, just like a first entry.
        const auto index = std::find(platforms.begin(), platforms.end(), c.collisionPlatform) - platforms.begin();
        const Rect& b = c.collisionBox;
        lines.push_back(shortName(c.collisionType) + " " + formatNumber(c.collisionValue) + " #" +
                        std::to_string(index) + " " + formatNumber(b.x) + "," + formatNumber(b.y) + "," +
                        formatNumber(b.width) + "," + formatNumber(b.height));
    }
    return lines;
}

// Every row builds its own level and compares the whole list of described contacts, so an extra
// contact, a missing one or a changed order fails the row.
TEST(Collisions, ContactsOfABoxWithTheGrid) {
    struct Case {
        const char* what;
        Rect box;
        std::vector<Block> blocks;
        std::vector<std::string> expected;
        std::string others = "";  // further elements (doors)
        bool openDoors = false;
        std::string area = R"(width="1000" height="600")";
    };
    const Rect b{0, 0, 20, 40};
    // The number after the side is the overlap's depth: its height for down, its width for right.
    // For full it is the height of the intersection, as in the one-way platform from the side,
    // which overlaps by 2 x 10 and gives 10. In the whole-numbers row the box ends at 40.3 and the
    // floor at 40, yet the contact still counts as down. In the cancelling rows the box spans y 5
    // to 25, so a floor at 23 and a ceiling ending at 7 both cut in by 2 and leave nothing.
    const Case cases[] = {
        {"sunk 2 into a floor", b, {{0, 38, 100, 20}}, {"down 2 #0 0,38,20,2"}},
        {"a wall on the right", b, {{18, -100, 30, 300}}, {"right 2 #0 18,0,2,40"}},
        {"corner, as wide as tall: the floor wins", b, {{15, 35, 50, 50}}, {"down 5 #0 15,35,5,5"}},
        {"corner, narrower than tall: the wall wins", b, {{15, 30, 50, 50}}, {"right 5 #0 15,30,5,10"}},
        {"resting exactly on a floor", b, {{0, 40, 100, 20}}, {}},
        {"sides compare as whole numbers", {0, 0.3, 20, 40}, {{0, 38, 100, 2}}, {"down 2 #0 0,38,20,2"}},
        {"wholly inside a block", b, {{-10, -10, 100, 100}}, {"full 40 #0 0,0,20,40"}},
        {"floor, then ceiling in the same cell", {0, 5, 20, 20}, {{0, 23, 100, 5}, {0, 0, 100, 7}}, {}},
        {"ceiling, then floor in the same cell", {0, 5, 20, 20}, {{0, 0, 100, 7}, {0, 23, 100, 5}}, {}},
        {"walls on both sides", b, {{-28, -100, 30, 300}, {18, -100, 30, 300}}, {}},
        {"two floors: one down contact each, in candidate order",
         b,
         {{0, 38, 10, 20}, {10, 35, 10, 20}},
         {"down 2 #0 0,38,10,2", "down 5 #1 10,35,10,5"}},
        {"a ceiling takes away only the first of two floors",
         {0, 5, 20, 20},
         {{0, 23, 10, 5}, {10, 20, 10, 8}, {0, 0, 100, 7}},
         {"down 5 #1 10,20,10,5"}},
        {"platforms in two cells under the box count once",
         {20, 5, 20, 20},
         {{20, 23, 10, 5}, {29, 20, 11, 8}, {0, 0, 100, 7}},
         {"down 5 #1 29,20,11,5"}},
        {"a one-way platform from below", b, {{0, -10, 100, 15, 1}}, {"full 5 #0 0,0,20,5"}},
        {"a one-way platform from the side", b, {{18, 10, 30, 10, 1}}, {"full 10 #0 18,10,2,10"}},
        {"a one-way platform from above", b, {{0, 38, 100, 20, 1}}, {"down 2 #0 0,38,20,2"}},
        {"a closed door", b, {}, {"right 15 #0 5,0,15,40"}, R"(<door color="red" x="5" y="-40"/>)"},
        {"an opened door", b, {}, {}, R"(<door color="red" x="5" y="-40"/>)", true},
        {"a box right of the area meets what reaches past the border",
         {320, 10, 20, 40},
         {{280, 0, 100, 100}},
         {"full 40 #0 320,10,20,40"},
         "",
         false,
         R"(width="300" height="600")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level(c.blocks, c.others, 1, c.area);
        // Doors open before the Collisions object is built, so the row covers only doors that are
        // already open by then.
        if (c.openDoors)
            for (SwitcherDoor* door : level.model.doors()) door->openDoor();
        const Collisions collisions(level.model);
        EXPECT_EQ(describe(collisions.getCollisions(c.box), level.model), c.expected);
    }
}

// Bounds decide the overlap and positions decide the distance, which is why the test sets both on
// each entity. The expected distances are squared: the first monster at (19, 39) is 9 and 19 away
// from the ninja at (10, 20), which gives 81 + 361.
TEST(Collisions, OverlapsKeepListOrderAndEveryMonsterLearnsItsDistance) {
    Level level({});
    const Collisions collisions(level.model);
    StaticEntity ninja;
    ninja.setPosition({10, 20});
    ninja.setBounds({0, 0, 20, 40});
    // Owns the monsters for the whole test. Growing this vector moves only the smart pointers, so
    // the raw pointers in the second list stay valid.
    std::vector<std::unique_ptr<Monster>> owned;
    std::vector<Monster*> monsters;
    // The ninja covers 0..20 by 0..40. The first and third boxes overlap it by a single unit each
    // way, the second starts exactly at its right edge, and the last is far off.
    const Rect boxes[] = {{19, 39, 10, 10}, {20, 0, 10, 10}, {-5, -5, 6, 6}, {100, 100, 5, 5}};
    for (const Rect& box : boxes) {
        owned.push_back(std::make_unique<Monster>());
        owned.back()->setBounds(box);
        owned.back()->setPosition({box.x, box.y});
        monsters.push_back(owned.back().get());
    }
    const auto plain = collisions.getSimpleCollisions(ninja, monsters);
    ASSERT_EQ(plain.size(), 2u) << "a box touching along an edge does not count";
    EXPECT_EQ(plain[0], monsters[0]);
    EXPECT_EQ(plain[1], monsters[2]);
    // Must be checked before the call with processProximity below, which overwrites the value.
    EXPECT_EQ(monsters[3]->proximityToVevad(), 999) << "no distances without processProximity";
    EXPECT_TRUE(collisions.getSimpleCollision(ninja, *monsters[0]));
    EXPECT_FALSE(collisions.getSimpleCollision(ninja, *monsters[1]));

    // The result is dropped because only the distances written into the monsters matter here.
    collisions.getSimpleCollisions(ninja, monsters, true);
    EXPECT_EQ(monsters[0]->proximityToVevad(), 81 + 361);
    EXPECT_EQ(monsters[1]->proximityToVevad(), 100 + 400);
    EXPECT_EQ(monsters[2]->proximityToVevad(), 225 + 625);
    EXPECT_EQ(monsters[3]->proximityToVevad(), 8100 + 6400) << "untouched monsters too";
}

// The widened box gains twice the width on either side and keeps its height: 20 wide at x 100
// becomes 100 wide at 60. A record's value is the width of the overlap with that box.
TEST(Collisions, ApproachWidensTheMemberToFiveTimesItsWidth) {
    Seams seams;
    Level level({});
    const Collisions collisions(level.model);
    Crate crate(seams.random);
    crate.setBounds({100, 100, 20, 30});
    EXPECT_EQ(Collisions::approachBox(crate.bounds()), (Rect{60, 100, 100, 30}));
    const std::vector<Crate*> crates{&crate};
    struct Case {
        Rect ninja;
        std::vector<double> widths;  // of the records
    };
    // The crate's widened box covers x 60..160 and y 100..130. A ninja at 59, 2 wide, reaches 61
    // and so overlaps by 1. One that ends at 60, or starts at 160 or at y 130, only touches and
    // gives no record.
    const Case cases[] = {
        {{59, 110, 2, 5}, {1}},   {{40, 110, 20, 5}, {}},    {{155, 100, 10, 10}, {5}},
        {{160, 100, 10, 10}, {}}, {{70, 129, 10, 10}, {10}}, {{70, 130, 10, 10}, {}},
    };
    for (const Case& c : cases) {
        StaticEntity ninja;
        ninja.setBounds(c.ninja);
        std::vector<double> widths;
        for (const auto& record : collisions.getApproachingCollisions(ninja, crates)) {
            EXPECT_EQ(record.collisionPlatform, &crate);
            widths.push_back(record.collisionValue);
        }
        EXPECT_EQ(widths, c.widths) << c.ninja.x << "," << c.ninja.y;
    }
}

// The tap box keeps the shadow's centre: 20 x 30 at (100, 100) becomes 80 x 90 at (70, 70). The
// second shadow, 10 further right, therefore covers x 80..160.
TEST(Collisions, TapAreasAreFourTimesWideAndThreeTimesTallAndHalfOpen) {
    Level level({});
    const Collisions collisions(level.model);
    Shadow first;
    first.setBounds({100, 100, 20, 30});
    Shadow second;
    second.setBounds({110, 100, 20, 30});
    const std::vector<Shadow*> shadows{&first, &second};
    EXPECT_EQ(Collisions::tapBox(first.bounds()), (Rect{70, 70, 80, 90}));
    EXPECT_EQ(collisions.getTappedShadow({70, 70}, shadows), &first);
    // This point lies in both tap boxes, so the answer also shows that the earlier shadow in the
    // list wins.
    EXPECT_EQ(collisions.getTappedShadow({149.9, 159.9}, shadows), &first);
    EXPECT_EQ(collisions.getTappedShadow({150, 100}, shadows), &second) << "the right edge belongs to the next";
    EXPECT_EQ(collisions.getTappedShadow({160, 100}, shadows), nullptr);
    EXPECT_EQ(collisions.getTappedShadow({100, 160}, shadows), nullptr) << "nor the bottom edge";
    EXPECT_EQ(collisions.getTappedShadow({69.9, 100}, shadows), nullptr);
}

}  // namespace

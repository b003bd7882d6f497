// The number rules of level and configuration files, and the geometry every collision relies on.
#include "EngineTestSupport.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/core/Vocabulary.hpp"

namespace {

using namespace engine_test;

// Text that is not a number from end to end reads 0, so "12abc" gives 0 and not 12; blanks around
// a number are allowed.
TEST(Numbers, ScriptStyleParsing) {
    struct Case {
        const char* text;
        double num;
        int integer;
    };
    // Integers are cut towards zero, so -7.9 gives -7 and not -8. Values too large for an int stop
    // at its maximum: 1e12 gives 2147483647 instead of overflowing.
    const Case cases[] = {
        {"", 0, 0},    {"12", 12, 12},  {"-7.9", -7.9, -7},  {" 3.5 ", 3.5, 3},
        {"abc", 0, 0}, {"12abc", 0, 0}, {"1e3", 1000, 1000}, {"1e12", 1e12, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toNum(c.text), c.num);
        EXPECT_EQ(toInt(c.text), c.integer);
    }
    EXPECT_EQ(formatNumber(312.25), "312.25");
    EXPECT_EQ(formatNumber(40), "40");
    // Empty pieces are kept, so "a;b;;c" gives "a", "b", "" and "c".
    EXPECT_EQ(split("a;b;;c", ';').size(), 4u);
    // Empty text still gives one empty piece, so a caller must expect an empty string rather than
    // an empty list.
    EXPECT_EQ(split("", ';').size(), 1u);
}

TEST(Geometry, EdgesTouchingDoNotIntersectAndPointsAreHalfOpen) {
    const Rect a{0, 0, 10, 10};
    EXPECT_TRUE(a.intersects({9, 9, 5, 5}));
    EXPECT_FALSE(a.intersects({10, 0, 5, 5})) << "touching along an edge";
    EXPECT_FALSE(a.intersects({10, 10, 5, 5})) << "touching at a corner";
    EXPECT_FALSE(a.intersects({2, 2, 0, 5})) << "no width";
    // The other rectangle spans x 5 to 15 and y -2 to 2. Cut to 0 to 10 on both axes, that leaves
    // x 5 to 10 and y 0 to 2.
    EXPECT_EQ(a.intersection({5, -2, 10, 4}), (Rect{5, 0, 5, 2}));
    EXPECT_TRUE(a.containsRect({0, 0, 10, 10})) << "edges may coincide";
    // The right edge would be 1 + 10 = 11, one past the outer edge.
    EXPECT_FALSE(a.containsRect({1, 1, 10, 2}));
    EXPECT_TRUE(a.containsPoint(0, 0));
    // The left and top edges belong to the rectangle, the right and bottom do not, so a point on a
    // border shared by two neighbours lies in one of them.
    EXPECT_FALSE(a.containsPoint(10, 5));
    EXPECT_FALSE(a.containsPoint(5, 10));
}

TEST(Vocabulary, NamesRoundTripAndJumpsContainTheirSide) {
    for (Contact c :
         {Contact::None, Contact::Down, Contact::Up, Contact::Left, Contact::Right, Contact::Full, Contact::Lantern})
        EXPECT_EQ(contactFromName(contactName(c)), c);
    EXPECT_EQ(contactName(Contact::Lantern), "collision_type_lantern");
    EXPECT_EQ(directionName(Direction::RightJump), "direction_right_jump");
    EXPECT_EQ(directionFromName("direction_left_jump"), Direction::LeftJump);
    // The order of arguments matters: the wider direction comes first, then the side looked for in
    // it.
    EXPECT_TRUE(directionContains(Direction::LeftJump, Direction::Left));
    EXPECT_TRUE(directionContains(Direction::Right, Direction::Right));
    EXPECT_FALSE(directionContains(Direction::RightJump, Direction::Left));
    EXPECT_FALSE(directionContains(Direction::Up, Direction::Right));
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    SeededRandom a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const double x = a.random();
        EXPECT_EQ(x, b.random());
        // One differing draw in a thousand is enough, as two seeds may agree on single values.
        if (x != c.random()) differs = true;
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 1);
    }
    EXPECT_TRUE(differs);
    ScriptedRandom top({0.9999999999});
    // A draw just below 1 must still give the last index: 0.9999999999 * 3 is a little under 3 and
    // cuts to 2.
    EXPECT_EQ(top.index(3), 2);
    // For an empty range the answer is 0, which is not a valid position, so callers must check for
    // emptiness first.
    EXPECT_EQ(top.index(0), 0);
}

}  // namespace

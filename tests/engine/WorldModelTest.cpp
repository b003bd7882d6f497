// The world model and its factory: area and grid, entity lists and their order, the box rule, paths,
// and every kind of invalid location refused with a message.
#include "LevelTestSupport.hpp"

namespace {

using namespace engine_test;

// The caller's elements come first and the gate and ninja are appended, so list indexes in the
// tests count from the caller's own elements. With the attributes left out, the area is 1000 x 600
// level units, or 2000 x 1200 world units at scale 2.
std::string withGateAndVevad(const std::string& children,
                             const std::string& attributes = R"(width="1000" height="600")") {
    return physics(children + kGateAndVevad, attributes);
}

// Grid sizes round up, so a partly filled last cell still exists. Without size attributes the area
// is 2000 world units wide, and 2000 / 60 = 33.3 gives 34 columns. A level of 432 x 866 becomes
// 864 x 1732 at scale 2: 14.4 gives 15 columns and 28.9 gives 29 rows.
TEST(WorldModel, AreaAndGridSizes) {
    BuiltModel plain(physics(kGateAndVevad, ""));
    ASSERT_TRUE(plain.ok) << plain.issues.summary();
    EXPECT_EQ(plain.model.area(), (Rect{0, 0, 2000, 2000}));
    EXPECT_EQ(plain.model.collisionsMatrixCols(), 34);
    EXPECT_EQ(plain.model.collisionsMatrixRows(), 34);
    EXPECT_EQ(plain.model.MATRIX_CELL_WIDTH(), 60);
    BuiltModel sized(physics(kGateAndVevad, R"(width="432" height="866")"));
    ASSERT_TRUE(sized.ok) << sized.issues.summary();
    EXPECT_EQ(sized.model.collisionsMatrixCols(), 15);
    EXPECT_EQ(sized.model.collisionsMatrixRows(), 29);
    // At scale 1 the cell shrinks along with the level, to 30 units. 432 / 30 is again 14.4, so
    // the column count is the same at both scales.
    BuiltModel small(physics(kGateAndVevad, R"(width="432" height="866")"), 1);
    EXPECT_EQ(small.model.collisionsMatrixCols(), 15);
    EXPECT_EQ(small.model.MATRIX_CELL_WIDTH(), 30);
}

TEST(WorldModel, GridOccupancyAtTheBoundaries) {
    // Platform "1" is 30 x 90 level units: 60 x 180 world units at scale 2, cells of 60; the area is
    // 2000 x 1200, 34 x 20 cells.
    struct Case {
        const char* x;  // level units
        const char* y;
        std::vector<std::pair<int, int>> cells;  // (column, row)
    };
    // Edges are inclusive: at 0,0 the platform ends exactly at x 60 and y 180 and so also fills
    // column 1 and row 3. At -40 it covers x -80 to -20, and -20 / 60 counts as 0, as truncation
    // gives; rounding down would give -1 and empty that case. At 990,550 it covers x 1980 to 2040
    // and y 1100 to 1280, which is cut to column 33 and rows 18 and 19.
    const Case cases[] = {
        {"0", "0", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}},  // right edge on a boundary
        {"-0.25", "0.25", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},                           // x -0.5 .. 59.5
        {"-20", "0", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},                                // left edge outside
        {"-40", "0", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},  // ends less than a cell left of the area: still column 0
        {"990", "550", {{33, 18}, {33, 19}}},            // clipped to the border cells
        {"1030", "0", {}},                               // wholly right of the area
        {"0", "-200", {}},                               // wholly above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y);
        BuiltModel built(withGateAndVevad(std::string(R"(<platform id="1" x=")") + c.x + R"(" y=")" + c.y + R"("/>)"));
        ASSERT_TRUE(built.ok) << built.issues.summary();
        const WorldModel& model = built.model;
        std::vector<std::pair<int, int>> cells;
        // Columns form the outer loop because the cases list their cells column by column, and
        // comparing vectors compares the order too.
        for (int col = 0; col < model.collisionsMatrixCols(); ++col)
            for (int row = 0; row < model.collisionsMatrixRows(); ++row) {
                const auto& cell = model.collisionsMatrix(col, row);
                // A platform entered twice in one cell would fail here. The gate and the ninja are
                // in the model as well, yet the last two cases expect an empty grid, so neither of
                // them may register in a cell.
                ASSERT_LE(cell.size(), 1u);
                if (!cell.empty()) cells.emplace_back(col, row);
            }
        EXPECT_EQ(cells, c.cells);
    }
}

// The layers are joined in the order 1, 2, 3, and inside a layer the document order holds: d3 is
// written first but listed last, and d1a stays ahead of d1b. Position 7 belongs to no layer, so dx
// is left out of the list without the location being refused.
TEST(WorldModel, ListsKeepDocumentOrderAndDecorationsTheirLayers) {
    BuiltModel built(withGateAndVevad(R"(
        <decoration id="d3" position="3"/><decoration id="d1a" position="1"/><door color="red" x="10"/>
        <decoration id="d2" position="2" type="tile"/><decoration id="d1b" position="1"/><decoration id="dx" position="7"/>
        <platform id="3" x="100"/><platform id="o1" x="300"/><gem x="1"/><gem x="2"/><scroll/><hourglass/>
        <monster type="1"><movement>1,1,0</movement></monster><crate/><monk/><shadow/><lantern/><switcher color="red"/>
        <fue id="fueStep1" box="0,0,10,10"/><decoranimation id="torch"/>
        <fallDeathArea box="0,590,1000,10"/><fallDeathArea box="0,580,1000,20"/>)"));
    ASSERT_TRUE(built.ok) << built.issues.summary();
    WorldModel& m = built.model;
    std::vector<std::string> decorations;
    for (Decoration* d : m.decorations()) decorations.push_back(d->textureName());
    EXPECT_EQ(decorations, (std::vector<std::string>{"d1a", "d1b", "d2", "d3"}));
    EXPECT_EQ(m.decorations()[2]->type, "tile");
    ASSERT_EQ(m.platforms().size(), 3u);
    // One door object sits in both lists. It is written before platforms 3 and o1, which therefore
    // follow at indexes 1 and 2, and code that walks both lists meets the door twice.
    EXPECT_EQ(m.platforms()[0], m.doors()[0]) << "doors stand among the platforms in document order";
    EXPECT_EQ(m.staticObjects().size(), 2u);
    EXPECT_EQ(m.platforms()[2]->type, 1);
    EXPECT_EQ(m.platforms()[1]->type, 0);
    EXPECT_EQ(m.doors()[0]->type, 0) << "a door always blocks";
    EXPECT_EQ(m.doors()[0]->color, "red");
    EXPECT_EQ(m.gems().size(), 2u);
    EXPECT_EQ(m.gems()[1]->position().x, 4);
    EXPECT_EQ(m.scrolls().size() + m.hourglasses().size() + m.crates().size() + m.monks().size(), 4u);
    EXPECT_EQ(m.crates()[0]->swordSKU(), "sword_hit_club");
    EXPECT_FALSE(m.monsters()[0]->killable);
    EXPECT_EQ(m.monsters()[0]->type(), "1");
    EXPECT_EQ(m.lanterns()[0]->boxRotationShift(), 90);
    EXPECT_EQ(m.lanterns()[0]->lanternLength(), 120) << "the catalogue's rope";
    EXPECT_EQ(m.fues()[0]->fueId, "fueStep1");
    EXPECT_EQ(m.decorAnimations()[0]->textureName(), "torch");
    ASSERT_NE(m.fallDeathArea(), nullptr);
    // The second box, 0,580,1000,20, doubles to 0,1160,2000,40. The first one would have given a
    // top of 1180 and a height of 20.
    EXPECT_EQ(m.fallDeathArea()->bounds(), (Rect{0, 1160, 2000, 40})) << "the last fall area counts";
    EXPECT_FALSE(m.gateIsOpened());
    EXPECT_EQ(m.startPoint(), (Vec2{100, 800}));
}

// An entity at 50,25 has the world position 100,50, so the bounds 120,60,40,60 mean a box shifted
// by 20,10. Mirroring reflects the box about the position: its left edge becomes 100 - 20 - 40 =
// 40, while its top and its size stay as they were.
TEST(WorldModel, BoxRuleAndMirrorOffsets) {
    BuiltModel built(withGateAndVevad(R"(
        <platform id="boxed" x="50" y="25"/><platform id="boxed" x="50" y="25" flipX="-1"/>
        <platform id="1" x="100" flipX="-1"/><platform id="3" x="100" flipX="-1"/><shadow x="100" flipX="-1"/>
        <platform id="boxed" x="50" y="25" scaleX="0.5" scaleY="2" r="90"/>)"));
    ASSERT_TRUE(built.ok) << built.issues.summary();
    auto& p = built.model.platforms();
    EXPECT_EQ(p[0]->bounds(), (Rect{120, 60, 40, 60}));
    EXPECT_EQ(p[1]->bounds(), (Rect{40, 60, 40, 60}));
    EXPECT_EQ(p[1]->scaleX(), -1);
    // The shift is the left edge of the bounds less the position, 40 - 100 = -60. Adding position
    // and shift therefore finds the box whether or not the entity is mirrored.
    EXPECT_EQ(p[1]->boxShift(), (Vec2{-60, 10})) << "the offset points where the mirrored box is";
    // The mirror offset of the position depends on the catalogue entry. All three stand at x 100,
    // or 200 world units: platform 1 moves by 54, platform 3 by nothing and the shadow by 130.
    EXPECT_EQ(p[2]->position().x, 254);
    EXPECT_EQ(p[3]->position().x, 200);
    EXPECT_EQ(built.model.shadows()[0]->position().x, 330);
    // The scales act on the shift as well as on the size: 100 + 20 * 0.5 = 110 and 50 + 10 * 2 =
    // 70, with a size of 20 x 120. The quarter turn leaves the bounds alone; they stay parallel to
    // the axes.
    EXPECT_EQ(p[4]->bounds(), (Rect{110, 70, 20, 120})) << "scales stretch the box";
    // The attribute is in degrees and the entity's rotation in radians, unlike the r of a path
    // step, which keeps the written value.
    EXPECT_NEAR(p[4]->rotation(), 1.5707963, 1e-6);
}

// The path goes from x 100 to 101, one level unit or two world units. Comparing with the box
// before the move leaves the mirror offset out of the sum; a move that rebuilt the box from the
// unmirrored shift would make it jump by some other amount.
TEST(WorldModel, AMirroredMonsterKeepsItsBoxWhenItMoves) {
    BuiltModel built(withGateAndVevad(
        R"(<monster type="0" x="100" y="100" flipX="-1"><movement>100,100,0|101,100,0</movement></monster>)"));
    ASSERT_TRUE(built.ok) << built.issues.summary();
    Monster& monster = *built.model.monsters()[0];
    const Rect before = monster.bounds();
    monster.moveToNextStep();
    EXPECT_EQ(monster.bounds().x, before.x + 2);
}

// Path points are scaled like positions, so 10,20 becomes 20,40. The position comes from the
// monster's own x and y, while positionOld starts at the first path step, so the two can differ
// before the first move. A monster without a type attribute gets type "0".
TEST(WorldModel, MonsterPaths) {
    BuiltModel built(withGateAndVevad(R"(<monster x="5" y="6"><movement>10,20,0|30,20,90</movement></monster>)"));
    ASSERT_TRUE(built.ok) << built.issues.summary();
    const Monster& monster = *built.model.monsters()[0];
    ASSERT_EQ(monster.stepsNum(), 2);
    EXPECT_EQ(monster.steps()[0].x, 20);
    EXPECT_EQ(monster.steps()[0].y, 40);
    EXPECT_EQ(monster.steps()[1].x, 60);
    EXPECT_EQ(monster.steps()[1].r, 90) << "r is kept as written";
    EXPECT_EQ(monster.positionOld(), (Vec2{20, 40}));
    EXPECT_EQ(monster.position(), (Vec2{10, 12}));
    EXPECT_EQ(monster.type(), "0");
    EXPECT_TRUE(monster.killable);
}

// The same elements are built with the gate and ninja written first and then last. The second gate
// at 1,1 must neither move the gate nor add an entity, which the equal entity counts show. The
// ninja ends the entity list even where it is written ahead of the platform and the gem.
TEST(WorldModel, GateAndNinjaMayStandAnywhere) {
    const std::string rest = R"(<platform id="3" x="100"/><gem x="3"/>)";
    BuiltModel first(physics(std::string(kGateAndVevad) + rest + R"(<gate x="1" y="1"/>)"));
    BuiltModel last(physics(rest + kGateAndVevad));
    ASSERT_TRUE(first.ok && last.ok);
    EXPECT_EQ(first.model.gate()->position(), last.model.gate()->position()) << "only the first gate counts";
    EXPECT_EQ(first.model.vevad()->position(), last.model.vevad()->position());
    EXPECT_EQ(first.model.entities().size(), last.model.entities().size());
    EXPECT_EQ(first.model.entities().back().get(), first.model.vevad()) << "built last";
}

// The typed lists hold plain pointers, while entities() holds the owners. destroy() therefore has
// to work from entities(): a door missing from the lists may still have an opening scheduled on
// the clock.
TEST(WorldModel, DestroyReleasesEveryEntityOnceAndCancelsWhatTheyScheduled) {
    auto built = std::make_unique<BuiltModel>(withGateAndVevad(R"(<door color="blue"/><platform id="3"/><gem/>)"));
    ASSERT_TRUE(built->ok);
    built->model.doors()[0]->openDoor();
    SwordConfig sword;
    sword.key = "sword_hit_axe";
    sword.hits = 3;
    WeaponBase weapon;
    weapon.deserialize(sword);
    // The ninja gets its weapon before the strike. The strike leaves two sounds for destroy() to
    // stop, and they are counted before the second destroy().
    built->model.vevad()->addWeapon(weapon);
    built->model.vevad()->hitMonster();
    // A door opened, then taken out of every list: still released with the rest.
    built->model.platforms().clear();
    built->model.doors().clear();
    built->model.destroy();
    EXPECT_TRUE(built->model.entities().empty());
    EXPECT_EQ(built->model.vevad(), nullptr);
    EXPECT_EQ(built->seams.sound.stopped.size(), 2u) << "the ninja's strike sounds, once each";
    // A step still on the clock would run here, on a door that has already been released.
    built->seams.clock.advanceTime(1);  // the opening was cancelled with its door
    built->model.destroy();             // a second destroy does nothing
}

TEST(WorldModel, InvalidLocationsAreRefusedWithAMessage) {
    std::string noGem = kGameConfig;
    // The length comes from the literal, so the literal has to match the catalogue's whole gem
    // tag; otherwise the cut leaves stray text behind. If the search finds nothing, replace()
    // throws, so a renamed entry cannot go unnoticed.
    noGem.replace(noGem.find("<gem "), std::string(R"(<gem texture="gem" box="0,0,24,24"/>)").size(), "");
    std::string noJump = kGameConfig;
    noJump.replace(noJump.find(R"(speedJump="10")"), std::string(R"(speedJump="10")").size(), "");
    std::string badTexture = kGameConfig;
    // 11 is the length of "platform4" with its quotes. The new text brings its own quotes, so the
    // XML stays well formed and the name itself is what gets refused.
    badTexture.replace(badTexture.find(R"("platform4")"), 11, R"("../../x.png")");
    struct Case {
        const char* name;
        std::string physics;
        std::string config;
        const char* expected;
    };
    const std::string base = kGateAndVevad;
    // Each row spoils either the location or the catalogue. In the malformed path the first step,
    // 1,2,0, is good and the message names just "a,b": one bad step refuses the whole location
    // instead of shortening the path.
    const Case cases[] = {
        {"zero width", physics(base, R"(width="0")"), kGameConfig, "width \"0\" must be"},
        {"negative height", physics(base, R"(height="-5")"), kGameConfig, "height \"-5\" must be"},
        {"width not a number", physics(base, R"(width="wide")"), kGameConfig, "width \"wide\""},
        {"huge width", physics(base, R"(width="50000")"), kGameConfig, "width \"50000\""},
        {"no ninja", physics(R"(<gate/>)"), kGameConfig, "no vevad"},
        {"no gate", physics(R"(<vevad/>)"), kGameConfig, "no gate"},
        {"unknown platform", withGateAndVevad(R"(<platform id="9z"/>)"), kGameConfig, "platform id \"9z\""},
        {"unknown monster", withGateAndVevad(R"(<monster type="4"><movement>1,1,0</movement></monster>)"), kGameConfig,
         "monster type 4"},
        {"monster without path", withGateAndVevad(R"(<monster/>)"), kGameConfig, "no movement path"},
        {"monster with empty path", withGateAndVevad(R"(<monster><movement> </movement></monster>)"), kGameConfig,
         "no movement path"},
        {"malformed step", withGateAndVevad(R"(<monster><movement>1,2,0|a,b</movement></monster>)"), kGameConfig,
         "step \"a,b\""},
        {"crate params without swords", withGateAndVevad(R"(<crate><params/></crate>)"), kGameConfig, "no swords"},
        {"crate with an unknown weapon", withGateAndVevad(R"(<crate><params swords="sword_hit_club,laser"/></crate>)"),
         kGameConfig, "\"laser\""},
        {"door of no colour", withGateAndVevad(R"(<door color="green"/>)"), kGameConfig, "\"green\""},
        {"decoration named like a path", withGateAndVevad(R"(<decoration id="../etc/passwd" position="1"/>)"),
         kGameConfig, "not an asset name"},
        {"catalogue without gems", withGateAndVevad(R"(<gem/>)"), noGem, "no gem entry"},
        {"ninja that cannot jump", physics(base), noJump, "positive speedJump"},
        {"catalogue texture like a path", withGateAndVevad(R"(<platform id="4"/>)"), badTexture, "not an asset name"},
        {"hint area without a box", withGateAndVevad(R"(<fue id="fueStep1"/>)"), kGameConfig, "needs a box"},
        {"catalogue without levelObjects", physics(base), "<gameConfig/>", "no levelObjects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltModel built(c.physics, 2, c.config);
        EXPECT_FALSE(built.ok);
        ASSERT_FALSE(built.issues.empty());
        // A fragment of the summary is enough, so the wording around it may change, but the quoted
        // value has to stay in the message.
        EXPECT_NE(built.issues.summary().find(c.expected), std::string::npos) << built.issues.summary();
        EXPECT_FALSE(built.model.initialized());
        EXPECT_TRUE(built.model.entities().empty()) << "nothing of a failed build is kept";
    }
}

TEST(WorldModel, NumbersOutOfBoundsRefuseTheLocationWithAMessage) {
    // The area is 1000 x 600 level units: positions may reach 10 times the larger side either way.
    struct Case {
        const char* element;
        const char* expected;
    };
    // The rows cover finite numbers far out of range (3e75), one beyond what a double can hold
    // (1e400), infinities, and 10001, just past the limit. nan fails every ordered comparison, so
    // a check that merely asks whether a value is below the minimum or above the maximum would let
    // it through. Rotation and scale have limits of their own, 3600 and 100.
    const Case cases[] = {
        {R"(<platform id="4" x="0" y="3e75"/>)", "y \"3e75\" is not a number from -10000 to 10000"},
        {R"(<platform id="4" x="-1e300" y="0"/>)", "x \"-1e300\" is not a number"},
        {R"(<platform id="4" x="1e400" y="0"/>)", "x \"1e400\" is not a number"},
        {R"(<gem x="nan" y="10"/>)", "x \"nan\" is not a number"},
        {R"(<gem x="10" y="inf"/>)", "y \"inf\" is not a number"},
        {R"(<door color="red" x="-inf"/>)", "x \"-inf\" is not a number"},
        {R"(<gem x="10001"/>)", "x \"10001\" is not a number from -10000 to 10000"},
        {R"(<decoration id="leaf" position="1" r="1e20"/>)", "r \"1e20\" is not a number from -3600 to 3600"},
        {R"(<shadow scaleX="1e200"/>)", "scaleX \"1e200\" is not a number from -100 to 100"},
        {R"(<scroll scaleY="nan"/>)", "scaleY \"nan\""},
        {R"(<monk flipX="-1e9"/>)", "flipX \"-1e9\""},
        {R"(<fallDeathArea box="0,590,1e300,10"/>)", "box \"0,590,1e300,10\" is not four numbers from -10000 to 10000"},
        {R"(<fue id="fueStep1" box="0,1e75,10,10"/>)", "box \"0,1e75,10,10\""},
        {R"(<monster type="0"><movement>0,0,0|1e300,0,0</movement></monster>)", "monster path step \"1e300,0,0\""},
        {R"(<lantern><params length="1e300"/></lantern>)", "length \"1e300\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        BuiltModel built(withGateAndVevad(c.element));
        EXPECT_FALSE(built.ok);
        EXPECT_NE(built.issues.summary().find(c.expected), std::string::npos) << built.issues.summary();
        EXPECT_TRUE(built.model.entities().empty());
    }
    // The ninja and the gate are made after the walk, and checked as well.
    BuiltModel farNinja(physics(R"(<gate x="900" y="400"/><vevad x="3e75" y="400"/>)"));
    EXPECT_FALSE(farNinja.ok);
    EXPECT_NE(farNinja.issues.summary().find("x \"3e75\""), std::string::npos) << farNinja.issues.summary();
    // The reach follows the area, and its very edge is still in bounds (the platform lies in no cell).
    EXPECT_TRUE(BuiltModel(withGateAndVevad(R"(<platform id="4" x="10000" y="-10000"/>)")).ok);
    // The larger side is 2000, so the reach is 20000 and 19000 passes; in an area 1000 wide it
    // would be refused.
    EXPECT_TRUE(BuiltModel(withGateAndVevad(R"(<gem x="19000"/>)", R"(width="2000" height="600")")).ok);
    // A small area still reaches as far as one of the default size.
    BuiltModel small(withGateAndVevad(R"(<gem x="10001"/>)", R"(width="64" height="64")"));
    EXPECT_NE(small.issues.summary().find("from -10000 to 10000"), std::string::npos) << small.issues.summary();
}

TEST(WorldModel, ACatalogueOutOfBoundsIsRefused) {
    std::string hugeBox = kGameConfig;
    // 16 is the length of the replaced attribute, as 14 is for the speed below. Both have to
    // change together with the text searched for.
    hugeBox.replace(hugeBox.find(R"(box="0,0,120,30")"), 16, R"(box="0,0,1e300,30")");
    std::string infiniteSpeed = kGameConfig;
    // Infinity is greater than zero, so a test for a positive speed would accept it; the check for
    // a bounded number is needed as well.
    infiniteSpeed.replace(infiniteSpeed.find(R"(speedJump="10")"), 14, R"(speedJump="inf")");
    BuiltModel box(withGateAndVevad(R"(<platform id="4"/>)"), 2, hugeBox);
    EXPECT_FALSE(box.ok);
    EXPECT_NE(box.issues.summary().find("is not four numbers"), std::string::npos) << box.issues.summary();
    BuiltModel speed(physics(kGateAndVevad), 2, infiniteSpeed);
    EXPECT_FALSE(speed.ok);
    EXPECT_NE(speed.issues.summary().find("speedJump \"inf\""), std::string::npos) << speed.issues.summary();
}

}  // namespace

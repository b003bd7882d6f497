/*
 * Checks one level node on its own: its stars and blinking, its locked look, its title and the
 * event a tap sends. The node() helper puts a configured node on the shared stage and listens for
 * its pick, keeping the payload in picks and the number of sounds played so far in order. The
 * tests then tap it through the fixture or move the runtime's clock by hand, so the blink period
 * is checked to the millisecond without real waiting.
 */
#include <gtest/gtest.h>

#include "LevelWidgetsTestSupport.hpp"
#include "app/core/CommonConstants.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/levelselect/LevelSelectEvent.hpp"
#include "screens/levelselect/StarsManager.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

namespace quorvale {
namespace {

using testing::LevelWidgetsFixture;

struct LevelNodeTest : LevelWidgetsFixture, ::testing::Test {
    std::vector<LevelSelectEventData> picks;
    std::vector<std::string> order;

    // Built as the floor tile builds it.
    std::shared_ptr<LevelNode> node(bool opened, int stars, bool highlight = false, const std::string& title = "12",
                                    int index = 3) {
        auto n = stage->addChild(std::make_shared<LevelNode>());
        n->initialize();
        // The first state given sticks and a later setOpened is ignored, so a test that needs the
        // other state has to build another node.
        n->setOpened(opened);
        n->setIndex(index);
        n->setFloor("f2");
        n->setTitle(title);
        n->setHighlight(highlight);
        n->setCountStars(stars);
        n->setPosition(100, 100);
        n->addEventListener(LevelSelectEvent::LEVEL_SELECTED, this, [this](platform::Event& event) {
            // Notes how many sounds had been played when the event arrived, which lets a test
            // prove that the click came first.
            order.push_back("event after " + std::to_string(screenSounds.played.size()) + " sounds");
            picks.push_back(std::any_cast<LevelSelectEventData>(event.data()));
        });
        return n;
    }
    // Counts lit stars only. A missing star still has its place in the row, so the size of stars()
    // cannot tell how many were earned.
    static int earned(const StarsManager& row) {
        int n = 0;
        for (auto& star : row.stars()) n += star->active() ? 1 : 0;
        return n;
    }
    static int blinking(const StarsManager& row) {
        int n = 0;
        for (auto& star : row.stars()) n += star->blinking() ? 1 : 0;
        return n;
    }
};

// The count is held within 0 to 3: 5 lights three stars and -1 none. Only a highlighted node
// blinks, and only its missing stars do, so a count of 1 gives 1 earned and 3 - 1 = 2 blinking,
// while a full row has nothing left to blink.
TEST_F(LevelNodeTest, StarsAndBlinkingFollowTheCountAndTheHighlight) {
    struct Case {
        int count;
        bool highlight;
        int earned;
        int blinking;
    };
    const Case cases[] = {
        {0, false, 0, 0}, {2, false, 2, 0}, {3, false, 3, 0}, {1, true, 1, 2},
        {3, true, 3, 0},  {0, true, 0, 3},  {5, false, 3, 0}, {-1, false, 0, 0},
    };
    for (const auto& c : cases) {
        auto n = node(true, c.count, c.highlight);
        ASSERT_NE(n->stars(), nullptr);
        EXPECT_EQ(n->stars()->stars().size(), 3u);
        EXPECT_EQ(earned(*n->stars()), c.earned) << c.count << (c.highlight ? " highlighted" : "");
        EXPECT_EQ(blinking(*n->stars()), c.blinking) << c.count << (c.highlight ? " highlighted" : "");
        EXPECT_EQ(n->stars()->parent(), n.get());
        for (std::size_t i = 1; i < 3; ++i)
            EXPECT_DOUBLE_EQ(n->stars()->stars()[i]->x() - n->stars()->stars()[i - 1]->x(), StarsManager::SPACING);
        // The nodes share one stage and one position, so each is taken off before the next case
        // builds its own.
        n->removeFromParent(true);
    }
}

TEST_F(LevelNodeTest, AMissingStarOfAHighlightedNodeSwapsRedAndGreyEveryTwoHundredMsUntilDestroyed) {
    auto n = node(true, 1, true);
    // These pointers keep the stars alive past the node's destroy(), so their state can still be
    // read afterwards.
    auto earnedStar = n->stars()->stars()[0];
    auto missing = n->stars()->stars()[2];
    ASSERT_NE(missing->redImage(), nullptr);
    EXPECT_FALSE(missing->redImage()->visible());
    EXPECT_TRUE(missing->image()->visible());
    // One millisecond short of the period nothing has changed; the next step reaches 200 ms and
    // red replaces grey, and at 400 ms grey is back.
    runtime.advance(199);
    EXPECT_FALSE(missing->redImage()->visible());
    runtime.advance(1);
    EXPECT_TRUE(missing->redImage()->visible());
    EXPECT_FALSE(missing->image()->visible());
    runtime.advance(200);
    EXPECT_FALSE(missing->redImage()->visible());
    EXPECT_TRUE(missing->image()->visible());
    EXPECT_EQ(earnedStar->redImage(), nullptr);
    EXPECT_TRUE(earnedStar->image()->visible());

    n->destroy();
    EXPECT_FALSE(missing->blinking()) << "no timer outlives the node";
    EXPECT_EQ(missing->redImage(), nullptr);
    EXPECT_EQ(n->stars(), nullptr);
    // Runs five more blink periods, so a timer left behind by destroy() would get its chance to
    // fire here.
    runtime.advance(1000);
}

TEST_F(LevelNodeTest, ALockedNodeShowsChainsAndPadlockButNoTitleNorStarsAndIgnoresTaps) {
    auto n = node(false, 2, true);
    EXPECT_EQ(n->button(), nullptr);
    ASSERT_NE(n->lockImage(), nullptr);
    EXPECT_DOUBLE_EQ(n->lockImage()->x(), 13);
    EXPECT_DOUBLE_EQ(n->lockImage()->y(), 7);
    EXPECT_EQ(n->titleField(), nullptr);
    EXPECT_EQ(n->stars()->parent(), nullptr) << "the row is built but not shown";
    EXPECT_EQ(blinking(*n->stars()), 0);
    // A locked node has no button, so the tap is aimed at the node itself.
    tapOn(*n);
    EXPECT_TRUE(picks.empty());
    EXPECT_TRUE(screenSounds.played.empty());
    // A second state is ignored.
    n->setOpened(true);
    EXPECT_EQ(n->button(), nullptr);
}

TEST_F(LevelNodeTest, ATapOnAnOpenNodeClicksThenSendsItsIndexWithinTheFloorAndItsFloor) {
    auto n = node(true, 0, false, "12", 3);
    tapOn(*n->button());
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].selectedIndex, 3);
    EXPECT_EQ(picks[0].floorId, "f2");
    // The count is 1 when the event arrives, so the click had already been played.
    EXPECT_EQ(order, std::vector<std::string>{"event after 1 sounds"});
    EXPECT_EQ(screenSounds.played, std::vector<std::string>{"btn_click"});
}

TEST_F(LevelNodeTest, TheTitleIsDrawnInDigitsCentredOnTheDiscAboveTheRibbonOrNotAtAll) {
    auto n = node(true, 0, false, "12");
    auto field = n->titleField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->chars().size(), 2u);
    EXPECT_LE(field->scaleX(), LevelNode::TITLE_SCALE);
    // Measured in the node's own space, so the stage position of 100,100 plays no part in the
    // expected centre.
    const auto bounds = field->getBounds(n.get());
    const auto disc = LevelNode::discArea(n->button()->width());
    EXPECT_NEAR(bounds.x + bounds.width * 0.5, 20, 0.01);
    EXPECT_NEAR(bounds.y + bounds.height * 0.5, disc.y + disc.height * 0.5, 0.01);
    for (const char* title : {"7", "12", "63", "120"}) {
        // Each node sits at the same stage position as n, so bounds taken in n's space can be
        // compared with n's disc directly.
        const auto drawn = node(true, 0, false, title)->titleField()->getBounds(n.get());
        EXPECT_GE(drawn.x, disc.x - 0.01) << title;
        EXPECT_LE(drawn.right(), disc.right() + 0.01) << title;
        // RIBBON_TOP is in unscaled units and has to be multiplied by the asset scale before it is
        // compared with bounds.
        EXPECT_LE(drawn.bottom(), LevelNode::RIBBON_TOP * CommonConstants::ASSETS_SCALE_FACTOR + 0.01)
            << title << " sinks into the ribbon";
    }
    // A node that shows a title keeps it.
    n->setTitle("7");
    EXPECT_EQ(n->titleField(), field);
    EXPECT_EQ(field->text(), "12");

    // One letter among the digits is enough to drop the whole title, and digits of another script
    // do not count as digits. The button must still be there, so an undrawable title does not
    // disable the level.
    for (const char* title : {"1a", "", "Boss", "١٢"}) {
        auto other = node(true, 0, false, title);
        EXPECT_EQ(other->titleField(), nullptr) << title;
        EXPECT_NE(other->button(), nullptr) << "the node still works";
    }
}

}  // namespace
}  // namespace quorvale

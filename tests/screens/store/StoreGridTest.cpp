/*
 * These tests check the tile grid apart from real store tiles, and then the monk animation shown
 * beside it. The grid builds its tiles through a factory, hands each its data and listens to their
 * events; NoteTile records the calls that come back, so a test can fire an event on a tile and
 * read the grid's answer from the tile or the list. The monk tests advance the clock to move from
 * the fall to the idle movie, and try a library that answers late or not at all.
 */
#include <gtest/gtest.h>

#include "StoreTestSupport.hpp"
#include "screens/store/MonkAnimation.hpp"
#include "screens/store/StoreItemList.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {
namespace {

using testing::MonkLibrary;
using testing::StoreFixture;

// A tile that only notes what the grid tells it.
class NoteTile : public platform::Sprite, public IKivTileListRenderer {
public:
    std::any item;
    // The whole history is kept rather than the last state, so a repeated or needless call from
    // the grid fails the comparison.
    std::vector<bool> selects;
    int destroyed = 0;
    // Calling shared_from_this() requires that a shared_ptr already owns the tile, which is why
    // the factory in grid() uses make_shared.
    std::shared_ptr<platform::DisplayObject> displayObject() override { return shared_from_this(); }
    const std::any& data() const override { return item; }
    void setData(const std::any& data) override { item = data; }
    void setSelect(bool selected) override { selects.push_back(selected); }
    void destroy() override { ++destroyed; }
    // This just announces the wish to be selected. Any entry in selects therefore comes from the
    // grid's reply through setSelect().
    void select() { dispatchEventWith(StoreItemRendererEvents::SELECTED); }
};

struct StoreGrid : StoreFixture, ::testing::Test {
    // Item i gets the key "k" plus i and the value i, so a tile can be traced back to its place in
    // the data.
    std::shared_ptr<StoreItemList> grid(int items) {
        auto list = std::make_shared<StoreItemList>([] { return std::make_shared<NoteTile>(); });
        std::vector<StoreTileData> data;
        for (int i = 0; i < items; ++i) data.push_back({"k" + std::to_string(i), i});
        list->setDataProvider(data);
        stage->addChild(list);
        return list;
    }
    static NoteTile& tile(const StoreItemList& list, std::size_t i) {
        return dynamic_cast<NoteTile&>(*list.tiles().at(i));
    }
};

TEST_F(StoreGrid, BuildsEveryTileShowsTheFirstFourInReadingPlacesLeftAndBottomOnTop) {
    // Five items go past the four visible places, two fill a single row, and zero must give an
    // empty grid without failing.
    for (int items : {5, 4, 2, 0}) {
        auto list = grid(items);
        ASSERT_EQ(list->tiles().size(), static_cast<std::size_t>(items));
        // Drawing order: 1, 0, 3, 2 (so the left column lies over the right, the bottom row over the top).
        std::vector<std::string> drawn;
        // Later children are drawn over earlier ones, so the child order is the stacking order.
        // With two items the expected keys are k1, k0.
        for (int c = 0; c < list->numChildren(); ++c) {
            drawn.push_back(std::any_cast<StoreTileData>(dynamic_cast<NoteTile&>(*list->getChildAt(c)).item).key);
        }
        std::vector<std::string> expected;
        for (int i : {1, 0, 3, 2}) {
            if (i < items) expected.push_back("k" + std::to_string(i));
        }
        EXPECT_EQ(drawn, expected) << items << " items";
        for (int i = 0; i < items; ++i) {
            auto& t = tile(*list, static_cast<std::size_t>(i));
            // Two columns are 83 apart and rows 87 apart, starting at 2. Tile 3 sits at 2 + 83 =
            // 85 and 2 + 87 = 89. A fifth tile gets a position too, 2 and 176, but no parent, so
            // it is not drawn.
            EXPECT_EQ(t.x(), 2 + (i % 2) * 83) << i;
            EXPECT_EQ(t.y(), 2 + (i / 2) * 87) << i;
            EXPECT_EQ(t.parent() != nullptr, i < 4) << "tile " << i << " of " << items;
        }
        // This copy keeps the tiles alive after the grid empties its own list, so that their
        // destroy counts can still be read.
        auto kept = list->tiles();
        list->destroy();
        EXPECT_TRUE(list->tiles().empty());
        for (auto& t : kept) EXPECT_EQ(dynamic_cast<NoteTile&>(*t).destroyed, 1);
    }
}

TEST_F(StoreGrid, OneTileIsSelectedAtATimeAndTheWaitingClipComesAndGoes) {
    // The waiting clip is built from preloader pictures, so one must be in place before the grid
    // is asked to show it.
    storeAssets.textures["preloader01"] = platform::Texture::fromColor(8, 8, 0xFFFFFFFF);
    auto list = grid(3);
    const auto tiles = list->tiles();  // kept past the grid's end
    auto& a = tile(*list, 0);
    auto& b = tile(*list, 2);
    // Selecting a, b, a sends a true; then a false and b true; then b false and a true. No tile
    // hears anything but its own changes.
    a.select();
    b.select();
    a.select();
    EXPECT_EQ(a.selects, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(b.selects, (std::vector<bool>{true, false}));
    EXPECT_EQ(list->lastSelectedIndex(), 0);

    a.dispatchEventWith(StoreItemRendererEvents::WAITING_FOR_AD);
    ASSERT_NE(list->waitingClip(), nullptr);
    EXPECT_EQ(list->getChildAt(list->numChildren() - 1), list->waitingClip()) << "over the tiles";
    a.dispatchEventWith(StoreItemRendererEvents::END_AD);
    EXPECT_EQ(list->waitingClip(), nullptr);

    int presses = 0;
    list->addEventListener(StoreItemRendererEvents::PRESS_PURCHASE, this, [&](platform::Event& e) {
        ++presses;
        EXPECT_EQ(e.dataAs<StoreTileData>()->key, "k2");
    });
    // The event is fired on the tile while the listener sits on the list, so the count rises only
    // if the grid passes the request on with its data.
    b.dispatchEventWith(StoreItemRendererEvents::PRESS_PURCHASE, false, StoreTileData{"k2", 2});
    EXPECT_EQ(presses, 1);
    list->destroy();
    EXPECT_EQ(a.destroyed, 1);
    b.dispatchEventWith(StoreItemRendererEvents::PRESS_PURCHASE, false, StoreTileData{"k2", 2});
    EXPECT_EQ(presses, 1) << "a destroyed grid passes nothing on";
}

TEST_F(StoreGrid, TheMonkFallsOnceThenIdlesUntilDestroyedAndAFailingLibraryGivesNothing) {
    auto monk = KivFlumpQueueAnimation::create<MonkAnimation>();
    stage->addChild(monk);
    monk->showByType(MonkAnimation::FALL);
    ASSERT_NE(monk->animation(), nullptr);
    // The frame count tells the movies apart: the fall has 6 frames, the idle movie 10. At 24
    // frames per second the fall lasts 0.25 s, well within the second advanced below.
    EXPECT_EQ(monk->animation()->numFrames(), 6);
    runtime.advance(1000);  // the fall (6 frames at 24 per second) is over
    ASSERT_NE(monk->animation(), nullptr);
    EXPECT_EQ(monk->animation()->numFrames(), 10) << "the idle movie";
    runtime.advance(5000);
    ASSERT_NE(monk->animation(), nullptr) << "the idle movie loops on";
    EXPECT_TRUE(monk->animation()->isPlaying());
    monk->destroy();
    EXPECT_EQ(monk->animation(), nullptr);

    for (auto mode : {MonkLibrary::Mode::Missing, MonkLibrary::Mode::Later}) {
        monkLibrary.mode = mode;
        auto other = KivFlumpQueueAnimation::create<MonkAnimation>();
        stage->addChild(other);
        other->showByType(MonkAnimation::FALL);
        runtime.advance(1000);
        EXPECT_EQ(other->animation(), nullptr);
        // The animation is destroyed and taken off the stage before the library answers, so the
        // late answer must cope with a receiver that has gone.
        other->destroy();
        other->removeFromParent(true);
        monkLibrary.answer();  // a late answer finds nothing to reach
        turn();
    }
}

}  // namespace
}  // namespace quorvale

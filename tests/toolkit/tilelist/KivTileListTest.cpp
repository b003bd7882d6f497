/*
 * Puts the tile list through scrolling, dragging, tapping, refilling and destroying, and checks
 * which renderer shows which item. Items are the numbers from 0 up, so in a one-column list row r
 * must show item r. The fixture's factory numbers the tiles as they are made, and each tile writes
 * the calls it gets into a shared journal, which must outlive the tiles. Touches go in through the
 * stage's touch processor, so the drag and tap tests first put the list on the stage and
 * initialize it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../touch/GestureTestSupport.hpp"
#include "platform/Tween.hpp"
#include "toolkit/tilelist/KivTileList.hpp"
#include "toolkit/tilelist/KivTileListEvent.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"
#include "toolkit/touch/SwipeGestureDetector.hpp"

namespace quorvale {
namespace {

using namespace quorvale::testing;
using platform::TouchPhase;

// What every renderer was told, in order, as "<id> <call>".
struct Journal {
    std::vector<std::string> lines;
    // The space in the prefix keeps ids apart: asking for 1 looks for "1 " and so passes over "12
    // data 3".
    std::vector<std::string> of(int id) const {
        std::vector<std::string> out;
        const std::string prefix = std::to_string(id) + " ";
        for (const auto& l : lines) {
            if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
        }
        return out;
    }
};

// One object is both the renderer and what is displayed, so a test can ask the same tile for its
// parent, its place and its item.
class TestTile : public platform::Sprite, public IKivTileListRenderer {
public:
    // The quad gives the otherwise empty sprite its size and something for a touch to hit.
    TestTile(int id, Journal& journal, double w, double h) : id_(id), journal_(journal) {
        addChild(std::make_shared<platform::Quad>(w, h));
    }
    std::shared_ptr<platform::DisplayObject> displayObject() override { return shared_from_this(); }
    const std::any& data() const override { return data_; }
    // Takes int items alone, as items() makes them; any other type makes any_cast throw.
    void setData(const std::any& data) override {
        data_ = data;
        note("data " + std::to_string(std::any_cast<int>(data)));
    }
    void setSelect(bool selected) override {
        selected_ = selected;
        note(selected ? "select" : "deselect");
    }
    // Resets the tile rather than ending its life: the list calls this on recycled tiles too and
    // then gives them new data.
    void destroy() override {
        data_.reset();
        selected_ = false;
        note("destroy");
    }
    int id() const { return id_; }
    bool selected() const { return selected_; }
    // -1 stands for no data, since 0 is a real item.
    int item() const { return data_.has_value() ? std::any_cast<int>(data_) : -1; }

private:
    void note(const std::string& what) { journal_.lines.push_back(std::to_string(id_) + " " + what); }
    int id_;
    Journal& journal_;
    std::any data_;
    bool selected_ = false;
};

// Counts the view port updates and makes the pool readable for the tests.
class CountingList : public KivTileList {
public:
    using KivTileList::KivTileList;
    int updates = 0;
    using KivTileList::tilesPool_;

protected:
    void updateViewPort() override {
        ++updates;
        KivTileList::updateViewPort();
    }
};

std::vector<std::any> items(int n) {
    std::vector<std::any> out;
    for (int i = 0; i < n; ++i) out.emplace_back(i);
    return out;
}

struct TileList : GestureFixture {
    Journal journal;
    // Weak, so that the fixture keeps no tile alive and a test can see when the list has let go of
    // one.
    std::vector<std::weak_ptr<TestTile>> made;
    ConfigOnlyAssets assets;

    TileList() {
        // Takes the base fixture's own area away, so that touches meet just the list under test.
        area->removeFromParent();
        // The two schemes name their sectors differently, "right" against "top" and "bottom", so
        // the sector names tell which scheme a list took.
        assets.docs["gameConfig"].load_string(
            ("<gameConfig><gestures><swipes dpi='160'>" + swipeXml("default", {{0, 359, "right", 50}}) +
             swipeXml("rageList", {{0, 179, "top", 1}, {180, 359, "bottom", 1}}) + "</swipes></gestures></gameConfig>")
                .c_str());
        // The manager is a shared instance and gets a plain pointer to a member of this fixture,
        // so the destructor has to clear it again.
        CommonManager::instance().setAssetManager(&assets);
    }
    ~TileList() override {
        stage->removeChildren();  // lists on the stage go before the journal their tiles write to
        CommonManager::instance().setAssetManager(nullptr);
    }

    // A tile's id is the number of tiles made before it, so made[id] is that same tile. The
    // function holds on to the fixture, which must outlive each list using it.
    KivTileList::RendererFactory factory(double w, double h) {
        return [this, w, h]() {
            auto tile = std::make_shared<TestTile>(static_cast<int>(made.size()), journal, w, h);
            made.push_back(tile);
            return tile;
        };
    }
    // Height comes before width here, the other way round from create(). The tiles are there on
    // return, because setting the data provider fills the list.
    std::shared_ptr<CountingList> makeList(int count, int rows, int h, int w = 100, int columns = 1) {
        auto list = KivTileList::create<CountingList>(factory(w, h), rows, columns, w, h);
        list->setDataProvider(items(count));
        return list;
    }
    // Column first, then row. An empty cell gives null, so use the result directly only where a
    // tile must be.
    static std::shared_ptr<TestTile> tile(const KivTileList& list, int column, int row) {
        return std::dynamic_pointer_cast<TestTile>(list.getTile(column, row));
    }
    // Looks at 4 columns and 50 rows, enough for the longest list here, which has 40.
    static int placed(const KivTileList& list, int maxRows = 50) {
        int n = 0;
        for (int r = 0; r < maxRows; ++r) {
            for (int c = 0; c < 4; ++c) n += list.getTile(c, r) != nullptr;
        }
        return n;
    }
    // Down and up with no move between them; different heights stand for a finger that slid.
    void tap(double downY, double upY, double x = 50) {
        stage->touchProcessor().processTouch(0, TouchPhase::BEGAN, x, downY);
        stage->touchProcessor().processTouch(0, TouchPhase::ENDED, x, upY);
    }
};

TEST_F(TileList, ScrollRangeAndScrollToIndex) {
    auto list = makeList(10, 7, 55);
    // Ten rows of 55 are 550 high and the view shows 7 * 55 = 385, so the lowest position is 385 -
    // 550 = -165.
    EXPECT_DOUBLE_EQ(list->minPos(), -165);
    EXPECT_DOUBLE_EQ(list->maxPos(), 0);
    list->scrollToIndex(9);
    EXPECT_DOUBLE_EQ(list->position(), -165);
    EXPECT_DOUBLE_EQ(list->layer(KivTileList::TILES_LAYER)->y(), -165);
    list->scrollToIndex(0);
    EXPECT_DOUBLE_EQ(list->position(), 0);
    list->scrollToIndex(8);
    // Item 8 ends at 9 * 55 = 495, and 495 - 385 = 110, so it lies against the lower edge of the
    // view.
    EXPECT_DOUBLE_EQ(list->position(), -110);
    // Positions outside the range are pulled to its nearer end, on both sides.
    list->setPosition(-1000);
    EXPECT_DOUBLE_EQ(list->position(), -165);
    list->setPosition(40);
    EXPECT_DOUBLE_EQ(list->position(), 0);
}

TEST_F(TileList, FewerItemsThanRowsNeverScroll) {
    auto list = makeList(3, 7, 55);
    // Three rows are 165 high in a view of 385, so the range shrinks to the single position 0.
    for (double p : {-100.0, -1.0, 30.0}) {
        list->setPosition(p);
        EXPECT_DOUBLE_EQ(list->position(), 0);
    }
    list->scrollToIndex(2);
    EXPECT_DOUBLE_EQ(list->position(), 0);
    EXPECT_EQ(placed(*list), 3);
    EXPECT_EQ(list->getTile(0, 3), nullptr);
    EXPECT_EQ(tile(*list, 0, 2)->item(), 2);
}

TEST_F(TileList, PoolOfRowsPlusTwoServesTheWholeList) {
    auto list = makeList(40, 7, 55);
    // 7 rows + 2 makes 9 tiles: 8 are placed, the visible seven and one below, and one waits in
    // the pool.
    EXPECT_EQ(made.size(), 9u);
    EXPECT_EQ(placed(*list), 8);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(tile(*list, 0, r)->item(), r);
    EXPECT_EQ(list->tilesPool_.size(), 1u);

    // One tile height down: row 0 goes back to the pool, row 8 comes in.
    auto first = tile(*list, 0, 0);
    list->setPosition(-55);
    EXPECT_EQ(list->getTile(0, 0), nullptr);
    ASSERT_NE(list->getTile(0, 8), nullptr);
    EXPECT_EQ(tile(*list, 0, 8)->item(), 8);
    EXPECT_EQ(first->parent(), nullptr);

    // Scrolling the whole list in small and large steps never makes another renderer.
    for (double p = -55; p >= list->minPos(); p -= 23) {
        // Steps of 23 don't divide the tile height of 55, so the edges of the view mostly cut
        // through a tile.
        list->setPosition(p);
        EXPECT_LE(placed(*list), 9);
        // At -78 the top row is 78 / 55, cut to 1, and rows 1 to 8 must be placed. Near the end of
        // the list the bound of 40 keeps the check to rows that exist.
        const int top = static_cast<int>(-p / 55);
        for (int r = top; r < std::min(top + 8, 40); ++r) {
            ASSERT_NE(list->getTile(0, r), nullptr) << r << " at " << p;
            EXPECT_EQ(tile(*list, 0, r)->item(), r);
        }
    }
    // These jumps replace the whole view at once. At -300 the top row is 300 / 55, cut to 5, which
    // is the row checked below.
    list->setPosition(0);
    list->setPosition(list->minPos());
    list->setPosition(-300);
    EXPECT_EQ(made.size(), 9u);
    EXPECT_EQ(tile(*list, 0, 5)->item(), 5);
}

TEST_F(TileList, RecycledRendererIsDestroyedBeforeItsNewData) {
    auto list = makeList(10, 7, 55);
    // The id is taken before scrolling, as the cell is empty afterwards. Clearing the journal
    // leaves out the calls of the first fill.
    const int id = tile(*list, 0, 0)->id();
    journal.lines.clear();
    list->setPosition(-55);
    // Back to the pool (reset), then taken from the front: reset again before the new item.
    auto placedAgain = tile(*list, 0, 8);
    const auto calls = journal.of(placedAgain->id());
    // Looking at just the last two calls makes the check hold for whichever pooled tile row 8 was
    // given.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "destroy");
    EXPECT_EQ(calls.back(), "data 8");
    EXPECT_EQ(journal.of(id).front(), "destroy");
}

TEST_F(TileList, SettingThePositionItHasDoesNothing) {
    auto list = makeList(10, 7, 55);
    list->setPosition(-55);
    // The count is 1 for the scroll alone, so filling the list in makeList() didn't go through
    // updateViewPort().
    EXPECT_EQ(list->updates, 1);
    const auto before = journal.lines.size();
    list->setPosition(-55);
    EXPECT_EQ(list->updates, 1);
    EXPECT_EQ(journal.lines.size(), before);
}

TEST_F(TileList, ClearAndDestroyDestroyEveryRenderer) {
    auto list = makeList(10, 7, 55);
    std::vector<std::shared_ptr<TestTile>> firstBatch;
    // Holding the first nine tiles keeps them alive after the list drops them, so their last call
    // and parent can still be read.
    for (auto& w : made) firstBatch.push_back(w.lock());
    list->setDataProvider(items(4));
    for (const auto& t : firstBatch) {
        SCOPED_TRACE(t->id());
        EXPECT_EQ(journal.of(t->id()).back(), "destroy");
        EXPECT_EQ(t->parent(), nullptr);
    }
    // New data makes a full new set of 7 + 2 tiles, even for 4 items, and reuses none of the old
    // ones: 9 + 9 = 18.
    EXPECT_EQ(made.size(), 18u);
    EXPECT_EQ(placed(*list), 4);
    EXPECT_EQ(list->layer(KivTileList::TILES_LAYER)->numChildren(), 4);

    list->initialize();
    list->destroy();
    // Starts at 9 because firstBatch still holds the tiles before that, which therefore can't
    // expire.
    for (std::size_t i = 9; i < made.size(); ++i) {
        auto t = made[i].lock();
        if (!t) continue;  // released: nothing holds it any more
        EXPECT_EQ(journal.of(t->id()).back(), "destroy");
    }
    for (std::size_t i = 9; i < made.size(); ++i) EXPECT_TRUE(made[i].expired()) << i;
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_EQ(list->layer(KivTileList::TILES_LAYER), nullptr);
    EXPECT_EQ(list->gesture(), nullptr);
    EXPECT_EQ(placed(*list), 0);
}

TEST_F(TileList, InitializeClipsAndAppliesTheListScheme) {
    auto list = makeList(10, 4, 50);
    stage->addChild(list);
    list->initialize();
    ASSERT_TRUE(list->clipRect().has_value());
    // The clip is 4 * 50 = 200 high, just the visible rows, while its width of 200 reaches beyond
    // the column of 100.
    EXPECT_EQ(*list->clipRect(), platform::Rectangle(0, 0, 200, 200));
    auto swipe =
        std::dynamic_pointer_cast<SwipeGestureDetector>(list->gesture()->getDetector(GestureDetectorKey::SWIPE));
    ASSERT_NE(swipe, nullptr);
    // 90 lies in the sector from 0 to 179 and 270 in the one from 180 to 359. With the default
    // scheme both would answer "right".
    EXPECT_EQ(swipe->sectorAt(90)->key, "top");
    EXPECT_EQ(swipe->sectorAt(270)->key, "bottom");
    EXPECT_NE(list->gesture()->getDetector(GestureDetectorKey::TAP), nullptr);
}

TEST_F(TileList, DragScrollsByTheVerticalMovement) {
    auto list = makeList(10, 4, 50);
    stage->addChild(list);
    list->initialize();
    auto& touches = stage->touchProcessor();
    touches.processTouch(0, TouchPhase::BEGAN, 50, 180);
    for (int i = 1; i <= 3; ++i) {
        // Each move is followed by a frame, and three moves of 10 upwards bring the list to -30.
        touches.processTouch(0, TouchPhase::MOVED, 50, 180 - 10 * i);
        frame();
    }
    EXPECT_DOUBLE_EQ(list->position(), -30);
    touches.processTouch(0, TouchPhase::ENDED, 50, 150);  // the lift swipe: the mean movement once more
    EXPECT_DOUBLE_EQ(list->position(), -40);
    EXPECT_EQ(tile(*list, 0, 0)->item(), 0);

    // Two long drags up the list stop at its end, with the last rows placed.
    for (int drag = 0; drag < 2; ++drag) {
        touches.processTouch(0, TouchPhase::BEGAN, 50, 190);
        for (int i = 1; i <= 9; ++i) {
            touches.processTouch(0, TouchPhase::MOVED, 50, 190 - 20 * i);
            frame();
        }
        touches.processTouch(0, TouchPhase::ENDED, 50, 10);
    }
    // Each drag covers 9 * 20 = 180, so two would carry the list from -40 to -400 or beyond; it
    // stops at 200 - 500 = -300.
    EXPECT_DOUBLE_EQ(list->position(), -300);
    ASSERT_NE(list->getTile(0, 9), nullptr);
    EXPECT_EQ(tile(*list, 0, 9)->item(), 9);
    EXPECT_EQ(list->getTile(0, 4), nullptr);
}

TEST_F(TileList, TapSelectsTheTileUnderTheLiftPoint) {
    auto list = makeList(3, 4, 50);
    stage->addChild(list);
    list->initialize();

    // Rows are 50 high, so 75 falls in row 1; the selected position is kept as column, row.
    tap(75, 75);
    EXPECT_TRUE(tile(*list, 0, 1)->selected());
    EXPECT_EQ(list->lastSelectedPos(), platform::Point(0, 1));

    // A touch that slid within the slope onto the next tile selects that one.
    tap(98, 102);
    // 98 is still row 1 and 102 already row 2: the tile under the lift counts, not the one first
    // touched.
    EXPECT_FALSE(tile(*list, 0, 1)->selected());
    EXPECT_TRUE(tile(*list, 0, 2)->selected());
    EXPECT_EQ(list->lastSelectedPos(), platform::Point(0, 2));

    // Lifted on the empty cell below the last item: the selection stays as it was, look included.
    tap(148, 152);
    // 148 is row 2 and 152 is row 3, which has no tile because there are just three items.
    EXPECT_TRUE(tile(*list, 0, 2)->selected());
    EXPECT_EQ(list->lastSelectedPos(), platform::Point(0, 2));

    // Tapping the selected tile again keeps it selected; a touch that moved too far selects nothing.
    tap(120, 120);
    EXPECT_TRUE(tile(*list, 0, 2)->selected());
    // Both ends lie in row 0, but the 30 between them is too far for a tap.
    tap(10, 40);
    EXPECT_FALSE(tile(*list, 0, 0)->selected());
    EXPECT_EQ(list->lastSelectedPos(), platform::Point(0, 2));
}

TEST_F(TileList, ASelectedRowScrolledBackIntoViewIsStillSelected) {
    auto list = makeList(12, 4, 50);
    stage->addChild(list);
    list->initialize();
    tap(25, 25);
    const int id = tile(*list, 0, 0)->id();
    EXPECT_TRUE(tile(*list, 0, 0)->selected());

    list->setPosition(-300);
    EXPECT_EQ(list->getTile(0, 0), nullptr);
    list->setPosition(0);
    // The selection belongs to the position in the list, not to the tile, so whichever tile now
    // shows row 0 must be marked again.
    EXPECT_TRUE(tile(*list, 0, 0)->selected());
    EXPECT_EQ(tile(*list, 0, 0)->item(), 0);
    // The tile that was marked before has been recycled and may now serve one of these rows; it
    // must not bring its old look along.
    for (int r = 1; r < 5; ++r) EXPECT_FALSE(tile(*list, 0, r)->selected()) << r;
    // The journal was not cleared here, so this is the tile's very first call: it is reset even
    // before its first item.
    EXPECT_EQ(journal.of(id).front(), "destroy");

    // New items start without a selection.
    list->setDataProvider(items(12));
    // -1, -1 means that nothing is selected.
    EXPECT_EQ(list->lastSelectedPos(), platform::Point(-1, -1));
    EXPECT_FALSE(tile(*list, 0, 0)->selected());
}

TEST_F(TileList, TwoColumnsFillRowByRow) {
    auto list = makeList(5, 2, 50, 50, 2);
    // (2 rows + 2) * 2 columns makes 8 tiles. Five items fill 3 rows, 150 high in a view of 100,
    // hence the lowest position of -50.
    EXPECT_EQ(made.size(), 8u);
    EXPECT_DOUBLE_EQ(list->minPos(), -50);
    EXPECT_EQ(tile(*list, 1, 0)->item(), 1);
    // The item is row * 2 + column: cell 0, 2 holds item 4, and cell 1, 2 would need item 5, which
    // doesn't exist.
    EXPECT_EQ(tile(*list, 0, 2)->item(), 4);
    EXPECT_EQ(list->getTile(1, 2), nullptr);
    EXPECT_DOUBLE_EQ(tile(*list, 1, 1)->x(), 50);
    EXPECT_DOUBLE_EQ(tile(*list, 1, 1)->y(), 50);
}

TEST_F(TileList, PositionTweensAndDestroyStopsThem) {
    auto list = makeList(10, 4, 50);
    stage->addChild(list);
    auto tween = runtime.juggler().tween(list, 1.0, platform::Transitions::LINEAR);
    // -100 lies within the range, which goes down to 200 - 500 = -300, so the tween's end value
    // isn't cut off.
    tween->animate("position", -100);
    runtime.advance(1000);
    EXPECT_NEAR(list->position(), -100, 1e-9);

    // This tween is left unfinished on purpose, so that destroy() has one to remove; otherwise it
    // would go on moving a destroyed list.
    runtime.juggler().tween(list, 1.0)->animate("position", 0);
    EXPECT_TRUE(runtime.juggler().containsTweens(list));
    list->destroy();
    EXPECT_FALSE(runtime.juggler().containsTweens(list));
}

TEST_F(TileList, ListEventCarriesTypeDataAndBubbling) {
    KivTileListEvent plain(KivTileListEvent::ITEM_SELECT);
    EXPECT_EQ(plain.type(), "KivTileListEvent.itemSelect");
    EXPECT_FALSE(plain.bubbles());
    // The number 7 is the event's payload and must come back as the same int; bubbling is off
    // unless asked for, as the plain event shows.
    KivTileListEvent full(KivTileListEvent::ITEM_SELECT, 7, true);
    EXPECT_TRUE(full.bubbles());
    EXPECT_EQ(*full.dataAs<int>(), 7);
}

}  // namespace
}  // namespace quorvale

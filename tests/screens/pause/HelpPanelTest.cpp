/*
 * Drives the help panel through its pages with a movie service whose answers the test controls: at
 * once, later on request, or missing. Each test opens the panel through the fixture's help(), then
 * turns pages with the arrows and checks the index, the title icon, the movies requested and how
 * many are still alive. The service's mode has to be set before the request it is meant to affect.
 */
#include <gtest/gtest.h>

#include "../prompts/MenusTestSupport.hpp"
#include "screens/pause/HelpPanel.hpp"
#include "screens/pause/HelpTitleIcon.hpp"

namespace quorvale {
namespace {

using testing::HelpMovies;
using testing::MenusFixture;

struct HelpPages : MenusFixture, ::testing::Test {
    // Pushed, its library's zip loaded, and opened.
    std::shared_ptr<HelpPanel> help() {
        auto h = std::make_shared<HelpPanel>();
        watch(*h, {});
        panels.addPopUp(h, true, false);
        turn();
        // The zip has to be queued before finishLoading() can deliver it. EXPECT is used because
        // the ASSERT macros cannot return from a function that yields a value.
        EXPECT_EQ(assets.queue, std::vector<std::string>{"assets/1x/panels/help/help_flump.zip"});
        assets.finishLoading();
        runtime.advance(1000);
        return h;
    }
    void right(HelpPanel& h) { tapOn(*h.rightArrow()); }
    void left(HelpPanel& h) { tapOn(*h.leftArrow()); }
};

TEST_F(HelpPages, PagesWrapRoundAndEveryTurnLeavesOneLiveMovie) {
    auto h = help();
    EXPECT_EQ(telemetry.pageViews, std::vector<std::string>{HelpPanel::PAGE_VIEW});
    EXPECT_TRUE(telemetry.pageViewsWithGamePlay.front());
    ASSERT_NE(h->page(), nullptr);
    EXPECT_EQ(movies.requests.size(), 1u) << "no warm-up movies: only the first page is asked for";
    EXPECT_EQ(h->title()->shownIcon(), "help_icon_movement");
    // Right from the last page comes the first, left from the first the last.
    const struct {
        bool toRight;
        int index;
        std::string icon;
    } turns[] = {{true, 1, "help_icon_wallJump"}, {true, 2, "help_icon_shadow"},   {true, 3, "help_icon_weapon"},
                 {true, 4, "help_icon_stop"},     {true, 0, "help_icon_movement"}, {false, 4, "help_icon_stop"},
                 {false, 3, "help_icon_weapon"}};
    // The walk starts at index 0 and depends on the order of the rows: five turns right give 1, 2,
    // 3, 4, 0, then two turns left give 4 and 3.
    for (const auto& t : turns) {
        auto before = h->page();
        t.toRight ? right(*h) : left(*h);
        EXPECT_EQ(h->index(), t.index);
        EXPECT_EQ(h->title()->shownIcon(), t.icon);
        EXPECT_EQ(movies.requests.back().movie, HelpPanel::SCREENS_NAME[t.index]);
        // Holding the old movie in before keeps its address from being reused, so differing
        // pointers do mean differing movies.
        EXPECT_NE(h->page(), before) << "a fresh movie for every page";
        EXPECT_EQ(h->page()->frame(), 0) << "from its first frame";
        // The test lets go of its own hold before the count, which leaves the current page as the
        // one live movie.
        before.reset();
        EXPECT_EQ(movies.moviesAlive(), 1) << "the page left is disposed";
    }
    h->simulatePressClose();
    runtime.advance(1000);
    EXPECT_FALSE(panels.isPopUp(h.get()));
    h.reset();
    turn();
    EXPECT_EQ(movies.moviesAlive(), 0);
    EXPECT_EQ(movies.disposed.size(), 1u) << "the library goes with the screen";
}

TEST_F(HelpPages, ArrowsDoNothingWhileAPageIsAwaited) {
    auto h = help();
    movies.mode = HelpMovies::Mode::Later;
    // The index moves to 1 at the press, before the movie arrives; the two presses after it
    // neither queue a request nor move it.
    right(*h);
    ASSERT_TRUE(h->isScrollLocked());
    right(*h);
    left(*h);
    EXPECT_EQ(movies.waiting(), 1u);
    EXPECT_EQ(h->index(), 1);
    movies.answer();
    EXPECT_FALSE(h->isScrollLocked());
    EXPECT_EQ(movies.moviesAlive(), 1);
}

TEST_F(HelpPages, OpensOnceTheFirstPageIsAnsweredAndACloseAskedMeanwhileRunsThen) {
    // Set before help(), because the first page is already requested while the panel opens.
    movies.mode = HelpMovies::Mode::Later;
    auto h = help();
    EXPECT_EQ(h->closeButton(), nullptr) << "not built before the first page is answered";
    EXPECT_TRUE(backKey());
    movies.answer();
    runtime.advance(2000);
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_FALSE(panels.isPopUp(h.get()));
    h.reset();
    turn();
    EXPECT_EQ(movies.moviesAlive(), 0) << "the page never shown is disposed too";
}

TEST_F(HelpPages, WithoutTheLibraryItOpensWithNoPageAndTheArrowsStayIdle) {
    movies.mode = HelpMovies::Mode::Missing;
    auto h = help();
    EXPECT_EQ(h->page(), nullptr);
    ASSERT_NE(h->rightArrow(), nullptr);
    EXPECT_EQ(h->title()->shownIcon(), "help_icon_movement");
    right(*h);
    EXPECT_EQ(h->index(), 0);
    // The single request is the one made on opening; the press to the right added none.
    EXPECT_EQ(movies.requests.size(), 1u);
    screenSounds.played.clear();
    EXPECT_TRUE(backKey());
    runtime.advance(1000);
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_EQ(screenSounds.played, (std::vector<std::string>{HelpPanel::SOUND_CLOSE, "btn_click"}));
}

}  // namespace
}  // namespace quorvale

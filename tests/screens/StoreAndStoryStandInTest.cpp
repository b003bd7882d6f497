#include <gtest/gtest.h>

#include "ScreensTestSupport.hpp"
#include "screens/cutscenes/CreditsStandInPanel.hpp"
#include "screens/cutscenes/CutscenesStandInPanel.hpp"

namespace quorvale {
namespace {

using testing::ScreensFixture;

struct StoryStandIn : ScreensFixture, ::testing::Test {};

TEST_F(StoryStandIn, CutscenesCloseOnATapAnywhereAndSayWhetherTheCreditsFollow) {
    const struct {
        bool fromButton;
        bool start;
        bool onCard;
    } cases[] = {{false, true, true}, {true, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        // The rounds share one record of closes, so it is emptied here; otherwise the close of the
        // round before would still be in it when onlyClose reads it.
        closes.clear();
        auto story = open(std::make_shared<CutscenesStandInPanel>(c.fromButton, c.start));
        EXPECT_EQ(story->texts().front(), c.start ? "The story" : "The end");
        if (c.onCard) {
            tapOn(*story->card());
        } else {
            tap(2, 2);  // the overlay
        }
        runtime.advance(1000);
        EXPECT_EQ(onlyClose<CutscenesCloseData>().showCredits, c.fromButton);
        EXPECT_FALSE(panels.isPopUp(story.get()));
    }
}

TEST_F(StoryStandIn, CreditsCloseOnATapWithNoData) {
    auto credits = open(std::make_shared<CreditsStandInPanel>());
    tapOn(*credits->card());
    runtime.advance(1000);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_FALSE(closes.front().has_value());
}

}  // namespace
}  // namespace quorvale

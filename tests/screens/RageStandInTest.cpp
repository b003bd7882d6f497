/*
 * Exercises the screen shown around a level in its two modes: with a Play button, where the player
 * decides, and without one, where it closes on a timer. Once Play is pressed the screen stays up
 * until hidePanel() is called; before that, Menu, the back key and the overlay close it. The close
 * data's withoutPlayButton tells the two modes apart. The timing checks rely on the manual clock,
 * so each advance() counts towards the opening, the timer or the close.
 */
#include <gtest/gtest.h>

#include "ScreensTestSupport.hpp"
#include "screens/rage/RageStandInPanel.hpp"

namespace quorvale {
namespace {

using testing::ScreensFixture;

struct RageStandIn : ScreensFixture, ::testing::Test {
    // The returned screen has already had 1000 ms on the clock through open(), so a test that
    // times the opening must add the panel itself.
    std::shared_ptr<RageStandInPanel> openRage(bool showPlay, bool succeeded = true, int index = 1) {
        RagePanelData data;
        data.numObtainedRages = 0;
        data.levelSucceed = succeeded;
        data.currentLevelIndex = index;
        data.showPlayButton = showPlay;
        return open(std::make_shared<RageStandInPanel>(data), {KivPanelEvent::PLAY_GAME});
    }
};

TEST_F(RageStandIn, PlayStartsTheLevelAndOnlyHidePanelClosesItThen) {
    finish("002", 2);
    auto rage = openRage(true);
    auto texts = rage->texts();
    // currentLevelIndex is 1 here, and the level shown is one higher.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Level 2"), texts.end());
    ASSERT_NE(rage->buttonByLabel(RageStandInPanel::PLAY_LABEL), nullptr);

    tapButton(*rage, RageStandInPanel::PLAY_LABEL);
    EXPECT_EQ(sent, (std::vector<std::string>{"kivpanelevent.quit_game"}));
    EXPECT_TRUE(rage->playPressed());
    EXPECT_FALSE(rage->buttonByLabel(RageStandInPanel::MENU_LABEL)->visible());

    // While the level loads, the back key is consumed and nothing closes the screen.
    EXPECT_TRUE(backKey());
    tap(2, 2);
    // Longer than the two seconds after which a screen without Play closes itself.
    runtime.advance(3000);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(panels.isPopUp(rage.get()));

    rage->hidePanel();
    runtime.advance(1000);
    auto data = onlyClose<RagePanelCloseData>();
    EXPECT_FALSE(data.withoutPlayButton);
    EXPECT_FALSE(panels.isPopUp(rage.get()));
}

TEST_F(RageStandIn, BeforePlayMenuTheBackKeyAndTheOverlayClose) {
    // The literals are wrapped because a braced list in a range-for needs a single element type.
    for (const std::string& how : {RageStandInPanel::MENU_LABEL, std::string("back key"), std::string("overlay")}) {
        closes.clear();
        sent.clear();
        auto rage = openRage(true, false);
        EXPECT_NE(rage->buttonByLabel(RageStandInPanel::REPLAY_LABEL), nullptr) << "after a failed level";
        leaveBy(*rage, how);
        runtime.advance(1000);
        auto data = onlyClose<RagePanelCloseData>();
        EXPECT_FALSE(data.withoutPlayButton);
        EXPECT_EQ(sent, (std::vector<std::string>{"kivpanelevent.closed"})) << "no play event";
    }
}

TEST_F(RageStandIn, WithoutPlayItClosesItselfTwoSecondsAfterOpening) {
    RagePanelData data;
    data.levelSucceed = true;
    data.currentLevelIndex = 3;
    data.showPlayButton = false;
    // Added by hand instead of through openRage(), whose 1000 ms would run past the opening and
    // into the two seconds measured here.
    auto rage = std::make_shared<RageStandInPanel>(data);
    watch(*rage, {});
    panels.addPopUp(rage, true, false);
    // The opening rise takes 0.2 s; the two seconds count from its end.
    runtime.advance(250);
    ASSERT_EQ(rage->state(), KivPanel::State::Open);
    EXPECT_TRUE(rage->buttonLabels().empty()) << "neither Play nor Menu";
    // The timer is due at 200 + 2000 = 2200 ms. This brings the clock to 250 + 1900 = 2150, just
    // short of it, and the next 100 ms to 2250, just past it.
    runtime.advance(1900);
    EXPECT_EQ(rage->state(), KivPanel::State::Open);
    runtime.advance(100);
    EXPECT_EQ(rage->state(), KivPanel::State::Closing);
    EXPECT_TRUE(closes.empty());
    runtime.advance(600);
    EXPECT_TRUE(onlyClose<RagePanelCloseData>().withoutPlayButton);
}

TEST_F(RageStandIn, ADisposedScreenLeavesNoTimerBehind) {
    auto rage = openRage(false);
    panels.removePopUp(rage.get(), true);
    // Disposal waits for the end of the turn, so the turn must run before isDisposed() is asked.
    // The local pointer keeps the object alive for that question.
    turn();
    EXPECT_TRUE(rage->isDisposed());
    // About one second had passed when the screen was removed, so this goes well beyond the moment
    // its timer would have fired.
    runtime.advance(3000);
    EXPECT_TRUE(closes.empty());
}

}  // namespace
}  // namespace quorvale

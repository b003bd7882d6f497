/*
 * Checks that the quit confirmation holds its answer back until its closing transition has run,
 * then sends it just before CLOSED. Each case opens a new panel, leaves it by a button, the back
 * key or the overlay, and reads the fixture's sent list before and after moving the clock.
 */
#include <gtest/gtest.h>

#include "ScreensTestSupport.hpp"
#include "screens/pause/AreYouSureQuitStandInPanel.hpp"

namespace quorvale {
namespace {

using testing::ScreensFixture;

// Both answers are watched in each case, so a wrong one is recorded too.
const std::vector<std::string> kQuitEvents = {KivPanelEvent::QUIT_GAME, KivPanelEvent::CONTINUE_GAME};

// The level select's stand-in still asks its leave question with this one.
struct PauseStandIn : ScreensFixture, ::testing::Test {};

TEST_F(PauseStandIn, TheQuitConfirmationAnswersWhenItsCloseHasFinished) {
    const struct {
        std::string how;
        std::string answer;
    } cases[] = {{AreYouSureQuitStandInPanel::QUIT_LABEL, KivPanelEvent::QUIT_GAME},
                 {AreYouSureQuitStandInPanel::CONTINUE_LABEL, KivPanelEvent::CONTINUE_GAME},
                 {"back key", KivPanelEvent::CONTINUE_GAME},
                 {"overlay", KivPanelEvent::CONTINUE_GAME}};
    for (const auto& c : cases) {
        // Without this, the CLOSED of the case before would fail the check for silence.
        sent.clear();
        auto quit = open(std::make_shared<AreYouSureQuitStandInPanel>(), kQuitEvents);
        leaveBy(*quit, c.how);
        EXPECT_TRUE(sent.empty()) << c.how << ": nothing before the closing transition has run";
        runtime.advance(1000);
        EXPECT_EQ(sent, (std::vector<std::string>{c.answer, KivPanelEvent::CLOSED})) << c.how;
    }
}

}  // namespace
}  // namespace quorvale

/*
 * Drives the pause menu, the quit confirmation and the help panel through each way of leaving
 * them, and checks what they send and when. open() attaches the fixture's listeners, shows the
 * panel and lets its opening finish; leaveBy() then taps a button by label, presses the back key
 * or taps the overlay. The menu sends its choice before the close has run, while the quit
 * confirmation holds its answer until the close ends. Results gather in the shared sent and closes
 * lists, so the loops empty what they read before opening the next panel.
 */
#include <gtest/gtest.h>

#include "ScreensTestSupport.hpp"
#include "screens/pause/AreYouSureQuitStandInPanel.hpp"
#include "screens/pause/HelpStandInPanel.hpp"
#include "screens/pause/OptionsStandInPanel.hpp"

namespace quorvale {
namespace {

using testing::ScreensFixture;

// open() listens for CLOSED and for the types it is given, nothing else. Passing all three choices
// for each case lets a wrong event show up in sent and fail the comparison.
const std::vector<std::string> kMenuEvents = {KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE,
                                              KivPanelEvent::OPTIONS_PANEL_PRESS_HELP,
                                              KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT};
const std::vector<std::string> kQuitEvents = {KivPanelEvent::QUIT_GAME, KivPanelEvent::CONTINUE_GAME};

struct PauseStandIn : ScreensFixture, ::testing::Test {};

TEST_F(PauseStandIn, EachMenuChoiceSendsItsEventOnceThenCloses) {
    const struct {
        std::string how;
        std::string event;
    } cases[] = {{OptionsStandInPanel::CONTINUE_LABEL, KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE},
                 {OptionsStandInPanel::HELP_LABEL, KivPanelEvent::OPTIONS_PANEL_PRESS_HELP},
                 {OptionsStandInPanel::LEVEL_SELECT_LABEL, KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT},
                 {"back key", KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE},
                 {"overlay", KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE}};
    for (const auto& c : cases) {
        sent.clear();
        closes.clear();
        auto menu = open(std::make_shared<OptionsStandInPanel>(), kMenuEvents);
        leaveBy(*menu, c.how);
        // Checked before the test moves the clock on, so the event cannot have waited for the
        // closing transition.
        EXPECT_EQ(sent, std::vector<std::string>{c.event}) << c.how << ": the event comes at once";
        // A second choice while it closes counts for nothing.
        tapButton(*menu, OptionsStandInPanel::HELP_LABEL);
        backKey();
        runtime.advance(1000);
        // Comparing the whole list also proves that the extra Help tap and back key added nothing:
        // for Continue it must be exactly the continue event, then CLOSED.
        EXPECT_EQ(sent, (std::vector<std::string>{c.event, KivPanelEvent::CLOSED})) << c.how;
        EXPECT_FALSE(closes.front().has_value()) << "the menu closes with no data";
        EXPECT_FALSE(panels.isPopUp(menu.get()));
    }
}

TEST_F(PauseStandIn, TheQuitConfirmationAnswersWhenItsCloseHasFinished) {
    const struct {
        std::string how;
        std::string answer;
    } cases[] = {{AreYouSureQuitStandInPanel::QUIT_LABEL, KivPanelEvent::QUIT_GAME},
                 {AreYouSureQuitStandInPanel::CONTINUE_LABEL, KivPanelEvent::CONTINUE_GAME},
                 {"back key", KivPanelEvent::CONTINUE_GAME},
                 {"overlay", KivPanelEvent::CONTINUE_GAME}};
    for (const auto& c : cases) {
        // closes is left to grow over the cases, since this test reads sent alone.
        sent.clear();
        auto quit = open(std::make_shared<AreYouSureQuitStandInPanel>(), kQuitEvents);
        leaveBy(*quit, c.how);
        EXPECT_TRUE(sent.empty()) << c.how << ": nothing before the closing transition has run";
        runtime.advance(1000);
        // The answer must come before CLOSED, although both wait for the transition.
        EXPECT_EQ(sent, (std::vector<std::string>{c.answer, KivPanelEvent::CLOSED})) << c.how;
    }
}

TEST_F(PauseStandIn, HelpClosesWithItsButtonTheBackKeyOrTheOverlay) {
    for (const std::string how : {"OK", "back key", "overlay"}) {
        closes.clear();
        auto help = open(std::make_shared<HelpStandInPanel>());
        // The expected count follows LINES, with one text besides them, so adding a help line
        // needs no change here.
        EXPECT_EQ(help->texts().size(), 1 + HelpStandInPanel::LINES.size());
        leaveBy(*help, how);
        runtime.advance(1000);
        EXPECT_EQ(closes.size(), 1u) << how;
        EXPECT_FALSE(panels.isPopUp(help.get())) << how;
    }
}

}  // namespace
}  // namespace quorvale

/*
 * Checks what the pause menu and the quit question report, and when. Each test opens a panel with
 * a list of events to watch, leaves it by a button, the back key or the overlay, and compares the
 * events gathered in sent before and after the runtime advances. The pause menu sends its decision
 * at the press and CLOSED after the slide, while the quit question holds its answer back until the
 * closing has run. Sounds, telemetry and the level summary are checked along the same paths.
 */
#include <gtest/gtest.h>

#include "../ScreenAnalytics.hpp"
#include "../prompts/MenusTestSupport.hpp"
#include "screens/pause/AreYouSureQuitPanel.hpp"
#include "screens/pause/OptionsPanel.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"

namespace quorvale {
namespace {

using testing::MenusFixture;

const std::vector<std::string> kMenuEvents = {KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE,
                                              KivPanelEvent::OPTIONS_PANEL_PRESS_HELP,
                                              KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT};
const std::vector<std::string> kQuitEvents = {KivPanelEvent::QUIT_GAME, KivPanelEvent::CONTINUE_GAME};

struct PauseMenu : MenusFixture, ::testing::Test {
    std::shared_ptr<OptionsPanel> menu() { return open(std::make_shared<OptionsPanel>(), kMenuEvents); }
    // Returns null for "back key" and "overlay", which is fine because leaveBy() does not look at
    // the button for those two. For another unknown name, leaveBy() reports the null as a failure.
    std::shared_ptr<Button> byName(OptionsPanel& m, const std::string& how) {
        if (how == "resume") return m.closeButton();
        if (how == "help") return m.helpButton();
        if (how == "level select") return m.levelSelectButton();
        return nullptr;
    }
};

TEST_F(PauseMenu, EachWayOutSendsOneDecisionThenClosesAndLaterPressesCountForNothing) {
    const struct {
        std::string how;
        std::string decision;
        std::vector<std::string> sounds;
    } cases[] = {
        {"resume", KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE, {"optionsScrollClose", "btn_click"}},
        {"back key", KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE, {"optionsScrollClose", "btn_click"}},
        {"overlay", KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE, {"optionsScrollClose", "btn_click"}},
        {"help", KivPanelEvent::OPTIONS_PANEL_PRESS_HELP, {"btn_click"}},
        {"level select", KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT, {"btn_click"}},
    };
    for (const auto& c : cases) {
        sent.clear();
        auto m = menu();
        // Both buttons are fetched while the menu is open, so that they can still be tapped after
        // it has started to close.
        auto help = m->helpButton();
        auto resume = m->closeButton();
        // Cleared after the menu has opened, so that the sounds compared below are those of
        // leaving it.
        screenSounds.played.clear();
        leaveBy(c.how, byName(*m, c.how));
        EXPECT_EQ(sent, std::vector<std::string>{c.decision}) << c.how << ": the decision comes at once";
        EXPECT_EQ(screenSounds.played, c.sounds) << c.how;
        // While it slides out, nothing more is decided.
        EXPECT_TRUE(backKey()) << c.how;
        tapOn(*help);
        tapOn(*resume);
        runtime.advance(1000);
        // Exactly two entries show that the back key and both taps during the slide added no
        // second decision. For "help" that means the press on resume did not send a continue
        // either.
        EXPECT_EQ(sent, (std::vector<std::string>{c.decision, KivPanelEvent::CLOSED})) << c.how;
        EXPECT_FALSE(panels.isPopUp(m.get())) << c.how;
    }
}

TEST_F(PauseMenu, TheBackKeyWhileItSlidesInResumesOnceItHasOpened) {
    auto m = std::make_shared<OptionsPanel>();
    watch(*m, kMenuEvents);
    panels.addPopUp(m, true, false);
    // Long enough for the slide to have begun and too short for it to end; the state check below
    // guards this, since the test means nothing on a menu that is already open.
    runtime.advance(100);
    ASSERT_EQ(m->state(), KivPanel::State::Opening);
    EXPECT_TRUE(backKey());
    EXPECT_TRUE(sent.empty()) << "not before the menu has opened";
    runtime.advance(1000);
    EXPECT_EQ(sent, (std::vector<std::string>{KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE, KivPanelEvent::CLOSED}));
}

// A press of help or level select during the slide-in turns the menu round where it stands; the
// opening's end never comes, so no remembered close fires later.
TEST_F(PauseMenu, AChoiceWhileItSlidesInTurnsItRoundAndNothingFiresLater) {
    for (const std::string how : {"help", "level select"}) {
        sent.clear();
        auto m = std::make_shared<OptionsPanel>();
        watch(*m, kMenuEvents);
        panels.addPopUp(m, true, false);
        runtime.advance(150);
        ASSERT_EQ(m->state(), KivPanel::State::Opening) << how;
        // Taken just before the choice, as the point the slide back is measured from.
        const double y = m->group()->y();
        EXPECT_TRUE(backKey()) << how;  // remembered for the end of the opening
        leaveBy(how, byName(*m, how));
        runtime.advance(1);
        // The menu comes down from above and rests at 0, so a smaller y is higher up. A jump to
        // the open position before closing would give a larger y and fail here.
        EXPECT_LE(m->group()->y(), y) << how << ": it goes back up from where it stood";
        runtime.advance(2000);
        // The two entries are the choice and CLOSED. Had the remembered back key fired as well, a
        // continue would have been sent, which the count of 0 below rules out by name.
        EXPECT_EQ(sent.size(), 2u) << how;
        EXPECT_EQ(sent.back(), KivPanelEvent::CLOSED) << how;
        EXPECT_EQ(std::count(sent.begin(), sent.end(), KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE), 0) << how;
    }
}

TEST_F(PauseMenu, TheSoundButtonShowsAndSwitchesTheMixersStateAndLeavesVoiceOversAlone) {
    // The stored value says on, the mixer has music muted: the button follows the mixer.
    storage.saveValue(LocalStorageKey::SOUND_TURN_ON, "1");
    // Only type 1 is muted while type 0 still sounds, and the button already shows off. The first
    // tap therefore unmutes both types and stores "1"; the second mutes both and stores "0".
    screenSounds.muteSoundType(1, true);
    auto m = menu();
    EXPECT_EQ(m->soundSkin(), OptionsPanel::SOUND_OFF);
    tapOn(*m->soundButton());
    EXPECT_FALSE(screenSounds.isSoundTypeMuted(0));
    EXPECT_FALSE(screenSounds.isSoundTypeMuted(1));
    EXPECT_EQ(storage.getValue(LocalStorageKey::SOUND_TURN_ON).textForm(), "1");
    EXPECT_EQ(m->soundSkin(), OptionsPanel::SOUND_ON);
    tapOn(*m->soundButton());
    EXPECT_TRUE(screenSounds.isSoundTypeMuted(0));
    EXPECT_TRUE(screenSounds.isSoundTypeMuted(1));
    EXPECT_EQ(storage.getValue(LocalStorageKey::SOUND_TURN_ON).textForm(), "0");
    EXPECT_EQ(m->soundSkin(), OptionsPanel::SOUND_OFF);
    EXPECT_EQ(screenSounds.mutedTypes.count(2), 0u) << "voice-overs are never touched";
    // One event for each tap, carrying the new state: true after switching on, false after
    // switching off.
    ASSERT_EQ(telemetry.custom.size(), 2u);
    EXPECT_EQ(telemetry.custom[0].type, OptionsPanel::ENVIRONMENT_CHANGED);
    EXPECT_EQ(telemetry.custom[0].payload["SoundSettings"], true);
    EXPECT_EQ(telemetry.custom[1].payload["SoundSettings"], false);
    EXPECT_TRUE(telemetry.custom[1].withGamePlay);
    // The new button stands where the old one stood, and the menu stays open.
    EXPECT_EQ(m->group()->getChildIndex(m->soundButton().get()), 3);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(panels.isPopUp(m.get()));
}

TEST_F(PauseMenu, TheMenuTakesAtMostHalfTheStageAgainstItsRightEdge) {
    auto m = menu();
    // Measured in the stage's coordinates, so any scaling of the group is included; the half unit
    // in the checks allows for rounding.
    auto bounds = m->group()->getBounds(stage.get());
    EXPECT_NEAR(bounds.x + bounds.width, kStageWidth, 0.5);
    EXPECT_LE(bounds.width, kStageWidth / 2 + 0.5);
    EXPECT_LE(bounds.height, kStageHeight / 2 + 0.5);
    EXPECT_NEAR(m->group()->y(), 0, 0.5) << "slid down to the top";
    // Resume, level select, sound, help from top to bottom.
    EXPECT_LT(m->closeButton()->y(), m->levelSelectButton()->y());
    EXPECT_LT(m->levelSelectButton()->y(), m->soundButton()->y());
    EXPECT_LT(m->soundButton()->y(), m->helpButton()->y());
}

struct QuitQuestion : MenusFixture, ::testing::Test {};

// Unlike the pause menu, which sends its decision at the press, this panel must send nothing until
// its closing has run, and then the answer before CLOSED.
TEST_F(QuitQuestion, ItAnswersWhenItsCloseHasFinished) {
    const struct {
        std::string how;
        std::string answer;
        std::vector<std::string> sounds;
    } cases[] = {{"yes", KivPanelEvent::QUIT_GAME, {"btn_click"}},
                 {"no", KivPanelEvent::CONTINUE_GAME, {"messageWindowClose", "btn_click"}},
                 {"back key", KivPanelEvent::CONTINUE_GAME, {"messageWindowClose", "btn_click"}},
                 {"overlay", KivPanelEvent::CONTINUE_GAME, {"messageWindowClose", "btn_click"}}};
    for (const auto& c : cases) {
        sent.clear();
        telemetry.pageViews.clear();
        auto quit = open(std::make_shared<AreYouSureQuitPanel>(), kQuitEvents);
        EXPECT_EQ(telemetry.pageViews, std::vector<std::string>{AreYouSureQuitPanel::PAGE_VIEW});
        ASSERT_NE(quit->picture()->parent(), nullptr) << "on the screen once opened";
        screenSounds.played.clear();
        // For the back key and the overlay the no button is passed along but not used.
        leaveBy(c.how, c.how == "yes" ? quit->yesButton() : quit->noButton());
        EXPECT_TRUE(sent.empty()) << c.how << ": nothing before the closing has run";
        // The back key reports that it was handled, yet for "yes" the answer checked below must
        // still be QUIT_GAME, so this press must not turn it into a continue.
        EXPECT_TRUE(backKey()) << c.how << ": taken while it closes, and ignored";
        runtime.advance(1000);
        EXPECT_EQ(sent, (std::vector<std::string>{c.answer, KivPanelEvent::CLOSED})) << c.how;
        EXPECT_EQ(screenSounds.played, c.sounds) << c.how;
    }
}

TEST_F(PauseMenu, ItMarksTheLevelSummaryPausedAndNotesHelpAndTheSoundButton) {
    testing::ScopedScreenAnalytics analytics;
    ILevelCompleteSummary& level = analytics.summaries().levelCompleteSummury();
    const struct {
        const char* press;
        bool help;
        bool volume;
    } cases[] = {{"resume", false, false}, {"help", true, false}, {"sound", false, true}};
    for (const auto& c : cases) {
        // The same summary object serves all three rounds, so flags set by one round would
        // otherwise carry over into the next. With "help" run before "sound", isHelpViewed would
        // still be true in the last round.
        level.isLevelPaused = level.isHelpViewed = level.isVolumeChanged = false;
        // Emptied before the menu opens, so the TagScreen found below must come from this round.
        analytics.clear();
        auto m = menu();
        EXPECT_TRUE(level.isLevelPaused) << c.press;
        ASSERT_NE(analytics.last("TagScreen"), nullptr);
        EXPECT_EQ((*analytics.last("TagScreen"))["Screen"], "Options");
        // The sound button does not close the menu, so this round also needs a way out, and resume
        // sets neither of the two flags compared below.
        if (std::string(c.press) == "sound") {
            tapOn(*m->soundButton());
            leaveBy("resume", m->closeButton());
        } else {
            leaveBy(c.press, byName(*m, c.press));
        }
        runtime.advance(1000);
        EXPECT_EQ(level.isHelpViewed, c.help) << c.press;
        EXPECT_EQ(level.isVolumeChanged, c.volume) << c.press;
    }
}

}  // namespace
}  // namespace quorvale

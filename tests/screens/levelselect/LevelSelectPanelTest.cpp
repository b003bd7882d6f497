/*
 * Drives the whole level-select panel against the fixture's three-floor tower and reads the
 * results from the recorders for rewards, splashes, analytics, sounds and closes. A test usually
 * sets up progress with finishLevel, opens the panel with openSelect, taps a widget and then looks
 * at what was recorded. Progress and recorders last for the whole test, so the table-driven tests
 * reset what they count before each row. Removing a panel is followed by turn(), which lets its
 * disposal finish before another one opens.
 */
#include <gtest/gtest.h>

#include "../ScreenAnalytics.hpp"
#include "LevelSelectTestSupport.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/utils/Utils.hpp"
#include "play/hud/ButtonWithCallback.hpp"
#include "screens/levelselect/FloorList.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/levelselect/StarsBalance.hpp"
#include "screens/pause/AreYouSureQuitPanel.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/buttons/CheckMarkButton.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

namespace quorvale {
namespace {

struct LevelSelect : testing::LevelSelectFixture, ::testing::Test {};

// A logged-out player on a later run gets the splash, and the reward waits until it closes: 0
// asked before, 1 after. With no splash wired the reward is asked for at once. The first run and a
// logged-in player get neither on the first appearance, yet the second appearance asks for the
// reward in each row.
TEST_F(LevelSelect, TheFirstAppearanceOffersTheSplashThenTheRewardAndLaterOnesTheReward) {
    const struct {
        const char* name;
        bool firstRun;
        bool loggedIn;
        bool splashWired;
        int splashes;
        int rewardsBeforeClose;
        int rewardsOnFirst;  // after the splash (if any) has closed
    } cases[] = {
        {"first run of the application", true, false, true, 0, 0, 0},
        {"later run, logged in", false, true, true, 0, 0, 0},
        {"later run, logged out", false, false, true, 1, 0, 1},
        {"later run, logged out, no splash wired", false, false, false, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record also clears the splash-shown flag, which is what makes the next opening
        // count as a first appearance.
        player = {};
        player.first = c.firstRun;
        rewards.asked = 0;
        splashes = 0;
        closeSplash = nullptr;
        // A copy the lambda can hold by value, so the hook does not refer to the loop's row.
        const bool loggedIn = c.loggedIn;
        LevelSelectSocial::loggedIn = [loggedIn] { return loggedIn; };
        // Kept so that the row without a splash can put the fixture's recorder back for whatever
        // follows.
        auto wired = LevelSelectSocial::showSplash;
        if (!c.splashWired) LevelSelectSocial::showSplash = nullptr;
        auto first = openSelect();
        ASSERT_EQ(first->state(), KivPanel::State::Open);
        // The flag is set even in the rows where no splash appeared, so the first appearance is
        // used up either way.
        EXPECT_TRUE(player.facebookSplashShown());
        EXPECT_EQ(splashes, c.splashes);
        EXPECT_EQ(rewards.asked, c.rewardsBeforeClose) << "a wired splash comes before the reward";
        // Set only if the splash was asked for; calling it plays the part of the player closing
        // the splash.
        if (closeSplash) closeSplash();
        EXPECT_EQ(rewards.asked, c.rewardsOnFirst);
        panels.removePopUp(first, true);
        turn();
        openSelect();
        EXPECT_EQ(rewards.asked, c.rewardsOnFirst + 1) << "every later appearance asks for the reward";
        EXPECT_EQ(splashes, c.splashes);
        panels.removePopUpByClass<LevelSelectPanel>();
        turn();
        LevelSelectSocial::showSplash = wired;
    }
}

// The list runs down from the last level played, counted from zero across the tower, and stops at
// three entries. From 4 that is 005, 004 and 003, with 002 left out although it has one star. From
// 2 it is 003 and 002, because 001 already has its three stars.
TEST_F(LevelSelect, HintsAreTheHighestLevelsBelowThreeStarsAfterARageScreenWithoutPlay) {
    finishLevel("001", 3);
    finishLevel("002", 1);
    tower.setLastLevelPlayed(4);
    EXPECT_EQ(LevelSelectPanel::hintList(tower, true), (std::vector<std::string>{"005", "004", "003"}));
    // The same progress gives no hints when the rage screen did not come without play.
    EXPECT_TRUE(LevelSelectPanel::hintList(tower, false).empty());
    tower.setLastLevelPlayed(2);
    EXPECT_EQ(LevelSelectPanel::hintList(tower, true), (std::vector<std::string>{"003", "002"}));

    // The records, top floor first; the first locked floor over an open one blinks its lock when hinted.
    auto records = LevelSelectPanel::floorDescriptors(tower, {"003"});
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].floorId, "t3");
    EXPECT_EQ(records[2].floorId, "t1");
    EXPECT_EQ(records[1].floorIndex, 1);
    EXPECT_FALSE(records[0].highlightLock) << "t3 follows a locked floor";
    EXPECT_TRUE(records[1].highlightLock);
    EXPECT_FALSE(records[2].highlightLock) << "not locked";
    EXPECT_EQ(records[1].requiredStars, 6);
    EXPECT_EQ(records[2].requiredStars, 0) << "no requirements";
    // Without a hint the same locked floor keeps its lock still, so being locked is not enough to
    // make it blink.
    EXPECT_FALSE(LevelSelectPanel::floorDescriptors(tower, {})[1].highlightLock);

    // A floor that has just opened and not yet shown its unlock: no hints at all.
    finishLevel("003", 5);
    // The three levels now add up to 3 + 1 + 5 = 9 stars, past the 6 required, and 003 is
    // finished, so both requirements of t2 are met.
    ASSERT_FALSE(tower.floors()[1]->locked());
    EXPECT_TRUE(LevelSelectPanel::hintList(tower, true).empty());
}

// Finishing 001 opens 002, so both rows tap an open node. Step 3 is recorded for either pick, and
// step 4 is added only for 001, the first level.
TEST_F(LevelSelect, APickClosesWithTheFloorTheIndexAndTheIdAndOnlyAFirstLevelSendsTheStep) {
    finishLevel("001", 2);
    const struct {
        const char* levelId;
        int index;
        bool firstLevelStep;
    } cases[] = {{"002", 1, false}, {"001", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelId);
        // Both recorders keep adding up, so they are emptied before the panel opens and the row
        // sees only its own entries.
        closes.clear();
        analytics.fueSteps.clear();
        auto select = openSelect();
        auto node = select->levelNode(c.levelId);
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->opened());
        tapOn(*node->button());
        auto data = onlyClose<LevelSelectCloseData>();
        EXPECT_FALSE(data.isCutscenes);
        EXPECT_EQ(data.floorId, "t1");
        EXPECT_EQ(data.levelIndex, c.index);
        EXPECT_EQ(data.levelId, c.levelId);
        EXPECT_FALSE(panels.isPopUp(select.get())) << "it leaves the stack at once";
        const std::vector<int> steps = c.firstLevelStep ? std::vector<int>{3, 4} : std::vector<int>{3};
        EXPECT_EQ(analytics.fueSteps, steps);
        // The panel is off the stack right after the tap, but its disposal is checked only once a
        // turn has run. The local pointer keeps the object alive for that check.
        turn();
        EXPECT_TRUE(select->isDisposed());
    }
    // A locked node takes no taps.
    auto select = openSelect();
    closes.clear();
    ASSERT_NE(select->levelNode("003"), nullptr);
    // 003 waits for 002, which has not been finished, so its node exists but is locked. That
    // differs from 004, whose whole floor is locked and which has no node at all.
    EXPECT_FALSE(select->levelNode("003")->opened());
    tapOn(*select->levelNode("003"));
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(select->levelNode("004"), nullptr) << "a locked floor shows no nodes";
}

// Whoever holds the button long enough gets the version, in the players' build as in a debug one.
TEST_F(LevelSelect, TheCutscenesButtonClosesAndALongPressShowsTheVersion) {
    testing::RecordingOverlay version;
    GameVersion::setOverlay(&version);
    // The hold must last longer than ten seconds: exactly 10000 ms does not show the version,
    // 11000 ms does.
    const struct {
        std::uint64_t heldMs;
        bool shown;
    } cases[] = {{9000, false}, {10000, false}, {11000, true}};
    for (const auto& c : cases) {
        closes.clear();
        // One overlay serves all the rows, so its flag is lowered before each hold.
        version.shown = false;
        auto select = openSelect();
        holdOn(*select->cutscenesButton(), c.heldMs);
        // Releasing the button closes the panel for cutscenes however long it was held; the
        // version comes on top of that.
        EXPECT_TRUE(onlyClose<LevelSelectCloseData>().isCutscenes);
        EXPECT_EQ(version.shown, c.shown) << c.heldMs;
        EXPECT_FALSE(panels.isPopUp(select.get()));
        turn();
    }
    // One stop of the music for each of the three panels closed above.
    EXPECT_EQ(screenSounds.stopped, std::vector<std::string>(3, "LevelSelectMusic"));
}

TEST_F(LevelSelect, TheSoundButtonTogglesWithAForcedSaveAndALongPressShowsTheLog) {
    testing::RecordingOverlay log;
    Log::setOverlay(&log);
    auto select = openSelect();
    auto sound = select->soundButton();
    ASSERT_NE(sound, nullptr);
    // The picture for sound on, kept to show that the tap really swaps it for another.
    auto onTexture = std::dynamic_pointer_cast<platform::Image>(sound->upSkin())->texture();

    tapOn(*sound);
    EXPECT_EQ(storage.values[LocalStorageKey::SOUND_TURN_ON].text(), "0");
    EXPECT_TRUE(screenSounds.isSoundTypeMuted(0));
    EXPECT_TRUE(screenSounds.isSoundTypeMuted(1));
    EXPECT_FALSE(screenSounds.isSoundTypeMuted(2)) << "voice-overs are left alone";
    // The button is asked for again before its skin is read, so the check holds whether the tap
    // changed the skin or the whole button.
    sound = select->soundButton();
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Image>(sound->upSkin())->texture(),
              assets.textures["btn_pause_volumeOff_normal"]);
    EXPECT_NE(std::dynamic_pointer_cast<platform::Image>(sound->upSkin())->texture(), onTexture);
    EXPECT_EQ(eventsOf("EnvironmentChanged"), 1);
    EXPECT_FALSE(log.shown);

    // Past ten seconds the release still counts as a tap, so the sound comes back on and the log
    // is shown as well. Neither press closes the panel.
    holdOn(*sound, 10500);
    EXPECT_EQ(storage.values[LocalStorageKey::SOUND_TURN_ON].text(), "1");
    EXPECT_FALSE(screenSounds.isSoundTypeMuted(0));
    EXPECT_TRUE(log.shown);
    EXPECT_TRUE(closes.empty());
}

TEST_F(LevelSelect, TheFeedbackMenuOpensClosesAndTheBackKeyClosesItFirst) {
    auto select = openSelect();
    auto feedback = select->feedbackButton();
    tapOn(*feedback);
    ASSERT_NE(select->mailMenu(), nullptr);
    // After 300 ms the opening animation has ended and the menu stands at the panel's layout
    // scale.
    runtime.advance(300);
    EXPECT_NEAR(select->mailMenu()->scaleX(), select->layoutScale(), 1e-9);
    EXPECT_EQ(select->mailMenu()->links().size(), 3u);

    // The back key closes the shown menu and is consumed.
    EXPECT_TRUE(backKey());
    // The button is released as soon as closing starts, while the menu itself goes away only after
    // the animation.
    EXPECT_FALSE(feedback->isActivate());
    runtime.advance(300);
    EXPECT_EQ(select->mailMenu(), nullptr);

    // Twice quickly: the second tap starts the closing; a third removes the closing menu and opens anew.
    tapOn(*feedback);
    runtime.advance(300);
    tapOn(*feedback);
    // Holds the closing menu so that the next tap can be shown to build a different object and to
    // take this one off its parent.
    auto closing = select->mailMenu();
    ASSERT_NE(closing, nullptr);
    tapOn(*feedback);
    ASSERT_NE(select->mailMenu(), nullptr);
    EXPECT_NE(select->mailMenu(), closing);
    EXPECT_EQ(closing->parent(), nullptr);

    // The back key on a menu that is closing removes it at once, without opening another.
    tapOn(*feedback);
    ASSERT_NE(select->mailMenu(), nullptr);
    EXPECT_TRUE(backKey());
    EXPECT_EQ(select->mailMenu(), nullptr);
    EXPECT_FALSE(feedback->isActivate());
}

TEST_F(LevelSelect, EachLinkOfTheFeedbackMenuSendsItsPageView) {
    // Hides the fixture's recorder of the same name within this test; the page views are read from
    // this one.
    testing::ScopedScreenAnalytics analytics;
    std::vector<std::string> opened;
    Utils::setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    MailMenu menu;
    ASSERT_EQ(menu.links().size(), 3u);
    // The links are triggered directly, since this menu is built without a panel or a stage to tap
    // on.
    for (const auto& link : menu.links()) link->dispatchEventWith(Button::TRIGGERED);
    // The opener is shared and captures the local list by reference, so it is cleared before the
    // list goes out of scope.
    Utils::setUrlOpener({});
    EXPECT_EQ(analytics.only({"PageView:FbLike", "PageView:CustomerSupport", "PageView:Twitter"}),
              (std::vector<std::string>{"PageView:FbLike", "PageView:CustomerSupport", "PageView:Twitter"}));
    EXPECT_EQ(opened, (std::vector<std::string>{Utils::FB_URL, Utils::MAIL_URL, Utils::TW_URL}));
    // The links are used outside a level, so their page view carries no play id.
    EXPECT_FALSE(analytics.last("PageView:Twitter")->contains("GamePlayId"));
}

// On the desktop the back key never leaves the game silently: it asks first.
TEST_F(LevelSelect, WithNoMenuTheBackKeyAsksBeforeLeavingTheGame) {
    auto select = openSelect();
    // The key is sent through the runtime, whose exit flag shows whether the game would really
    // have closed.
    runtime.pressBackKey();
    runtime.advance(1000);
    EXPECT_FALSE(runtime.exitRequested());
    auto question = panels.getPopUpByClass<AreYouSureQuitPanel>();
    ASSERT_NE(question, nullptr);
    runtime.pressBackKey();  // the question takes the key: Continue
    runtime.advance(1000);
    // The second press answers the question instead of asking again, and the panel beneath stays
    // open.
    EXPECT_EQ(panels.getPopUpByClass<AreYouSureQuitPanel>(), nullptr);
    EXPECT_TRUE(panels.isPopUp(select.get()));

    runtime.pressBackKey();
    runtime.advance(1000);
    question = panels.getPopUpByClass<AreYouSureQuitPanel>();
    ASSERT_NE(question, nullptr);
    ASSERT_NE(question->yesButton(), nullptr);
    // Only the yes button leads to the exit request; by now the back key has been pressed three
    // times without causing one.
    tapOn(*question->yesButton());
    runtime.advance(1000);
    EXPECT_TRUE(runtime.exitRequested());
}

TEST_F(LevelSelect, TheStarTotalTheAchievementsAndTheSocialButtonFollowTheirServices) {
    finishLevel("001", 3);
    auto select = openSelect();
    EXPECT_EQ(select->starsBalance()->number()->text(), "3");
    tapOn(*select->achievementsButton());
    EXPECT_EQ(social.board.logins, 1) << "signed out: sign in first";
    // The recorder only counts logins and does not sign in by itself, so the test flips the flag
    // before the second tap, which then shows the achievements.
    social.board.signedIn = true;
    tapOn(*select->achievementsButton());
    EXPECT_EQ(social.board.shown, 1);

    EXPECT_FALSE(select->socialShowsLogout());
    // The payload says whether the login succeeded, and the button changes to logout only when it
    // did.
    social.dispatchEventWith(SocialEvents::LOGGED_IN, false, SocialLoginData{false});
    EXPECT_FALSE(select->socialShowsLogout()) << "a failed login changes nothing";
    social.dispatchEventWith(SocialEvents::LOGGED_IN, false, SocialLoginData{true});
    EXPECT_TRUE(select->socialShowsLogout());
    social.dispatchEventWith(SocialEvents::LOGGED_OUT);
    EXPECT_FALSE(select->socialShowsLogout());
}

// A side button whose service the platform lacks is not shown (a tap could only do nothing), and the
// column closes up under the sound button.
TEST_F(LevelSelect, SideButtonsOfAbsentServicesAreHidden) {
    // Achievements need both the social manager and an available games service. The social button
    // needs either a splash to log in with or a player who is already logged in and can log out.
    const struct {
        const char* name;
        bool socialManager;
        bool gamesService;
        bool splash;
        bool loggedIn;
        bool achievements;
        bool social;
    } cases[] = {
        {"every service", true, true, true, false, true, true},
        {"no games service on the platform", true, false, true, false, false, true},
        {"no social manager", false, true, true, false, false, true},
        {"no login splash, logged out", true, true, false, false, true, false},
        {"no login splash, logged in: the logout button stays", true, true, false, true, true, true},
    };
    auto wired = LevelSelectSocial::showSplash;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        social.board.available = c.gamesService;
        CommonManager::instance().setSocialManager(c.socialManager ? &social : nullptr);
        if (!c.splash) LevelSelectSocial::showSplash = nullptr;
        const bool loggedIn = c.loggedIn;
        LevelSelectSocial::loggedIn = [loggedIn] { return loggedIn; };
        auto select = openSelect();
        EXPECT_EQ(select->achievementsButton() != nullptr, c.achievements);
        // The two buttons are absent in different ways: the social button is still created and
        // only made invisible, while the achievements button is null.
        ASSERT_NE(select->socialButton(), nullptr);
        EXPECT_EQ(select->socialButton()->visible(), c.social);
        const auto sound = select->soundButton()->getBounds(select.get());
        // The first button expected below the sound button: the social one if it is shown,
        // otherwise achievements.
        const std::shared_ptr<platform::DisplayObject> next =
            c.social ? std::shared_ptr<platform::DisplayObject>(select->socialButton()) : select->achievementsButton();
        if (next) {
            EXPECT_GT(next->getBounds(select.get()).y, sound.bottom());
        }
        if (!c.social && select->achievementsButton()) {
            // With the social button hidden, the space under the sound button must be less than
            // one button height, which an empty slot would exceed.
            EXPECT_LT(select->achievementsButton()->getBounds(select.get()).y - sound.bottom(), sound.height)
                << "no gap where the social button would be";
        }
        panels.removePopUpByClass<LevelSelectPanel>();
        turn();
        LevelSelectSocial::showSplash = wired;
    }
    // The last row leaves its own services in place, since the loop puts back only the splash, so
    // the rest is restored here.
    social.board.available = true;
    CommonManager::instance().setSocialManager(&social);
    LevelSelectSocial::loggedIn = nullptr;
}

}  // namespace
}  // namespace quorvale

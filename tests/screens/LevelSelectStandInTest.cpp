#include <gtest/gtest.h>

#include "ScreensTestSupport.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "screens/levelselect/LevelSelectStandInPanel.hpp"
#include "screens/pause/AreYouSureQuitStandInPanel.hpp"

namespace quorvale {
namespace {

using testing::ScreensFixture;

struct LevelSelectStandIn : ScreensFixture, ::testing::Test {
    std::shared_ptr<LevelSelectStandInPanel> openSelect(bool rageWasWithoutPlay = false) {
        return open(std::make_shared<LevelSelectStandInPanel>(floors, rageWasWithoutPlay));
    }
};

TEST_F(LevelSelectStandIn, AnOpenLevelClosesWithItsFloorIndexAndId) {
    // Finishing 001 is what opens 002; without it the tap below would be refused.
    finish("001", 2);
    auto select = openSelect();
    ASSERT_EQ(select->state(), KivPanel::State::Open);
    auto second = select->levelButton("002");
    ASSERT_NE(second, nullptr);
    tapOn(*second);

    auto data = onlyClose<LevelSelectCloseData>();
    EXPECT_FALSE(data.isCutscenes);
    EXPECT_EQ(data.floorId, "f1");
    // The index counts from zero within the floor, so the second level of f1 has index 1.
    EXPECT_EQ(data.levelIndex, 1);
    EXPECT_EQ(data.levelId, "002");
    EXPECT_FALSE(panels.isPopUp(select.get())) << "a pick leaves the stack at once, with no closing transition";
    // The panel leaves the stack at once but is disposed of a turn later, so code handling the tap
    // does not lose the panel under its feet.
    turn();
    EXPECT_TRUE(select->isDisposed());
}

TEST_F(LevelSelectStandIn, LockedLevelsAndLockedFloorsRefuseTheTap) {
    finish("001", 3);
    auto select = openSelect();
    // 003 waits for 002; 004 opens with nothing of its own but its floor is locked.
    for (const char* id : {"003", "004"}) {
        auto button = select->levelButton(id);
        ASSERT_NE(button, nullptr) << id;
        tapOn(*button);
        // A refused tap leaves a message on the panel, and the screen stays open without any close
        // data.
        EXPECT_EQ(select->refusal(), std::string("Level ") + id + " is locked");
    }
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(panels.isPopUp(select.get()));

    // Nothing but a pick or the story button closes it: not the overlay, not the back key (which asks
    // about leaving the game; its second press answers Continue).
    tap(2, 2);
    // True means the key was handled. The first press puts up the question, and the second answers
    // it, so the level screen is left as it was.
    EXPECT_TRUE(backKey());
    runtime.advance(1000);
    EXPECT_TRUE(backKey());
    runtime.advance(1000);
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(panels.isPopUp(select.get()));

    // Once 002 and 003 are finished, f2 opens with its first level.
    finish("002", 1);
    finish("003", 1);
    auto again = openSelect();
    tapOn(*again->levelButton("004"));
    auto data = onlyClose<LevelSelectCloseData>();
    EXPECT_EQ(data.floorId, "f2");
    // The index starts again on every floor: 004 is the first level of f2, so it has index 0.
    EXPECT_EQ(data.levelIndex, 0);
}

TEST_F(LevelSelectStandIn, TheStoryButtonClosesForTheCutscenesAndALongPressShowsTheVersion) {
    testing::RecordingOverlay version;
    GameVersion::setOverlay(&version);
    // Nine and eleven seconds lie on either side of the long press limit. Both releases press the
    // button and close the screen for the cutscenes; the longer one shows the version as well.
    const struct {
        std::uint64_t heldMs;
        bool versionShown;
    } cases[] = {{9000, false}, {11000, true}};
    for (const auto& c : cases) {
        // Both rounds share the fixture's list and the overlay, so they are cleared first;
        // otherwise the second round would find the first one's close data.
        closes.clear();
        version.shown = false;
        auto select = openSelect();
        auto story = select->buttonByLabel(LevelSelectStandInPanel::CUTSCENES_LABEL);
        ASSERT_NE(story, nullptr);
        holdOn(*story, c.heldMs);
        auto data = onlyClose<LevelSelectCloseData>();
        EXPECT_TRUE(data.isCutscenes) << c.heldMs;
        EXPECT_EQ(version.shown, c.versionShown) << c.heldMs;
        EXPECT_FALSE(panels.isPopUp(select.get()));
        turn();
    }
    // The music is stopped once for each of the two closings.
    EXPECT_EQ(screenSounds.stopped, (std::vector<std::string>{"LevelSelectMusic", "LevelSelectMusic"}));
}

TEST_F(LevelSelectStandIn, TheSoundButtonTogglesAndALongPressShowsTheLog) {
    testing::RecordingOverlay log;
    Log::setOverlay(&log);
    Log::add("first line");
    auto select = openSelect();
    auto sound = select->buttonByLabel(LevelSelectStandInPanel::SOUND_ON_LABEL);
    ASSERT_NE(sound, nullptr);

    tapOn(*sound);
    // The choice is stored as the text "0" or "1" and takes effect at once on both sound types, 0
    // and 1.
    EXPECT_EQ(storage.values[LocalStorageKey::SOUND_TURN_ON].text(), "0");
    EXPECT_TRUE(screenSounds.isSoundTypeMuted(0));
    EXPECT_TRUE(screenSounds.isSoundTypeMuted(1));
    // The same button object gets a new label, so the pointer found under the old label can still
    // be held below.
    EXPECT_EQ(select->buttonByLabel(LevelSelectStandInPanel::SOUND_OFF_LABEL), sound);
    EXPECT_FALSE(log.shown);

    // The long press still counts as a press when it is released: the sound goes back on, and the
    // log appears in addition.
    holdOn(*sound, 10500);
    EXPECT_EQ(storage.values[LocalStorageKey::SOUND_TURN_ON].text(), "1");
    EXPECT_FALSE(screenSounds.isSoundTypeMuted(0));
    EXPECT_TRUE(log.shown);
    EXPECT_NE(log.text.find("first line"), std::string::npos);
    EXPECT_TRUE(closes.empty()) << "the sound button does not close the screen";
}

TEST_F(LevelSelectStandIn, ShowsStarsOfFinishedLevelsAndTheTotals) {
    inventory.addQuantity(CatalogItemKey::STARS, 5);
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 120);
    auto select = openSelect();
    auto texts = select->texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Stars 5"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Coins 120"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Coming soon"), texts.end());
    // No level is finished in this test, so the second floor is marked as locked even though the
    // player has 5 stars.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Floor 2 (locked)"), texts.end());
}

// On the desktop the back key never leaves the game silently: it asks first.
TEST_F(LevelSelectStandIn, TheBackKeyAsksBeforeLeavingTheGame) {
    auto select = openSelect();
    runtime.pressBackKey();
    runtime.advance(1000);
    // The key press has been handled and time has passed, yet no exit is requested: the question
    // stands in between.
    EXPECT_FALSE(runtime.exitRequested());
    auto question = panels.getPopUpByClass<AreYouSureQuitStandInPanel>();
    ASSERT_NE(question, nullptr);
    runtime.pressBackKey();  // the question takes the key: no leaving, no second question
    runtime.advance(1000);
    EXPECT_FALSE(runtime.exitRequested());
    EXPECT_EQ(panels.getPopUpByClass<AreYouSureQuitStandInPanel>(), nullptr) << "back on the question is Continue";
    EXPECT_TRUE(panels.isPopUp(select.get()));

    runtime.pressBackKey();
    runtime.advance(1000);
    // The first question has been answered and is gone, so this press brings up a new one, which
    // has to be looked up again.
    question = panels.getPopUpByClass<AreYouSureQuitStandInPanel>();
    ASSERT_NE(question, nullptr);
    // Leaving takes this explicit choice; the back key on the question would have meant staying.
    tapButton(*question, AreYouSureQuitStandInPanel::QUIT_LABEL);
    runtime.advance(1000);
    EXPECT_TRUE(runtime.exitRequested());
}

}  // namespace
}  // namespace quorvale

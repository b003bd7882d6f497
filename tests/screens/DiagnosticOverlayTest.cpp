/*
 * Checks the overlay that lays diagnostic text over the whole stage, and at the end the factory
 * that makes the game's screens. Attaching an overlay connects it to both GameVersion and Log,
 * whose show calls then put their text on it; attaching null disconnects both. While shown, the
 * overlay has a layer on the stage that lets touches through, and the next tap removes that layer.
 * The factory test looks screens up on the panel stack by interface, as the game flow does.
 */
#include <gtest/gtest.h>

#include "ScreensTestSupport.hpp"
#include "levelselect/LevelSelectTestSupport.hpp"
#include "screens/GameScreens.hpp"
#include "screens/diagnostics/DiagnosticOverlay.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/levelselect/LevelSelectPanel.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {
namespace {

using testing::ScreensFixture;

// The fixture base is constructed before the member, so the stage already exists when the overlay
// is built from it.
struct OverlayTest : testing::LevelSelectFixture, ::testing::Test {
    DiagnosticOverlay overlay{stage};
};

TEST_F(OverlayTest, TheVersionOverlayLiesOverEverythingAndATapAnywhereHidesIt) {
    DiagnosticOverlay::attach(&overlay);
    finishLevel("001", 1);
    auto select = openSelect();
    // A little over ten seconds, long enough to count as the long press that brings up the
    // version.
    holdOn(*select->cutscenesButton(), 10001);
    ASSERT_TRUE(overlay.isShown());
    EXPECT_EQ(overlay.textField()->text(), "version " + GameVersion::version());
    EXPECT_EQ(stage->getChildIndex(overlay.layer().get()), stage->numChildren() - 1) << "on top of the stage";
    // An untouchable layer is passed over when a touch looks for its target, which is how a tap
    // reaches the screen beneath while the overlay is up.
    EXPECT_FALSE(overlay.layer()->touchable());

    // A screen pushed afterwards goes into the root, beneath the overlay.
    auto next = openSelect();
    EXPECT_TRUE(overlay.isShown());
    EXPECT_EQ(stage->getChildIndex(overlay.layer().get()), stage->numChildren() - 1);

    // The next tap hides it, and the tap still reaches the screen.
    closes.clear();
    // Level 002 is open because 001 was finished above. The tap has two effects: it hides the
    // overlay and picks the level.
    tapOn(*next->levelNode("002")->button());
    EXPECT_FALSE(overlay.isShown());
    // The layer is dropped with the hiding, so a pointer to it must not be expected to last from
    // one showing to the next.
    EXPECT_EQ(overlay.layer(), nullptr);
    EXPECT_EQ(onlyClose<LevelSelectCloseData>().levelId, "002");
    tap(5, 5);  // nothing left to hide
    EXPECT_FALSE(overlay.isShown());
}

// The game's own set-up attaches the overlay the same way in the players' build and a debug build.
TEST_F(OverlayTest, AttachingConnectsTheLogAsWellAsTheVersion) {
    // Added before the overlay is attached and still shown later: the log keeps its lines whether
    // or not an overlay is connected.
    Log::add("transaction 42");
    DiagnosticOverlay::attach(&overlay);
    Log::show();
    ASSERT_TRUE(overlay.isShown());
    EXPECT_NE(overlay.textField()->text().find("transaction 42"), std::string::npos);
    EXPECT_EQ(overlay.textField()->fontSize(), 14);
    tap(200, 150);
    EXPECT_FALSE(overlay.isShown());
    // After this both show calls have nowhere to put their text and do nothing.
    DiagnosticOverlay::attach(nullptr);
    GameVersion::show();
    Log::show();
    EXPECT_FALSE(overlay.isShown());
}

TEST_F(OverlayTest, AnOverlayThatOutlivesItsStageDoesNothing) {
    auto other = std::make_shared<platform::Stage>(100, 100);
    DiagnosticOverlay lonely(other);
    lonely.show("text", {});
    EXPECT_TRUE(lonely.isShown());
    // This drops the test's reference to the stage. The overlay does not keep the stage alive, so
    // hide must still clear its own state and show must stay without effect.
    other.reset();
    lonely.hide();
    EXPECT_FALSE(lonely.isShown());
    lonely.show("again", {});
    EXPECT_FALSE(lonely.isShown());
}

// The kinds the game flow finds on the stack through the factory's interfaces.
TEST_F(OverlayTest, TheFactoryMakesScreensOfTheKindsTheFlowLooksFor) {
    GameScreens screens;
    RagePanelData rageData;
    rageData.showPlayButton = true;
    auto rage = screens.makeRagePanel(rageData);
    auto menu = screens.makeOptionsPanel();
    panels.addPopUp(rage, true, false);
    panels.addPopUp(menu, true, false);
    // Lets the opening transitions run to their end before the stack is searched.
    runtime.advance(1000);
    auto found = panels.getPopUpByClass<IRagePanel>();
    ASSERT_NE(found, nullptr);
    // The lookup returns an interface; casting across to the panel type shows that it is the very
    // screen the factory made, not another one of that kind.
    EXPECT_EQ(dynamic_cast<KivPanel*>(found.get()), rage.get());
    EXPECT_EQ(panels.getPopUpByClass<IOptionsPanel>() != nullptr, true);
    panels.removePopUpByClass<IOptionsPanel>();
    EXPECT_FALSE(panels.isPopUp(menu.get()));
    watch(*rage, {});
    found->hidePanel();
    runtime.advance(1000);
    // showPlayButton was true in the data given to the factory, so the close data must say the
    // opposite of withoutPlayButton.
    EXPECT_FALSE(onlyClose<RagePanelCloseData>().withoutPlayButton);
    // Every other screen comes with its name.
    EXPECT_EQ(screens.makeLevelSelectPanel(floors, false)->panelName(), "PanelNames.level_select");
    // No real data is needed here, because just the names are read and these panels are never
    // opened.
    EXPECT_EQ(screens.makeLevelCompletePanel(LevelCompletePanelData(nullptr))->panelName(),
              "PanelNames.level_complete");
    EXPECT_EQ(screens.makeLevelFailPanel({})->panelName(), "PanelNames.level_fail");
    EXPECT_EQ(screens.makeHelpPanel()->panelName(), "PanelNames.help");
    EXPECT_EQ(screens.makeAreYouSureQuitPanel()->panelName(), "PanelNames.areYouSure");
    EXPECT_EQ(screens.makeInGameStorePanel(InGameStorePanelData(nullptr))->panelName(), "PanelNames.inGameStore");
    EXPECT_EQ(screens.makeCutscenesPanel(true, false)->panelName(), "PanelNames.cutscenes");
    EXPECT_EQ(screens.makeCreditsPanel()->panelName(), "PanelNames.credits");
    EXPECT_EQ(screens.makeMessagePanel("one\ntwo")->panelName(), PanelNames::MESSAGE_PANEL);
}

}  // namespace
}  // namespace quorvale

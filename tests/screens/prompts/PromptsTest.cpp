/*
 * Opens the game's modal panels on a hand-driven clock and checks how they are left: by button,
 * back key or overlay, how many closes are reported, and which page views, sounds and stored
 * values follow. The base fixture supplies the recorders and services; a test opens a panel, acts
 * on it, advances the runtime past the transition and then reads the recorded lists. Those lists
 * pile up within a test, so the loops clear them before each round.
 */
#include <gtest/gtest.h>

#include "MenusTestSupport.hpp"
#include "platform/display/TextField.hpp"
#include "screens/pause/AreYouSureQuitPanel.hpp"
#include "screens/pause/HelpPanel.hpp"
#include "screens/pause/OptionsPanel.hpp"
#include "screens/prompts/FacebookLoginPanel.hpp"
#include "screens/prompts/GameOverPanel.hpp"
#include "screens/prompts/MessagePanel.hpp"
#include "screens/prompts/NetConnectionPanel.hpp"
#include "screens/prompts/RateThisGamePanel.hpp"
#include "support/FakeSocialLogin.hpp"

namespace quorvale {
namespace {

using testing::MenusFixture;

struct Prompts : MenusFixture, ::testing::Test {
    // The splash test sees the 1000 as the reward text "1,000". The 300 is the wait before the
    // answer, so a test advances by less to act while the login is pending and by more to see the
    // result.
    std::shared_ptr<FakeSocialLogin> social = std::make_shared<FakeSocialLogin>(true, 1000, 300);
    bool online = true;
    std::shared_ptr<FacebookLoginPanel> splash() {
        // The connection check reads the fixture's flag when it is called, so a test can set
        // `online` before or after the splash is built. The splash shares the `social` held at
        // this moment; replacing the fixture's pointer later does not touch a splash already made.
        return open(std::make_shared<FacebookLoginPanel>(social, [this] { return online; }));
    }
    LocalValue rated() const { return storage.getValue(LocalStorageKey::GAME_RATED_VERSION); }
};

// No modal screen lets the back key through to the screens or the platform behind it: each takes it
// and closes as by its own close.
TEST_F(Prompts, EveryMenuAndPromptTakesTheBackKeyAndClosesOnce) {
    // The table holds factories, not panels, so a panel is built just before its own round and
    // none of them exists while another is being tested.
    const struct {
        std::string name;
        std::function<std::shared_ptr<KivPanel>()> make;
    } screens[] = {
        {"pause menu", [] { return std::make_shared<OptionsPanel>(); }},
        {"help", [] { return std::make_shared<HelpPanel>(); }},
        {"quit question", [] { return std::make_shared<AreYouSureQuitPanel>(); }},
        {"rating", [] { return std::make_shared<RateThisGamePanel>(); }},
        {"store message", [] { return std::make_shared<MessagePanel>(MessagePanelData{}); }},
        {"no connection", [] { return std::make_shared<NetConnectionPanel>(); }},
        {"game over", [] { return std::make_shared<GameOverPanel>(); }},
        {"login splash", [this] { return std::make_shared<FacebookLoginPanel>(social, [] { return true; }); }},
    };
    for (const auto& s : screens) {
        closes.clear();
        auto screen = open(s.make());
        assets.finishLoading();  // the help library
        // Long enough for the opening to end. The assert below stops the test if it has not, since
        // a back key during the opening takes a different path, covered by a later test.
        runtime.advance(1000);
        ASSERT_EQ(screen->state(), KivPanel::State::Open) << s.name;
        EXPECT_TRUE(backKey()) << s.name;
        // Those with a closing transition take it while they close too (the splash is gone at once).
        if (panels.isPopUp(screen.get())) {
            EXPECT_TRUE(backKey()) << s.name << ": also while it closes";
        }
        runtime.advance(2000);
        // One reported close after two back keys shows that the second was swallowed and did not
        // start the closing again.
        EXPECT_EQ(closes.size(), 1u) << s.name;
        EXPECT_FALSE(panels.isPopUp(screen.get())) << s.name;
    }
    EXPECT_FALSE(backKey()) << "with nothing open the key goes on";
}

TEST_F(Prompts, TheRatingIsRememberedOnlyOnceTheReviewPageOpened) {
    // `opens` and `remembered` are separate because a confirm asks for the review page even when
    // the browser refuses it; in that row the address is recorded but no version is stored.
    const struct {
        std::string how;
        bool browserAnswers;
        std::vector<std::string> views;
        bool opens;
        bool remembered;
    } cases[] = {
        {"confirm", true, {"PopUpRate", "PopUpRateContinue"}, true, true},
        {"confirm", false, {"PopUpRate", "PopUpRateContinue"}, true, false},
        {"close", true, {"PopUpRate", "PopUpRateCancel"}, false, false},
        {"back key", true, {"PopUpRate", "PopUpRateCancel"}, false, false},
        {"overlay", true, {"PopUpRate", "PopUpRateCancel"}, false, false},
    };
    for (const auto& c : cases) {
        // Clears what an earlier row stored. Without it the "1.4.0" of the first row would still
        // be there when the refused browser of the second expects an empty text.
        storage.saveValue(LocalStorageKey::GAME_RATED_VERSION, nullptr);
        telemetry.pageViews.clear();
        opened.clear();
        closes.clear();
        browserAnswers = c.browserAnswers;
        auto prompt = open(std::make_shared<RateThisGamePanel>("Linux"));
        // Emptied after the opening, so that the list holds just the sounds of leaving: one click,
        // whichever way out was taken.
        screenSounds.played.clear();
        leaveBy(c.how, c.how == "confirm" ? prompt->confirmButton() : prompt->closeButton());
        leaveBy("back key");  // a second way out while it closes counts for nothing
        runtime.advance(2000);
        EXPECT_EQ(telemetry.pageViews, c.views) << c.how << c.browserAnswers;
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{RateThisGamePanel::reviewPage("Linux")}
                                  : std::vector<std::string>{})
            << c.how;
        EXPECT_EQ(rated().textForm(), c.remembered ? "1.4.0" : "") << c.how << c.browserAnswers;
        EXPECT_EQ(closes.size(), 1u) << c.how;
        EXPECT_EQ(screenSounds.played, std::vector<std::string>{"btn_click"}) << c.how;
    }
    // The page depends on the platform name handed in, so two platforms must not share an address.
    EXPECT_NE(RateThisGamePanel::reviewPage("Android 14"), RateThisGamePanel::reviewPage("Linux"));
}

TEST_F(Prompts, AConfirmWhileThePromptRisesClosesItOnceAndNothingFiresLater) {
    auto prompt = std::make_shared<RateThisGamePanel>();
    // The panel is watched and added by hand because the test needs it in the middle of its
    // opening, 50 ms in, and not fully open.
    watch(*prompt, {});
    panels.addPopUp(prompt, true, false);
    runtime.advance(50);
    ASSERT_EQ(prompt->state(), KivPanel::State::Opening);
    EXPECT_TRUE(backKey());  // remembered for the end of the opening, which never comes now
    prompt->confirmButton()->dispatchEventWith(Button::TRIGGERED);
    // Far longer than opening and closing together. If the remembered back key still fired, it
    // would show as a second close or as a "PopUpRateCancel" after the confirm's page view.
    runtime.advance(3000);
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_EQ(telemetry.pageViews, (std::vector<std::string>{"PopUpRate", "PopUpRateContinue"}));
}

TEST_F(Prompts, TheStoreMessageHasAHelpButtonOnlyWithAnAddress) {
    auto plain =
        open(std::make_shared<MessagePanel>(MessagePanelData{MessageData::STORE_NOT_SUPPORTED, std::nullopt, ""}));
    EXPECT_EQ(plain->questionButton(), nullptr);
    ASSERT_NE(plain->picture(), nullptr) << "every type shows the store error";
    // `picture()` hands back a general display object: an image for store messages, a text field
    // for the game's own words. The cast tells which one the panel built.
    auto* picture = dynamic_cast<platform::Image*>(plain->picture().get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture(), assets.textures[MessagePanel::STORE_DATA]);
    plain->simulatePressClose();
    runtime.advance(2000);

    auto withHelp = open(std::make_shared<MessagePanel>(
        MessagePanelData{MessageData::STORE_DATA_NOT_LOADED, std::string("https://quorvale.org/help"), ""}));
    ASSERT_NE(withHelp->questionButton(), nullptr);
    tapOn(*withHelp->questionButton());
    // From here the browser refuses. The second tap must still ask for the address, hence the same
    // link twice in `opened`, and neither outcome may close the message.
    browserAnswers = false;
    tapOn(*withHelp->questionButton());
    EXPECT_EQ(opened, (std::vector<std::string>{"https://quorvale.org/help", "https://quorvale.org/help"}));
    EXPECT_TRUE(panels.isPopUp(withHelp.get())) << "the message stays";

    // The game's own messages show their words in place of the picture.
    auto words =
        open(std::make_shared<MessagePanel>(MessagePanelData{"", std::nullopt, "This level could not be opened."}));
    auto* text = dynamic_cast<platform::TextField*>(words->picture().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "This level could not be opened.");
}

TEST_F(Prompts, TheSplashShowsTheRewardOnlyWhileItIsStillToBeWon) {
    auto first = splash();
    ASSERT_NE(first->rewardText(), nullptr);
    EXPECT_EQ(first->rewardText()->text(), "1,000");
    EXPECT_EQ(telemetry.pageViews, std::vector<std::string>{"FbLogin"});
    first->simulatePressClose();
    turn();
    // Owning one of this item marks the reward as already won. The next splash is built after the
    // change and so leaves out both the bubble and its text.
    inventory.addQuantity(CatalogItemKey::SOCIAL_REWARD_FACEBOOK, 1);
    auto later = splash();
    EXPECT_EQ(later->rewardBubble(), nullptr);
    EXPECT_EQ(later->rewardText(), nullptr);
}

TEST_F(Prompts, OfflineTheSplashOpensTheNoConnectionScreenAndStays) {
    online = false;
    auto s = splash();
    // The press is stopped before the login: no login is counted and "FbLoginContinue" is missing
    // from the page views.
    tapOn(*s->loginButton());
    EXPECT_NE(panels.getPopUpByClass<NetConnectionPanel>(), nullptr);
    EXPECT_EQ(social->logIns(), 0);
    EXPECT_EQ(telemetry.pageViews, std::vector<std::string>{"FbLogin"});
    // The no-connection screen lies on top and takes this key; the splash beneath must not close
    // with it.
    EXPECT_TRUE(backKey());
    runtime.advance(2000);
    EXPECT_EQ(panels.getPopUpByClass<NetConnectionPanel>(), nullptr);
    EXPECT_EQ(panels.getTopPanel().get(), s.get());
    EXPECT_NE(s->loginButton(), nullptr) << "the first layout is still there";
}

TEST_F(Prompts, RepeatedPressesLogInOnceAndAClosingAfterSuccessIsNoCancel) {
    for (bool succeeds : {true, false}) {
        telemetry.pageViews.clear();
        closes.clear();
        social->setSucceeds(succeeds);
        auto s = splash();
        // Kept in a local because the panel drops its login button once the answer arrives, and
        // `loginButton()` then returns null.
        auto login = s->loginButton();
        tapOn(*login);
        tapOn(*login);
        tapOn(*login);
        EXPECT_EQ(social->logIns(), 1) << succeeds;
        // Past the 300 ms answer, so the result layout has replaced the first one: picture and
        // next button are there, login button and reward bubble are not.
        runtime.advance(400);
        EXPECT_EQ(s->loginButton(), nullptr) << succeeds;
        EXPECT_EQ(s->rewardBubble(), nullptr) << succeeds;
        ASSERT_NE(s->resultPicture(), nullptr) << succeeds;
        ASSERT_NE(s->nextButton(), nullptr) << succeeds;
        EXPECT_EQ(s->resultPicture()->texture(),
                  assets.textures[succeeds ? FacebookLoginPanel::SUCCESS : FacebookLoginPanel::FAIL]);
        EXPECT_TRUE(backKey());
        turn();
        EXPECT_EQ(closes.size(), 1u) << succeeds;
        std::vector<std::string> views = {"FbLogin", "FbLoginContinue"};
        // After a success the same back key is a plain close; after a failure it counts as giving
        // up and adds the cancel view.
        if (!succeeds) views.push_back("FbLoginCancel");
        EXPECT_EQ(telemetry.pageViews, views) << succeeds;
        // A fresh login for the next round, so that its count starts at zero and the expected
        // single login holds there too.
        social = std::make_shared<FakeSocialLogin>(true, 1000, 300);
    }
}

TEST_F(Prompts, ASplashClosedBeforeTheAnswerNeverSeesIt) {
    auto s = splash();
    tapOn(*s->loginButton());
    // Pressed with no time advanced since the login tap, so the answer is still 300 ms away when
    // the splash goes.
    tapOn(*s->closeButton());
    turn();
    EXPECT_EQ(closes.size(), 1u);
    runtime.advance(1000);  // the answer comes to nobody
    EXPECT_EQ(telemetry.pageViews, (std::vector<std::string>{"FbLogin", "FbLoginContinue", "FbLoginCancel"}));
    EXPECT_EQ(inventory.getQuantity(CatalogItemKey::SOCIAL_REWARD_FACEBOOK), 1) << "the network granted it anyway";
}

}  // namespace
}  // namespace quorvale

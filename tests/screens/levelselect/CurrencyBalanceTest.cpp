/*
 * Checks two widgets: a coin counter that follows the inventory and passes taps on its button to
 * the purchase gate, and a finger clip that shows a looping movie once it arrives. In the first
 * part balance() builds the counter and collects its PRESS events, while the fake gate records
 * what it was asked and what it opened. In the second, finger() starts the clip, and the test
 * decides when, or whether, its movie request is answered.
 */
#include <gtest/gtest.h>

#include "LevelWidgetsTestSupport.hpp"
#include "platform/Juggler.hpp"
#include "progress/gate/InAppPurchaseManager.hpp"
#include "progress/inventory/UserInventoryEvent.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/common/FUEFingerClip.hpp"
#include "screens/prompts/MessagePanel.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {
namespace {

using testing::LevelWidgetsFixture;

// Changes are announced under one event name per item, the prefix followed by the item key, so the
// listener counts below cover coins alone.
const std::string kCoinsChanged = UserInventoryEvent::QUANTITY_CHANGED + "currency-soft";

struct CurrencyBalanceTest : LevelWidgetsFixture, ::testing::Test {
    std::vector<CurrencyBalanceEventData> presses;

    std::shared_ptr<CurrencyBalance> balance(bool withButton = true, bool autoOpen = true) {
        auto obj = std::make_shared<IAnalyticsObject>();
        obj->location = "InGameStore";
        auto widget = CurrencyBalance::make(withButton, autoOpen, CurrencyBalance::DEFAULT_BUTTON, std::string{},
                                            CurrencyBalance::DEFAULT_BACK, obj);
        widget->addEventListener(CurrencyBalanceEvent::PRESS, this, [this](platform::Event& event) {
            presses.push_back(std::any_cast<CurrencyBalanceEventData>(event.data()));
        });
        stage->addChild(widget);
        widget->setPosition(200, 150);
        return widget;
    }
    // The inventory is changed by amounts, so this adds the difference to the wanted total: going
    // from 1234567 to 10 adds -1234557.
    void setCoins(int coins) { inventory.addQuantity("currency-soft", coins - inventory.getQuantity("currency-soft")); }
};

TEST_F(CurrencyBalanceTest, ShowsTheCoinsGroupedByThreeAndFollowsEveryChange) {
    const std::pair<int, const char*> cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    for (const auto& [coins, shown] : cases) {
        // The coins are set before the widget exists, so the caption tested here comes from its
        // first reading and not from a change event.
        setCoins(coins);
        auto fresh = balance();
        EXPECT_EQ(fresh->caption()->text(), shown) << "built with " << coins;
        fresh->destroy();
    }
    // Two widgets on screen both follow a change made anywhere, inside the call that made it.
    setCoins(10);
    auto first = balance();
    auto second = balance(false);
    inventory.addQuantity("currency-soft", 1990);
    EXPECT_EQ(first->caption()->text(), "2,000");
    EXPECT_EQ(second->caption()->text(), "2,000");
    EXPECT_EQ(first->caption()->fontName(), "balance");

    // After destroy the inventory no longer holds the widget; the other still follows.
    first->destroy();
    EXPECT_FALSE(first->following());
    EXPECT_EQ(inventory.listenerCount(kCoinsChanged), 1u);
    inventory.addQuantity("currency-soft", -1500);
    EXPECT_EQ(second->caption()->text(), "500");
    // There is no destroy() here: removal with disposal has to take the listener off by itself,
    // which leaves none.
    second->removeFromParent(true);  // disposal stops the following too
    EXPECT_FALSE(inventory.hasEventListener(kCoinsChanged));
}

TEST_F(CurrencyBalanceTest, TextThatIsNoWholeNumberShowsZero) {
    auto widget = balance();
    // The whole text must be a number: 12abc gives 0, not its leading 12, while a minus sign is
    // accepted.
    const std::pair<const char*, const char*> cases[] = {{"42", "42"}, {"12abc", "0"}, {"", "0"}, {"-3", "-3"}};
    for (const auto& [text, shown] : cases) {
        widget->setCoinText(text);
        EXPECT_EQ(widget->caption()->text(), shown) << text;
    }
}

TEST_F(CurrencyBalanceTest, LaysOutTheBackgroundTextAndButton) {
    auto with = balance();
    auto without = balance(false);
    EXPECT_DOUBLE_EQ(with->iconImage()->x(), -45);
    EXPECT_DOUBLE_EQ(without->iconImage()->x(), -54);
    EXPECT_DOUBLE_EQ(with->iconImage()->y(), -12);
    // Index 0 is drawn first and the last index on top, so the icon image lies behind the text and
    // the button in front.
    EXPECT_EQ(with->getChildIndex(with->iconImage().get()), 0);
    EXPECT_EQ(with->getChildIndex(with->addButton().get()), with->numChildren() - 1);
    EXPECT_DOUBLE_EQ(with->addButton()->x(), 27);
    EXPECT_DOUBLE_EQ(with->caption()->x() + with->caption()->width() * 0.5, 5);
    EXPECT_EQ(without->addButton(), nullptr);
    EXPECT_TRUE(with->touchable());
    EXPECT_FALSE(with->caption()->touchable());
}

TEST_F(CurrencyBalanceTest, WithoutAutomaticOpeningATapAsksTheGateAndSendsPressOnlyWhenAllowed) {
    auto widget = balance(true, false);
    tapOn(*widget->addButton());
    ASSERT_EQ(presses.size(), 1u);
    ASSERT_NE(presses[0].analyticsObj, nullptr);
    EXPECT_EQ(presses[0].analyticsObj->location, "InGameStore");
    EXPECT_EQ(screenSounds.played, std::vector<std::string>{"btn_click"});

    gate.answer = false;
    // The gate is asked on a refused tap as well, which makes two questions for one press.
    tapOn(*widget->addButton());
    EXPECT_EQ(presses.size(), 1u) << "a refused store sends nothing";
    EXPECT_EQ(gate.asked, 2);
}

TEST_F(CurrencyBalanceTest, AutomaticOpeningGoesThroughWhateverGateIsSetAndARefusalOpensNothing) {
    auto widget = balance(true, true);
    tapOn(*widget->addButton());
    EXPECT_EQ(gate.opened, std::vector<std::string>{"add_coins:InGameStore"});
    gate.answer = false;
    tapOn(*widget->addButton());
    EXPECT_EQ(gate.asked, 2);
    EXPECT_EQ(gate.opened.size(), 1u);
    EXPECT_TRUE(presses.empty()) << "the widget opens the store itself";
}

TEST_F(CurrencyBalanceTest, WithNoGateYetATapShowsTheStoreMessage) {
    // CommonManager is a single shared instance, so a missing gate would carry over into later
    // tests; it is set back after the loop.
    CommonManager::instance().setInAppManager(nullptr);
    for (bool autoOpen : {true, false}) {
        SCOPED_TRACE(autoOpen);
        auto widget = balance(true, autoOpen);
        tapOn(*widget->addButton());
        auto message = panels.getPopUpByClass<MessagePanel>();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->data().messageType, MessageData::STORE_DATA_NOT_LOADED);
        EXPECT_TRUE(presses.empty());
        // The message has to go before the next pass, or the lookup by class could find the old
        // one.
        panels.removePopUp(message, true);
        widget->destroy();
        turn();
    }
    CommonManager::instance().setInAppManager(&gate);
}

TEST_F(CurrencyBalanceTest, LockClickStopsTapsUntilUnlockedAndDoesNothingWithoutAButton) {
    auto widget = balance(true, false);
    widget->lockClick(true);
    // The lock is a state and not a count, so locking twice still needs a single unlock.
    widget->lockClick(true);
    tapOn(*widget->addButton());
    EXPECT_TRUE(presses.empty());
    widget->lockClick(false);
    tapOn(*widget->addButton());
    EXPECT_EQ(presses.size(), 1u) << "true, true, false leaves the button working";

    auto plain = balance(false);
    plain->lockClick(true);
    EXPECT_FALSE(plain->clickLocked());
}

TEST_F(CurrencyBalanceTest, OfflineTheGateShowsNoConnectionAndNothingIsSent) {
    testing::GateScreens screens;
    // A real manager takes the place of the fake gate, with a connection check that answers false.
    // Both opening modes go through it, hence one "net" screen for each.
    InAppPurchaseManager realGate(nullptr, &screens, [] { return false; });
    CommonManager::instance().setInAppManager(&realGate);
    for (bool autoOpen : {true, false}) {
        auto widget = balance(true, autoOpen);
        tapOn(*widget->addButton());
        widget->destroy();
    }
    EXPECT_EQ(screens.shown, (std::vector<std::string>{"net", "net"}));
    EXPECT_TRUE(presses.empty());
    // realGate ends with this test, so the shared pointer has to be turned away from it first or
    // it would dangle.
    CommonManager::instance().setInAppManager(&gate);
}

struct FingerClipTest : LevelWidgetsFixture, ::testing::Test {
    std::shared_ptr<FUEFingerClip> finger() {
        auto clip = stage->addChild(std::make_shared<FUEFingerClip>());
        clip->init();
        return clip;
    }
};

TEST_F(FingerClipTest, ShowsTheLoopingMovieOnTheClockOnceItArrivesAndTakesItAwayOnDestroy) {
    auto clip = finger();
    ASSERT_EQ(flump.requests.size(), 1u);
    EXPECT_EQ(flump.requests[0].library, "fueClips");
    EXPECT_EQ(flump.requests[0].movie, "FUE_tap");
    EXPECT_EQ(clip->numChildren(), 0);
    flump.answer();
    // The test keeps its own reference, so the movie can still be inspected after the clip lets go
    // of it below.
    auto movie = clip->movie();
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(clip->waiting());
    EXPECT_EQ(movie->parent(), clip.get());
    EXPECT_FALSE(movie->touchable());
    EXPECT_FALSE(clip->touchable());
    EXPECT_TRUE(runtime.juggler().contains(movie.get()));
    runtime.advance(5000);
    EXPECT_TRUE(movie->isPlaying()) << "it loops";

    clip->destroy();
    EXPECT_EQ(movie->parent(), nullptr);
    EXPECT_FALSE(runtime.juggler().contains(movie.get()));
    EXPECT_TRUE(movie->isDisposed());
}

TEST_F(FingerClipTest, DestroyedBeforeTheMovieArrivesItWithdrawsAndALateAnswerIsNeverAdded) {
    auto clip = finger();
    clip->destroy();
    EXPECT_EQ(flump.waiting(), 0u);
    EXPECT_EQ(flump.withdrawals, 1);
    // The withdrawn request is no longer waiting, so the test calls the recorded callback itself.
    // The clip does not show the late movie but disposes it, rather than leaving it alive.
    auto late = flump.make("FUE_tap");
    flump.requests[0].callBack(late);
    EXPECT_EQ(clip->numChildren(), 0);
    EXPECT_FALSE(runtime.juggler().contains(late.get()));
    EXPECT_TRUE(late->isDisposed());
}

TEST_F(FingerClipTest, WithoutAMovieItShowsNothing) {
    flump.mode = hud_test::FakeFlump::Mode::Missing;
    auto clip = finger();
    EXPECT_EQ(clip->movie(), nullptr);
    EXPECT_EQ(clip->numChildren(), 0);
    // destroy() must also cope with a clip that never got a movie.
    clip->destroy();
}

}  // namespace
}  // namespace quorvale

/*
 * Runs the coin store against fake billing, telemetry and assets, from a press on a pack to the
 * coins, the events and the pop-up that follow. A test queues billing's answer first, then taps a
 * tile, then reads the recorders; time-dependent steps such as the closing transition or the
 * billing timeout happen only when the test advances the clock. The second fixture goes one step
 * back and checks how a purchase that fails for lack of coins opens this store, with or without an
 * in-level store beneath it.
 */
#include <gtest/gtest.h>

#include "StoreTestSupport.hpp"
#include "app/api/IStore.hpp"
#include "app/net/KivNetConnection.hpp"
#include "app/utils/LocalizationManager.hpp"
#include "platform/display/TextField.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/store/DiscrountVidget.hpp"
#include "screens/store/InAppStoreItemRenderer.hpp"
#include "screens/store/InAppStorePanel.hpp"
#include "screens/store/PurchaseCompletePanel.hpp"
#include "screens/store/StoreLabel.hpp"
#include "screens/store/StoreMessagePanel.hpp"
#include "screens/store/StorePanelsController.hpp"
#include "screens/store/StoreScreensSetup.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/text/KivTextureTextField.hpp"
#include "toolkit/transitions/StorePanelTransitionOut.hpp"

namespace quorvale {
namespace {

using testing::StoreFixture;
using Outcome = testing::FakeBillingService::Outcome;

struct CoinStore : StoreFixture, ::testing::Test {
    // fromInGameStore tells the store that an in-level store opened it, which decides whether its
    // assets are freed on close. withGamePlay decides whether the visit's events carry the
    // game-play id.
    std::shared_ptr<InAppStorePanel> open(bool fromInGameStore = false, bool withGamePlay = true) {
        InAppStorePanelData data;
        data.enterStoreReason = InAppStorePanelData::REASON_ADD_COINS;
        data.isCalledFromInGameStore = fromInGameStore;
        IAnalyticsObject obj;
        obj.location = "LevelSelect";
        obj.addGamePlayId = withGamePlay;
        return openStore(std::make_shared<InAppStorePanel>(data, true, obj));
    }
    static InAppStoreItemRenderer& tile(const InAppStorePanel& store, std::size_t i) {
        // Fails loudly instead of returning a wrong tile: at() throws for an index past the end,
        // and the reference cast throws for a tile of another type.
        return dynamic_cast<InAppStoreItemRenderer&>(*store.grid()->tiles().at(i));
    }
    // Queues one answer for the next purchase, so it has to be called before the tap. The code and
    // the purchase are filled in for every outcome, and the purchase is always for pack.10,
    // whichever tile is tapped. The counter gives each answer its own order id: order-1, order-2
    // and so on.
    void answerWith(Outcome outcome) {
        testing::FakeBillingService::Answer answer;
        answer.outcome = outcome;
        answer.code = 6;
        answer.purchase = testing::BillingKeys::store().purchase("pack.10", "order-" + std::to_string(++orders));
        billing.answers.push_back(answer);
    }
    int orders = 0;
};

TEST_F(CoinStore, PackTilesShowCoinsAndPriceAndOnlyTheFourthItsBonus) {
    // Fractions such as 2.3 have no exact binary form: 2.3 * 100 comes out just below 230, so
    // plain truncation would show 229. percentOf() has to give the whole number the player
    // expects.
    for (const auto& [fraction, percent] :
         std::vector<std::pair<double, int>>{{0.3, 30}, {2.3, 230}, {0.0, 0}, {0.1, 10}}) {
        EXPECT_EQ(DiscrountVidget::percentOf(fraction), percent) << fraction;
    }
    auto store = open();
    ASSERT_EQ(store->grid()->tiles().size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(tile(*store, i).discount(), nullptr) << i;
    auto& fourth = tile(*store, 3);
    ASSERT_NE(fourth.discount(), nullptr);
    const double bonus = client->getPurchasableItem("pack.250")->discountBonus;
    EXPECT_GT(bonus, 0);
    EXPECT_EQ(fourth.discount()->text(), DiscrountVidget::textOf(DiscrountVidget::percentOf(bonus)));
    // One drawn character for each character of the text, so no glyph was dropped.
    EXPECT_EQ(fourth.discount()->field()->chars().size(), fourth.discount()->text().size());
    EXPECT_EQ(fourth.title()->caption()->text(), "1,500");
    EXPECT_EQ(fourth.cost()->text(), "$19.99");
    EXPECT_TRUE(store->balance()->addButton() == nullptr) << "the coin store's balance has no add button";
}

// After a purchase the pop-up says, in the player's words, how many coins the pack brought; without a
// known amount it only thanks.
TEST_F(CoinStore, ThePurchasePopUpSaysWhatWasBought) {
    // A one-language dictionary holding just the three texts the pop-up uses; {0} is where the
    // number of coins goes.
    LocalizationManager words([] { return std::string("en"); });
    words.parse(nlohmann::json::parse(R"([{"language": "en", "list": [
        {"key": "purchaseCompleteTitle", "value": "Purchase complete!"},
        {"key": "purchaseCompleteCoins", "value": "{0} coins are yours!"},
        {"key": "purchaseCompleteThanks", "value": "Thank you!"}]}])"));
    CommonManager::instance().setLocalizationManager(&words);
    auto store = open();
    answerWith(Outcome::Success);
    tapOn(*tile(*store, 0).back());
    auto done = std::dynamic_pointer_cast<PurchaseCompletePanel>(panels.getTopPanel());
    ASSERT_NE(done, nullptr);
    // The pop-up's texts are read only after it has had time to open.
    runtime.advance(1000);
    ASSERT_NE(done->title(), nullptr);
    EXPECT_EQ(done->title()->text(), "Purchase complete!");
    EXPECT_EQ(done->line()->text(), "10 coins are yours!");
    // Built without any purchase data, so there is no amount to put into the coins text and the
    // thanks are shown instead.
    auto unknown = std::make_shared<PurchaseCompletePanel>();
    panels.addPopUp(unknown, true, false);
    runtime.advance(1000);
    ASSERT_NE(unknown->line(), nullptr);
    EXPECT_EQ(unknown->line()->text(), "Thank you!");
    // `words` is local to this test, so the registry has to let go of it before the end.
    CommonManager::instance().setLocalizationManager(nullptr);
}

TEST_F(CoinStore, BillingAnswersAreReportedOnceAndTheCoinsAreTheClientsAlone) {
    // The first three outcomes are answers, and each ends the wait at once. Silence is billing
    // never replying, which leaves the store waiting until its own timeout.
    const struct {
        Outcome outcome;
        int coinsAdded;
        bool success;
        bool answered;
        const char* action;
    } cases[] = {{Outcome::Success, 10, true, true, "Success"},
                 {Outcome::Cancel, 0, false, true, "Cancel"},
                 {Outcome::Failure, 0, false, true, "FailTechnical"},
                 {Outcome::Silence, 0, false, false, ""}};
    for (const auto& c : cases) {
        telemetry.log.clear();
        hookScreens.clear();
        // Wipes the time left by an earlier pass; otherwise a failed purchase could seem to have
        // stamped it.
        storage.saveValue(LocalStorageKey::LAST_PURCHASED_TIME, LocalValue(), true);
        auto store = open();
        const int before = coins();
        answerWith(c.outcome);
        tapOn(*tile(*store, 0).back());
        // The exact difference matters: if the store credited the coins as well as the client, a
        // sale would add 20 instead of 10.
        EXPECT_EQ(coins() - before, c.coinsAdded) << c.action;
        EXPECT_EQ(telemetry.count("Purchase"), c.answered ? 1u : 0u) << c.action;
        if (c.answered) {
            EXPECT_EQ((*telemetry.last("Purchase"))["TransactionResult"], c.action);
        }
        EXPECT_EQ(telemetry.count("SaleRTB"), c.success ? 1u : 0u) << c.action;
        EXPECT_EQ(storage.getValue(LocalStorageKey::LAST_PURCHASED_TIME).number() == wallClock, c.success) << c.action;
        EXPECT_EQ(std::dynamic_pointer_cast<PurchaseCompletePanel>(panels.getTopPanel()) != nullptr, c.success);
        EXPECT_EQ(store->purchasing(), !c.answered) << c.action;
        EXPECT_EQ(store->preloader() != nullptr, !c.answered) << c.action << ": the full-stage wait";
        if (!c.answered) {
            // A press on another pack during the wait. The last journal entry is still the first
            // purchase, so this one never reached billing.
            tapOn(*tile(*store, 1).back());
            EXPECT_EQ(billing.journal.back(), "purchase:pack.10") << "one purchase at a time";
            // The clock passes the store's own limit, which releases it without any answer from
            // billing.
            runtime.advance(InAppStorePanel::BILLING_TIMEOUT_MS);
            EXPECT_FALSE(store->purchasing()) << "the store stops waiting";
            EXPECT_EQ(hookScreens, std::vector<std::string>{StoreMessagePanel::NO_ANSWER}) << "and says so";
        }
        if (c.success) {
            backKey();  // the pop-up leaves the key to the store: the store closes
            runtime.advance(2000);
            EXPECT_EQ(telemetry.count("PageView:PurchaseCancel"), 0u);
            // Clears what is left on the stack, so the next pass starts without this one's
            // pop-ups. The steps after the `continue` are for passes without a sale, where the
            // store is still open.
            panels.removePopUpWhere([](const platform::DisplayObject&) { return true; });
            continue;
        }
        // Ready for the next press, with a context of its own.
        const std::string firstId = c.answered ? (*telemetry.last("Purchase"))["TransactionId"].get<std::string>() : "";
        // The second try gets a Cancel, which is one more Purchase record: two in all after an
        // answered first try, one after silence. Its transaction id must differ from the first, so
        // the store may not reuse the old context.
        answerWith(Outcome::Cancel);
        tapOn(*tile(*store, 1).back());
        ASSERT_EQ(telemetry.count("Purchase"), c.answered ? 2u : 1u) << c.action;
        EXPECT_NE((*telemetry.last("Purchase"))["TransactionId"].get<std::string>(), firstId) << c.action;
        // Leaving without a sale is reported once per visit, even after two failed tries.
        store->simulatePressClose();
        runtime.advance(2000);
        EXPECT_EQ(telemetry.count("PageView:PurchaseCancel"), 1u) << c.action;
    }
}

// One "Purchase" per billing answer, built from the context the client filled and the opener's place;
// the game-play id goes with every event of the visit exactly when the opener's context asks for it.
TEST_F(CoinStore, ABillingAnswerIsOnePurchaseRecordAndOnlyASaleAddsSaleRTBAndCountsInTheSummary) {
    // The two columns vary together: the sale runs with the game-play id and the cancelled
    // purchase without it.
    const struct {
        Outcome outcome;
        bool withGamePlay;
        const char* result;
        const char* coinsBought;
    } cases[] = {{Outcome::Success, true, "Success", "Yes"}, {Outcome::Cancel, false, "Cancel", "No"}};
    for (const auto& c : cases) {
        telemetry.clear();
        auto store = open(false, c.withGamePlay);
        answerWith(c.outcome);
        tapOn(*tile(*store, 0).back());
        const nlohmann::json* purchase = telemetry.last("Purchase");
        ASSERT_NE(purchase, nullptr) << c.result;
        const nlohmann::json expected = {{"Location", "LevelSelect"},
                                         {"ItemType", "SoftCurrency"},
                                         {"TransactionResult", c.result},
                                         {"TransactionProvider", "Android"},
                                         {"ItemKey", "pack.10"},
                                         {"ItemName", "pack.10"},
                                         {"ItemQuantity", "1"},
                                         {"Amount", 0.99},
                                         {"Price", 0.99},
                                         {"CurrencyCode", "$"}};
        // Compared key by key, so the record may hold more than this list; the transaction id is
        // checked separately because it differs from purchase to purchase.
        for (const auto& [key, value] : expected.items()) EXPECT_EQ((*purchase)[key], value) << c.result << " " << key;
        const std::string id = (*purchase)["TransactionId"].get<std::string>();
        // rfind with position 0 is a test for the prefix. A sale carries billing's order id, while
        // a cancelled purchase has some other id that still must not be empty.
        EXPECT_EQ(id.rfind("order-", 0) == 0, c.outcome == Outcome::Success) << id << ": the order id only for a sale";
        EXPECT_FALSE(id.empty());
        store->simulatePressClose();
        runtime.advance(2000);
        // The order is part of the check: the page view on opening, the purchase, then either the
        // sale or the cancelled visit, and the summary last. only() leaves the other events out of
        // the comparison.
        std::vector<std::string> order = {"PageView:CoinsStore", "Purchase"};
        order.push_back(c.outcome == Outcome::Success ? "SaleRTB" : "PageView:PurchaseCancel");
        order.push_back("tag:Coins Store - Summary");
        EXPECT_EQ(telemetry.only({"PageView:CoinsStore", "Purchase", "SaleRTB", "PageView:PurchaseCancel",
                                  "tag:Coins Store - Summary"}),
                  order)
            << c.result;
        for (const char* event : {"PageView:CoinsStore", "Purchase"}) {
            EXPECT_EQ(telemetry.last(event)->contains("GamePlayId"), c.withGamePlay) << c.result << " " << event;
        }
        const auto* summary = telemetry.last("tag:Coins Store - Summary");
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ((*summary)["Coins Purchased"], c.coinsBought) << c.result;
        // The summary counts coins, not packs: one sale of pack.10 gives 10.
        EXPECT_EQ((*summary)["Number of Coins Purchased"], c.outcome == Outcome::Success ? 10 : 0) << c.result;
        panels.removePopUpWhere([](const platform::DisplayObject&) { return true; });
    }
}

TEST_F(CoinStore, ClosingTagsTheSummaryBeforeTheCloseAndFreesTheAssetsUnlessTheInLevelStoreKeepsThem) {
    for (bool fromInGameStore : {false, true}) {
        telemetry.log.clear();
        storeAssets.removedAtlases.clear();
        monkLibrary.disposed.clear();
        closes.clear();
        auto store = open(fromInGameStore);
        // The listener writes a marker into the telemetry log itself, so the close and the summary
        // can be compared by their positions in one list.
        store->addEventListener(KivPanelEvent::CLOSED, this,
                                [&](platform::Event&) { telemetry.log.push_back("closed"); });
        EXPECT_TRUE(backKey());
        EXPECT_EQ(telemetry.indexOf("closed"), -1) << "the closing transition runs first";
        // TIME is in seconds and the clock in milliseconds; the extra 20 ms carry it past the end
        // of the transition.
        runtime.advance(StorePanelTransitionOut::TIME * 1000 + 20);
        ASSERT_NE(telemetry.indexOf("closed"), -1);
        EXPECT_LT(telemetry.indexOf("tag:Coins Store - Summary"), telemetry.indexOf("closed"));
        turn();
        EXPECT_TRUE(store->isDisposed());
        // Opened on its own, the store removes its atlases and disposes of the library, so both
        // lists have entries. Opened from an in-level store it must leave them alone, since that
        // store still draws with them.
        EXPECT_EQ(storeAssets.removedAtlases.empty(), fromInGameStore);
        EXPECT_EQ(monkLibrary.disposed.empty(), fromInGameStore);
    }
}

TEST_F(CoinStore, OfflineItClosesOnceBuiltAndOpensTheNoConnectionScreenWithoutRaisingAnyEvent) {
    // Counts the disconnected event on the shared connection; the store has to react to being
    // offline without raising it.
    int disconnections = 0;
    KivNetConnection::instance().addEventListener("kivnetconnectionevent.disconnected", this,
                                                  [&](platform::Event&) { ++disconnections; });
    for (bool connected : {true, false}) {
        // Set before open(), so the store is offline from the start and not cut off later.
        online = connected;
        hookScreens.clear();
        auto store = open();
        runtime.advance(1000);
        // Offline, the store has closed itself within this second; online, it is still there and
        // is closed by the press below.
        EXPECT_EQ(store->isDisposed(), !connected) << connected;
        EXPECT_EQ(hookScreens, connected ? std::vector<std::string>{} : std::vector<std::string>{"no connection"});
        store->simulatePressClose();
        runtime.advance(1000);
    }
    EXPECT_EQ(disconnections, 0);
    // The connection is a singleton that outlives the test, and the listener refers to a local
    // counter, so it must not stay registered.
    KivNetConnection::instance().removeAllListeners(this);
}

struct Controller : StoreFixture, ::testing::Test {
    std::vector<InAppStorePanelData> opened;
    bool gateOpens = true;
    std::shared_ptr<InAppStorePanel> lastStore;
    StorePanelsController controller{&shop, [this](const InAppStorePanelData& data, const IAnalyticsObject& obj) {
                                         opened.push_back(data);
                                         if (!gateOpens) return std::shared_ptr<platform::DisplayObject>();
                                         lastStore = std::make_shared<InAppStorePanel>(data, true, obj, true);
                                         panels.addPopUp(lastStore, true, false);
                                         return std::static_pointer_cast<platform::DisplayObject>(lastStore);
                                     }};

    // Buys one unit for soft currency, with a context of its own, just as a panel would.
    PurchaseResult buy(const std::string& key) {
        IAnalyticsObject obj;
        obj.location = "RagePanel";
        return shop.purchase(key, 1, CatalogItemKey::CURRENCY_SOFT, 0, &obj);
    }
};

TEST_F(Controller, AShortageOpensTheCoinStoreOverAHiddenInLevelStoreAndShowsItAgainAfter) {
    // The three cases are a shortage over an in-level store, one without such a store, and one
    // where the coin store is refused. In the last the in-level store must stay visible, since no
    // coin store will ever close and bring it back.
    const struct {
        bool inLevelStore;
        bool gateOpens;
    } cases[] = {{true, true}, {false, true}, {true, false}};
    for (const auto& c : cases) {
        opened.clear();
        gateOpens = c.gateOpens;
        std::shared_ptr<InGameStorePanel> inLevel = c.inLevelStore ? openInGameStore({"sword_hit_club"}) : nullptr;
        // The shop itself reports the shortage to the buyer; the controller reacts to it on the
        // side, and exactly one request to open follows.
        EXPECT_EQ(buy("sword_hit_club"), PurchaseResult::OutOfCoins);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].enterStoreReason, InAppStorePanelData::REASON_NOT_ENOUGH_COINS);
        EXPECT_EQ(opened[0].isCalledFromInGameStore, c.inLevelStore) << "only an in-level store keeps the assets";
        if (inLevel) {
            EXPECT_EQ(inLevel->visible(), !c.gateOpens) << "hidden under an open coin store";
        }
        if (c.gateOpens) {
            // Checks the hooks too: they must recognise the coin store but not the in-level store,
            // or the screen stack would mistake one for the other.
            const auto hooks = storePanelHooks();  // what the application gives the screen stack
            EXPECT_TRUE(hooks.isInAppStorePanel(*lastStore));
            if (inLevel) {
                EXPECT_FALSE(hooks.isInAppStorePanel(*inLevel));
            }
            EXPECT_NE(dynamic_cast<StorePanelsController*>(hooks.makeStorePanelsController().get()), nullptr);
            runtime.advance(50);
            // The loading is finished by hand, between the store's first steps and its close, so
            // the press meets a store that has been built.
            storeAssets.finishLoading();
            runtime.advance(1000);
            lastStore->simulatePressClose();
            runtime.advance(1000);
            EXPECT_TRUE(lastStore->isDisposed());
        }
        if (inLevel) {
            // Holds for both gates: after an open coin store has closed the panel is shown again,
            // and after a refused one it was never hidden.
            EXPECT_TRUE(inLevel->visible());
            inLevel->simulatePressClose();
            turn();
        }
    }
    opened.clear();
    EXPECT_EQ(buy("sword_nobody_sells"), PurchaseResult::UnknownUnit);
    EXPECT_TRUE(opened.empty()) << "only a shortage of coins opens the coin store";
    // Once destroyed, the controller no longer listens: the purchase that opened the store in each
    // pass above now opens nothing.
    controller.destroy();
    buy("sword_hit_club");
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace quorvale

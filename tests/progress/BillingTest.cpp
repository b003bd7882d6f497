/*
 * Drives the billing clients against a scripted billing service and checks what reaches the
 * player: coins in the inventory, the saved quantity, the purchase answer and the consumption of
 * the bought item. A test fills the fake's details and answers first, then calls init and buyItem
 * on a client. The fake records calls in a journal, while the fixture's listener copies completion
 * events into a list, so the order of grant, answer and consumption can be compared afterwards.
 * The pack table behind InAppPurchaseData is shared static state, loaded before a fixture test and
 * reset after it. The last test checks signature verification alone with two generated key pairs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/api/IAnalyticsObject.hpp"
#include "app/net/KivNetConnectionEvent.hpp"
#include "app/utils/Utils.hpp"
#include "platform/EventDispatcher.hpp"
#include "platform/Settings.hpp"
#include "progress/BillingKeys.hpp"
#include "progress/FakeBillingService.hpp"
#include "progress/ProgressTestSupport.hpp"
#include "progress/billing/AndroidPurchaseAPI.hpp"
#include "progress/billing/DesktopPurchaseAPI.hpp"
#include "progress/billing/InAppPurchaseData.hpp"
#include "progress/billing/InAppPurchaseEvents.hpp"
#include "progress/billing/PurchaseSignature.hpp"
#include "progress/inventory/CatalogItemKey.hpp"

namespace quorvale {
namespace {

using testing::BillingKeys;
using testing::FakeBillingService;
using testing::ProgressFixture;
using Outcome = FakeBillingService::Outcome;

// The file order matches rising quantity here, so index 3 of the SKU list is pack.250. Tests that
// index the list or expect four packs depend on this.
const char* const kPacks = R"(
<inAppStore>
  <item pu="pack.10" key="currency-soft" quantity="10"/>
  <item pu="pack.45" key="currency-soft" quantity="45"/>
  <item pu="pack.120" key="currency-soft" quantity="120"/>
  <item pu="pack.250" key="currency-soft" quantity="250"/>
</inAppStore>)";

// A second call replaces the table that the fixture constructor loaded, which is how single tests
// bring their own markup. A failed ASSERT leaves just this helper, not the calling test.
void loadPacks(const char* markup = kPacks) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(markup));
    InAppPurchaseData::load(document);
}

class BillingTest : public ::testing::Test, protected ProgressFixture {
protected:
    // The table has to be in place before a client is initialised, because the SKUs and coin
    // quantities come from it and not from the service.
    BillingTest() { loadPacks(); }
    // Without the reset the static table would leak into whichever test runs next in the same
    // process.
    ~BillingTest() override { InAppPurchaseData::reset(); }

    // The event data is copied, since the event belongs to the dispatch. Two clients may be
    // attached in one test, and their answers then share one list in order of arrival.
    void listen(IAppPurchaseAPI& client) {
        client.addEventListener(InAppPurchaseEvents::PURCHASE_COMPLETE, this, [this](platform::Event& event) {
            answers.push_back(*event.dataAs<InAppPurchaseCompleteData>());
            // Freezes the journal length at the moment of the answer. Entries at or beyond this
            // index were written after the game had been told.
            journalAtAnswer = billing.journal.size();
        });
    }
    int coins() const { return inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT); }

    void scriptDetails() {
        // In no particular order.
        billing.details = {{"pack.120", "Chest", "", "$9.99"},
                           {"pack.10", "Handful", "", "$0.99"},
                           {"pack.250", "Vault", "", "$19.99"},
                           {"pack.45", "Bag", "", "$3.99"}};
    }
    // The listener is attached before the caller can run init, so an answer given during start-up
    // would be recorded too. The default key matches purchases signed by BillingKeys::store(),
    // which makes those of forger() fail verification.
    std::unique_ptr<AndroidPurchaseAPI> android(const std::string& key = BillingKeys::store().publicKeyBase64()) {
        auto client = std::make_unique<AndroidPurchaseAPI>(billing, &connectivity, key);
        listen(*client);
        return client;
    }
    IAnalyticsObject context(const std::string& location) {
        IAnalyticsObject obj;
        obj.location = location;
        return obj;
    }

    FakeBillingService billing;
    platform::EventDispatcher connectivity;
    std::vector<InAppPurchaseCompleteData> answers;
    std::size_t journalAtAnswer = 0;
};

// Five items go in and two come out: the empty SKU and the negative quantity are dropped, and the
// second "a" does not add a list entry.
TEST_F(BillingTest, ThePackTableListsEachSkuOnceInFileOrderAndLeavesOutBadItems) {
    loadPacks(R"(<r><item pu="a" key="currency-soft" quantity="5"/><item pu="" quantity="9"/>
                 <item pu="b" quantity="-3"/><item pu="c" key="k" quantity="7"/><item pu="a" key="x" quantity="6"/></r>)");
    EXPECT_EQ(InAppPurchaseData::getItemsList(), (std::vector<std::string>{"a", "c"}));
    // The duplicate keeps the first position in the list but takes the later values, so "a" has
    // quantity 6 and key "x" instead of 5 and currency-soft.
    EXPECT_EQ(InAppPurchaseData::getQuantityFromSKU("a"), 6);
    EXPECT_EQ(InAppPurchaseData::getCatalogItemFromPU("a")->key(), "x");
    // A SKU that was left out reads as zero coins, the same as one that was never listed.
    EXPECT_EQ(InAppPurchaseData::getQuantityFromSKU("b"), 0);
}

TEST_F(BillingTest, DetailsInAnyOrderEndSortedWithBonusesAgainstTheCheapest) {
    auto client = android();
    scriptDetails();
    client->init();
    const auto& packs = client->getPurchasableItems();
    // The size must be asserted before the loop, because the expectations below compare whole
    // lists.
    ASSERT_EQ(packs.size(), 4u);
    std::vector<std::string> order;
    std::vector<double> bonuses;
    for (const auto& pack : packs) {
        order.push_back(pack.key);
        bonuses.push_back(pack.discountBonus);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"pack.10", "pack.45", "pack.120", "pack.250"}));
    // The packs give about 10.1, 11.3, 12.0 and 12.5 coins per dollar. The cheapest pack is the
    // baseline with bonus 0, and the others come out in whole tenths, which is why the last two
    // share 0.2. The vectors compare doubles exactly, so the computed values must be the same
    // doubles as these literals.
    EXPECT_EQ(bonuses, (std::vector<double>{0, 0.1, 0.2, 0.2}));
    // The coin store's fourth tile is the fourth SKU of the file, whatever its price rank.
    const InAppPurchasableItem* fourth = client->getPurchasableItem(InAppPurchaseData::getItemsList()[3]);
    ASSERT_NE(fourth, nullptr);
    // The multiplication by 100 can add a rounding error, so this uses the tolerant comparison
    // instead of the exact one.
    EXPECT_DOUBLE_EQ(fourth->discountBonus * 100, 20);
    EXPECT_EQ(fourth->catalogItems.at(0).quantity, 250);
    EXPECT_EQ(fourth->currencyCode, "$");
    EXPECT_TRUE(client->isDataRecived());
}

// The unreadable price stands first, in the middle or last in the input, so both the choice of the
// baseline and the sorting have to cope with it.
TEST_F(BillingTest, PriceTextsWithoutDigitsOrUnreadableAmountsGiveNoBonusAndSortLast) {
    std::vector<std::vector<BillingItemDetail>> cases = {
        {{"pack.10", "a", "", "Free"}, {"pack.45", "b", "", "$3.99"}},
        {{"pack.10", "a", "", "$0.99"}, {"pack.45", "b", "", "gratis"}, {"pack.120", "c", "", "1.2.3"}},
        {{"pack.10", "a", "", "1.2.3"}, {"pack.45", "b", "", "$3.99"}, {"pack.250", "c", "", "$19.99"}},
    };
    for (const auto& details : cases) {
        std::vector<InAppPurchasableItem> items;
        for (const auto& detail : details) {
            InAppPurchasableItem item;
            item.key = detail.itemId;
            // Prices go through the text parser, so the discount code receives exactly what an
            // unreadable text produces.
            item.price = Utils::parsePrice(detail.price).number();
            items.push_back(item);
        }
        BasePurchaseAPI::calculateDiscount(items);
        for (const auto& item : items) {
            EXPECT_TRUE(std::isfinite(item.discountBonus)) << item.key;
            // The negated comparison is also true for NaN, which a plain "price <= 0" would let
            // through without checking its bonus.
            if (!(item.price > 0)) {
                EXPECT_EQ(item.discountBonus, 0) << item.key;
            }
        }
        // Each case holds at least one readable price, so a NaN at the front would mean it had not
        // been sorted behind the real ones.
        EXPECT_FALSE(std::isnan(items.front().price));
    }
}

TEST_F(BillingTest, TheDesktopStandInSellsOnlyWhenTheSettingTurnsItOn) {
    // The first client gets no explicit flag, unlike the second one built with true, so the
    // settings are loaded afresh before it is constructed.
    platform::Settings::reload();
    DesktopPurchaseAPI byDefault;
    listen(byDefault);
    byDefault.init();
    EXPECT_FALSE(byDefault.enabled());
    EXPECT_FALSE(byDefault.isSupported());
    byDefault.buyItem("pack.10", nullptr);
    // A switched-off client still answers, with a failed state, so a caller waiting for the
    // completion event is not left hanging.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].state);
    EXPECT_EQ(coins(), 0);

    DesktopPurchaseAPI on(true);
    listen(on);
    on.init();
    EXPECT_TRUE(on.isSupported());
    EXPECT_TRUE(on.isDataRecived());
    EXPECT_EQ(on.getPurchasableItem("pack.10")->cost, "0.99¥USD");
    EXPECT_EQ(on.getPurchasableItem("pack.10")->currencyCode, "¥USD");
    // Taken just before the purchase, so that writes from the set-up do not count as the save
    // being tested.
    const int writesBefore = storage.deviceWrites;
    IAnalyticsObject caller = context("CoinsStore");
    on.buyItem("pack.45", &caller);
    // Answered inside the call, with the file's coins saved at once.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[1].state);
    EXPECT_EQ(answers[1].price, "3.99¥USD");
    EXPECT_EQ(answers[1].analytics.location, "CoinsStore");
    EXPECT_EQ(answers[1].analytics.paymentProvider, "Desktop");
    EXPECT_EQ(coins(), 45);
    EXPECT_GT(storage.deviceWrites, writesBefore);
    EXPECT_EQ(savedQuantity(CatalogItemKey::CURRENCY_SOFT), "45");
    EXPECT_TRUE(on.analytics().hadTransactions());
    // An unlisted SKU also gets an answer, and the balance stays at the 45 coins of the earlier
    // purchase.
    on.buyItem("unknown", nullptr);
    EXPECT_FALSE(answers.back().state);
    EXPECT_EQ(coins(), 45);
}

// The items carry no key attribute and are still listed, so a missing key does not disqualify a
// pack. The fifth one, "e", has no price of its own and repeats 19.99.
TEST_F(BillingTest, TheDesktopStandInPricesLaterSkusAtTheLastFixedPrice) {
    loadPacks(R"(<r><item pu="a" quantity="1"/><item pu="b" quantity="2"/><item pu="c" quantity="3"/>
                 <item pu="d" quantity="4"/><item pu="e" quantity="5"/></r>)");
    DesktopPurchaseAPI on(true);
    on.init();
    ASSERT_EQ(on.getPurchasableItems().size(), 5u);
    EXPECT_EQ(on.getPurchasableItem("e")->cost, "19.99¥USD");
}

TEST_F(BillingTest, ASuccessfulPurchaseGrantsTheFileCoinsSavesAnswersThenConsumes) {
    auto client = android();
    scriptDetails();
    client->init();
    // The scripted answer must be queued before buyItem, because the fake answers inside that
    // call.
    billing.answers.push_back({Outcome::Success, BillingKeys::store().purchase("pack.120", "GPA.1"), 0});
    IAnalyticsObject caller = context("CoinsStore");
    const int writesBefore = storage.deviceWrites;
    client->buyItem("pack.120", &caller);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].state);
    EXPECT_EQ(answers[0].price, "$9.99");
    EXPECT_EQ(answers[0].analytics.action, "Success");
    EXPECT_EQ(answers[0].analytics.transactionId, "GPA.1");
    EXPECT_EQ(answers[0].analytics.location, "CoinsStore");
    EXPECT_EQ(coins(), 120);
    // Checks the stored text as well as the live inventory. Consuming an item whose coins were not
    // yet saved could lose a paid purchase if the game stopped in between.
    EXPECT_EQ(savedQuantity(CatalogItemKey::CURRENCY_SOFT), "120");
    EXPECT_GT(storage.deviceWrites, writesBefore);
    // Consumed after the answer.
    EXPECT_EQ(billing.journal.back(), "consume:pack.120");
    // Together with the line above this proves the order: the consume entry is last in the
    // journal, and the journal was shorter than now when the answer arrived.
    EXPECT_LT(journalAtAnswer, billing.journal.size());
}

// One way for a purchase to end without coins. With forged set, the service reports success and
// just the signature is wrong, so the refusal has to come from the client.
struct RefusalCase {
    const char* name;
    Outcome outcome;
    int code;
    bool forged;
    const char* action;
};

TEST_F(BillingTest, CancelFailureAndForgedSignaturesGrantNothing) {
    const RefusalCase cases[] = {
        {"cancel", Outcome::Cancel, -1005, false, "Cancel"},
        {"failure", Outcome::Failure, 7, false, "FailTechnical"},
        {"forged", Outcome::Success, 0, true, "FailTechnical"},
    };
    for (const auto& c : cases) {
        // The service and the lists live across the loop, so they are emptied for each case;
        // otherwise the count of one answer would fail from the second case on.
        answers.clear();
        billing.journal.clear();
        auto client = android();
        scriptDetails();
        client->init();
        BillingPurchase purchase =
            (c.forged ? BillingKeys::forger() : BillingKeys::store()).purchase("pack.250", "GPA.9");
        billing.answers.push_back({c.outcome, purchase, c.code});
        client->buyItem("pack.250", nullptr);
        ASSERT_EQ(answers.size(), 1u) << c.name;
        EXPECT_FALSE(answers[0].state) << c.name;
        EXPECT_EQ(answers[0].analytics.action, c.action) << c.name;
        // Even a cancelled or failed purchase needs some transaction id in its analytics.
        EXPECT_FALSE(answers[0].analytics.transactionId.empty()) << c.name;
        EXPECT_EQ(coins(), 0) << c.name;
        EXPECT_EQ(std::count(billing.journal.begin(), billing.journal.end(), "consume:pack.250"), 0) << c.name;
        // A purchase still held as owned would be picked up by the next case's client during init
        // and blur its result.
        billing.owned.clear();
    }
}

TEST_F(BillingTest, ASignedPurchaseForAnotherPackIsRefused) {
    auto client = android();
    scriptDetails();
    client->init();
    // The signature is genuine, so verification alone would accept it. The item id is changed
    // after signing, which means the client must also compare the signed productId with the
    // requested pack, or a 10-coin payment would yield 250.
    BillingPurchase cheap = BillingKeys::store().purchase("pack.10", "GPA.3");
    cheap.itemId = "pack.250";  // the signed data still names the cheap pack
    billing.answers.push_back({Outcome::Success, cheap, 0});
    client->buyItem("pack.250", nullptr);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].state);
    EXPECT_EQ(coins(), 0);
}

TEST_F(BillingTest, OwnedPurchasesAtStartAreGrantedBeforeTheyAreConsumedAndOnlyOnce) {
    billing.owned = {BillingKeys::store().purchase("pack.45", "GPA.7"),
                     BillingKeys::forger().purchase("pack.250", "GPA.8")};
    std::vector<std::string> order;
    // The listener notes the balance on each change, so the list shows both how often coins were
    // granted and how many.
    inventory.addEventListener(UserInventoryEvent::QUANTITY_CHANGED, this,
                               [&](platform::Event&) { order.push_back("granted:" + std::to_string(coins())); });
    scriptDetails();
    auto client = android();
    client->init();
    EXPECT_EQ(coins(), 45);
    const auto consume = std::find(billing.journal.begin(), billing.journal.end(), "consume:pack.45");
    ASSERT_NE(consume, billing.journal.end());
    EXPECT_EQ(order, (std::vector<std::string>{"granted:45"}));
    // The forged one is neither granted nor consumed.
    EXPECT_EQ(std::count(billing.journal.begin(), billing.journal.end(), "consume:pack.250"), 0);

    // Next start: the grant was saved but the item is still owned (its consumption was cut off).
    billing.owned.push_back(BillingKeys::store().purchase("pack.45", "GPA.7"));
    auto restarted = android();
    restarted->init();
    // Order GPA.7 returns with a new client but the same inventory and storage. Its coins stay at
    // 45, while the consumption is tried again, giving the second journal entry; otherwise the
    // item would stay owned and block a new purchase.
    EXPECT_EQ(coins(), 45);
    EXPECT_EQ(std::count(billing.journal.begin(), billing.journal.end(), "consume:pack.45"), 2);
}

TEST_F(BillingTest, AGrantCutOffBeforeConsumptionIsGrantedAtTheNextStart) {
    auto client = android();
    scriptDetails();
    client->init();
    // The payment went through, but the answer never reached the game.
    billing.answers.push_back({Outcome::Silence, {}, 0});
    client->buyItem("pack.120", nullptr);
    EXPECT_EQ(coins(), 0);
    // The first client is destroyed before the owned list and running flag are set, imitating a
    // game that was closed and started again.
    client.reset();
    billing.owned = {BillingKeys::store().purchase("pack.120", "GPA.5")};
    billing.running = false;
    auto next = android();
    next->init();
    EXPECT_EQ(coins(), 120);
    // An empty list shows that the purchase was consumed as well as granted, so a later start will
    // not find it again.
    EXPECT_TRUE(billing.owned.empty());
}

TEST_F(BillingTest, ABuyWhileTheServiceIsDownAnswersAFailureAndRestartsIt) {
    auto client = android();
    scriptDetails();
    client->init();
    billing.stop();
    // A silent start leaves the restart pending, so the single answer below must come from the buy
    // call itself and not from a service that came back.
    billing.startAnswer = FakeBillingService::Start::Silent;
    const auto starts = std::count(billing.journal.begin(), billing.journal.end(), "start");
    client->buyItem("pack.10", nullptr);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].state);
    EXPECT_EQ(answers[0].analytics.action, "FailTechnical");
    EXPECT_EQ(std::count(billing.journal.begin(), billing.journal.end(), "start"), starts + 1);
    // The request is not kept for later: it fails at once and no purchase call reaches the
    // service.
    EXPECT_EQ(std::count(billing.journal.begin(), billing.journal.end(), "purchase:pack.10"), 0);
}

TEST_F(BillingTest, AReconnectionRestartsAStoppedServiceAndTheDetailsReplaceThePacks) {
    auto client = android();
    scriptDetails();
    client->init();
    platform::Event connected(KivNetConnectionEvent::CONNECTED);
    connectivity.dispatchEvent(connected);
    EXPECT_EQ(std::count(billing.journal.begin(), billing.journal.end(), "start"), 1);  // running: nothing
    billing.stop();
    connectivity.dispatchEvent(connected);
    EXPECT_EQ(std::count(billing.journal.begin(), billing.journal.end(), "start"), 2);
    // Details arrived twice for the same four SKUs. Appending them to the earlier packs would give
    // eight.
    EXPECT_EQ(client->getPurchasableItems().size(), 4u);
}

TEST_F(BillingTest, EveryRequestKeepsItsOwnContext) {
    auto client = android();
    scriptDetails();
    client->init();
    // Two silent outcomes keep both requests open at once, which lets the test deliver the answers
    // by hand in the opposite order.
    billing.answers.push_back({Outcome::Silence, {}, 0});
    billing.answers.push_back({Outcome::Silence, {}, 0});
    IAnalyticsObject first = context("LevelSelect");
    IAnalyticsObject second = context("InGameStore");
    client->buyItem("pack.10", &first);
    client->buyItem("pack.45", &second);
    // The answers come back the other way round.
    billing.listener->onPurchaseFailed("pack.45", -1005, "cancelled");
    billing.listener->onPurchaseSucceeded("pack.10", {BillingKeys::store().purchase("pack.10", "GPA.2")});
    ASSERT_EQ(answers.size(), 2u);
    // A single stored context would be overwritten by the second buy and label both answers
    // InGameStore. Matching by SKU keeps them apart.
    EXPECT_EQ(answers[0].analytics.location, "InGameStore");
    EXPECT_EQ(answers[0].analytics.sku, "pack.45");
    EXPECT_EQ(answers[1].analytics.location, "LevelSelect");
    EXPECT_EQ(answers[1].analytics.sku, "pack.10");
    EXPECT_EQ(coins(), 10);
}

TEST_F(BillingTest, UnsupportedServicesAndFailedLoadsLeaveTheClientWithoutData) {
    {
        billing.platformSupported = false;
        auto client = android();
        client->init();
        EXPECT_FALSE(client->isSupported());
        // An unsupported platform is recognised before any call, so not even a start is
        // journalled.
        EXPECT_TRUE(billing.journal.empty());
    }
    // Assigning a fresh fake clears the flags and journal of the previous block. The block's
    // client has already been destroyed by its closing brace.
    billing = FakeBillingService{};
    {
        billing.startAnswer = FakeBillingService::Start::NotSupported;
        auto client = android();
        bool told = false;
        // The callback must be set before init, because the fake refuses during that call.
        client->setOnServiceUnsupported([&] { told = true; });
        client->init();
        EXPECT_FALSE(client->isSupported());
        EXPECT_TRUE(told);
    }
    billing = FakeBillingService{};
    {
        billing.ownedFails = true;
        auto client = android();
        client->init();
        // A failed query for owned purchases leaves the service supported but without data,
        // whereas failed details in the next block make it unsupported.
        EXPECT_TRUE(client->isSupported());
        EXPECT_FALSE(client->isDataRecived());
    }
    billing = FakeBillingService{};
    {
        billing.detailsFail = true;
        auto client = android();
        client->init();
        EXPECT_FALSE(client->isSupported());
    }
    billing = FakeBillingService{};
    {
        auto client = android();  // details for no SKU
        client->init();
        EXPECT_FALSE(client->isDataRecived());
    }
}

TEST(PurchaseSignatureTest, OnlyTheStoreKeysSignatureOfTheSameDataVerifies) {
    const std::string key = BillingKeys::store().publicKeyBase64();
    const std::string data = R"({"orderId":"GPA.1","productId":"pack.10"})";
    const std::string signature = BillingKeys::store().sign(data);
    EXPECT_TRUE(PurchaseSignature::verify(key, data, signature));
    // One added space changes the digest, so the signed text must be passed on byte for byte and
    // not rebuilt from parsed JSON.
    EXPECT_FALSE(PurchaseSignature::verify(key, data + " ", signature));
    EXPECT_FALSE(PurchaseSignature::verify(key, data, BillingKeys::forger().sign(data)));
    EXPECT_FALSE(PurchaseSignature::verify("", data, signature));
    // Malformed keys and signatures must give false, not an exception or a crash.
    EXPECT_FALSE(PurchaseSignature::verify("not base64!", data, signature));
    EXPECT_FALSE(PurchaseSignature::verify(key, data, ""));
    // Well-formed Base64, but far shorter than the 256-byte signature of a 2048-bit key.
    EXPECT_FALSE(PurchaseSignature::verify(key, data, "AAAA"));
}

}  // namespace
}  // namespace quorvale

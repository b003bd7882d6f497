#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IAnalyticsObject.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/Utils.hpp"
#include "platform/display/Sprite.hpp"
#include "progress/BillingKeys.hpp"
#include "progress/FakeBillingService.hpp"
#include "progress/billing/AndroidPurchaseAPI.hpp"
#include "progress/billing/BasePurchaseAPI.hpp"
#include "progress/billing/InAppPurchaseData.hpp"
#include "progress/gate/ICoinStoreScreens.hpp"
#include "progress/gate/InAppPurchaseManager.hpp"
#include "progress/gate/InAppStorePanelData.hpp"

namespace quorvale {
namespace {

// A client whose state the test sets, counting how often the gate asks it.
class ScriptedClient : public BasePurchaseAPI {
public:
    // With data set, one default item is added so the list agrees with the flag. The counter is a
    // pointer because the gate owns the client, while the test needs the count from outside.
    ScriptedClient(bool supported, bool data, bool disabled, int* asked) : disabled_(disabled), asked_(asked) {
        isSupported_ = supported;
        isDataRecived_ = data;
        if (data) items_.push_back(InAppPurchasableItem{});
    }
    void init() override {}
    void buyItem(const std::string&, const IAnalyticsObject*) override {}
    // The comma expression counts first and then returns the state. A const method may do this
    // because the counter lies outside the object.
    bool isSupported() const override { return ++*asked_, isSupported_; }
    bool isStoreDisabled() const override { return ++*asked_, disabled_; }

private:
    bool disabled_;
    int* asked_;
};

class RecordingScreens : public ICoinStoreScreens {
public:
    std::vector<std::string> shown;
    std::function<void()> question;
    void showNoConnection() override { shown.push_back("net"); }
    // The question handler is kept instead of called, so a test can first check whether one was
    // given and then press the button itself.
    void showStoreError(const std::string& type, std::function<void()> onQuestion) override {
        shown.push_back("message:" + type);
        question = std::move(onQuestion);
    }
    std::shared_ptr<platform::DisplayObject> openCoinStore(const InAppStorePanelData& data, const IAnalyticsObject& obj,
                                                           bool outOfCoins) override {
        // Reason, location and the out-of-coins flag are folded into one string, for example
        // "store:out_of_coins:InGameStore:out". An empty location leaves a trailing colon.
        shown.push_back("store:" + data.enterStoreReason + ":" + obj.location + (outOfCoins ? ":out" : ""));
        storeOpen = true;
        return std::make_shared<platform::Sprite>();
    }
    bool closeCoinStore() override {
        // Closing with no open store records nothing, so "closed store" in the list proves that
        // one was really open.
        if (!storeOpen) return false;
        storeOpen = false;
        shown.push_back("closed store");
        return true;
    }
    bool storeOpen = false;
};

// Plays both the general and the platform analytics manager, returning itself from platform().
// Just the named tags are kept; the custom event calls are accepted and dropped.
class TagRecorder : public IAnalyticsManager, public IPlatformAnalyticsManager {
public:
    std::vector<std::pair<std::string, nlohmann::json>> tags;
    void initialize() override {}
    using IAnalyticsManager::onTagEvent;
    void onTagEvent(const std::string& name, nlohmann::json data) override { tags.emplace_back(name, data); }
    void onActivate() override {}
    void onDeactivate() override {}
    void onExiting() override {}
    IPlatformAnalyticsManager& platform() override { return *this; }
    using IPlatformAnalyticsManager::trackCustomEvent;
    void trackCustomEvent(const std::string&, const nlohmann::json&, bool) override {}
    void trackFueEvent(const FUEAnalyticsData&, bool) override {}
    IAnalyticsCollector* collector() override { return &summaries; }
    AnalyticsCollector summaries;
};

// One device state and the expected result. In each refusal row a single condition is bad, so the
// tag's reason can be traced to that condition.
struct GateCase {
    const char* name;
    bool online;
    bool supported;
    bool data;
    bool disabled;
    const char* screen;  // "" when the store opens
    const char* reason;
    bool question;
};

TEST(CoinStoreGateTest, EachRefusalShowsOneScreenAndSendsOneTagAndOnlyAGoodStateOpensTheStore) {
    const GateCase cases[] = {
        {"offline", false, true, true, false, "net", "No internet connection", false},
        {"disabled", true, true, true, true, "message:MessageData.StoreDataNotLoaded", "Store disabled on device",
         true},
        {"unsupported", true, false, true, false, "message:MessageData.StoreDataNotLoaded", "Not supported", false},
        {"no data", true, true, false, false, "message:MessageData.StoreDataNotLoaded", "No purchase items data",
         false},
        {"open", true, true, true, false, "", "", false},
    };
    for (const auto& c : cases) {
        TagRecorder analytics;
        RecordingScreens screens;
        int asked = 0;
        // Installed before the gate is built and initialised, so that tags sent at any later point
        // reach this case's recorder.
        CommonManager::instance().setAnalyticsManager(&analytics);
        InAppPurchaseManager gate(
            [&] { return std::make_unique<ScriptedClient>(c.supported, c.data, c.disabled, &asked); }, &screens,
            [&] { return c.online; });
        CommonManager::instance().setInAppManager(&gate);
        gate.init();

        InAppStorePanelData data;
        data.enterStoreReason = InAppStorePanelData::REASON_NOT_ENOUGH_COINS;
        IAnalyticsObject obj;
        obj.location = "InGameStore";
        // The third argument is the out-of-coins flag, which shows up as ":out" in the recorded
        // screen.
        auto store = gate.showStore(data, obj, true);

        // Exactly one screen and one tag: a gate that kept checking after the first refusal would
        // show a second message.
        ASSERT_EQ(screens.shown.size(), 1u) << c.name;
        ASSERT_EQ(analytics.tags.size(), 1u) << c.name;
        if (std::string(c.screen).empty()) {
            EXPECT_NE(store, nullptr) << c.name;
            EXPECT_EQ(screens.shown[0], "store:out_of_coins:InGameStore:out") << c.name;
            EXPECT_EQ(analytics.tags[0].first, "purchase");
            // The values are the strings "1", not numbers, and JSON comparison tells the two
            // apart.
            EXPECT_EQ(analytics.tags[0].second, (nlohmann::json{{"purchase_start", "1"}, {"add_coins", "1"}}));
            EXPECT_EQ(gate.originatingLocation(), "out_of_coins");
            EXPECT_EQ(analytics.summaries.inAppStorePanelSummary().originatingLocation, "out_of_coins")
                << "the coin store's summary says where it was opened from";
        } else {
            EXPECT_EQ(store, nullptr) << c.name;
            EXPECT_EQ(screens.shown[0], c.screen) << c.name;
            EXPECT_EQ(analytics.tags[0].first, "Store Opening Error") << c.name;
            EXPECT_EQ(analytics.tags[0].second, (nlohmann::json{{"Error Reason", c.reason}})) << c.name;
            // An empty function converts to false. Only the disabled store offers a question
            // button, since that is the case with a help page to open.
            EXPECT_EQ(static_cast<bool>(screens.question), c.question) << c.name;
        }
        // The connection is checked first; with no network the client's answers would not matter.
        if (!c.online) {
            EXPECT_EQ(asked, 0) << "the billing client is not consulted offline";
        }

        if (c.question) {
            std::vector<std::string> opened;
            // The opener is global and captures a local vector, so it is put back before the
            // vector goes out of scope.
            Utils::setUrlOpener([&](const std::string& url) { opened.push_back(url); });
            screens.question();
            Utils::setUrlOpener({});
            EXPECT_EQ(opened, (std::vector<std::string>{InAppPurchaseManager::PURCHASE_RESTRICTIONS_HELP_URL}));
        }
        // Both pointers refer to objects of this loop pass and would dangle in the next one.
        CommonManager::instance().setInAppManager(nullptr);
        CommonManager::instance().setAnalyticsManager(nullptr);
    }
}

TEST(CoinStoreGateTest, TheGateRefusesUntilItHasAClient) {
    RecordingScreens screens;
    // The factory is empty and init is not called, so the client stays null. The gate must treat
    // that as a refusal although the device is online.
    InAppPurchaseManager gate({}, &screens, [] { return true; });
    EXPECT_EQ(gate.currentPurchaseClient(), nullptr);
    EXPECT_FALSE(gate.checkShowStore());
    EXPECT_EQ(screens.shown, (std::vector<std::string>{"message:MessageData.StoreDataNotLoaded"}));
    EXPECT_FALSE(gate.hadTransactions());
}

TEST(CoinStoreGateTest, ABillingServiceThatTurnsUnsupportedClosesTheOpenStoreWithTheErrorMessage) {
    pugi::xml_document packs;
    // The pack table must be loaded before the panel data is constructed below, because the panel
    // data takes its item keys from it.
    ASSERT_TRUE(packs.load_string(R"(<r><item pu="p1" quantity="10"/><item pu="p2" quantity="40"/></r>)"));
    InAppPurchaseData::load(packs);
    testing::FakeBillingService billing;
    billing.details = {{"p1", "One", "", "$1.00"}, {"p2", "Two", "", "$3.00"}};
    RecordingScreens screens;
    InAppPurchaseManager gate(
        [&] {
            // No connectivity dispatcher is passed, as this test involves no reconnection.
            return std::make_unique<AndroidPurchaseAPI>(billing, nullptr,
                                                        testing::BillingKeys::store().publicKeyBase64());
        },
        &screens, [] { return true; });
    CommonManager::instance().setInAppManager(&gate);
    gate.init();
    InAppStorePanelData data;
    EXPECT_EQ(data.storeItemsKeys, (std::vector<std::string>{"p1", "p2"}));
    data.enterStoreReason = InAppStorePanelData::REASON_ADD_COINS;
    ASSERT_NE(gate.showStore(data, IAnalyticsObject{}), nullptr);
    // Calls the service's listener directly, imitating a billing service that withdraws support
    // after a good start while the store is on screen.
    billing.listener->onServiceNotSupported();
    // The order matters: the store is closed before the message appears, so the message does not
    // end up over a store that can no longer sell.
    EXPECT_EQ(screens.shown,
              (std::vector<std::string>{"store:add_coins:", "closed store", "message:MessageData.StoreDataNotLoaded"}));
    // The refusal lasts beyond the event. It comes after the list comparison because this check
    // may show another message.
    EXPECT_FALSE(gate.checkShowStore());
    CommonManager::instance().setInAppManager(nullptr);
    InAppPurchaseData::reset();
}

}  // namespace
}  // namespace quorvale

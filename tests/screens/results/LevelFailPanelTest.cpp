#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ResultsTestSupport.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/LocalizationManager.hpp"
#include "platform/display/TextField.hpp"
#include "progress/store/StoreEvent.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/results/LevelFailPanel.hpp"
#include "screens/results/SaveVevadBuyButton.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {
namespace {

struct LevelFail : testing::ResultsFixture, ::testing::Test {
    std::vector<std::string> failures;

    LevelFail() {
        shop.addEventListener(StoreEvent::PURCHASE_FAILED, this, [this](platform::Event& e) {
            if (const auto* data = e.dataAs<PurchaseFailedData>()) failures.push_back(data->key + ":" + data->reason);
        });
    }
    ~LevelFail() override { shop.removeAllListeners(this); }

    std::shared_ptr<LevelFailPanel> openFail(const std::string& failType = "time_is_over",
                                             const std::string& monsterType = "-1") {
        LevelFailPanelData data;
        data.levelGlobalIndex = 2;
        data.failType = failType;
        data.monsterType = monsterType;
        return push(std::make_shared<LevelFailPanel>(data));
    }
    // Opens and waits until the revive can be tapped.
    std::shared_ptr<LevelFailPanel> openedFail() {
        auto panel = openFail();
        play(1300);
        return panel;
    }
    int revives() const {
        int n = 0;
        for (const auto& e : telemetry.sent) n += e.type == "PurchaseVirtual" ? 1 : 0;
        return n;
    }
    void sellReviveFor(int price) {
        pugi::xml_document store;
        const std::string markup = testing::storeFile({{"save_vevad_pu", price}});
        ASSERT_TRUE(store.load_string(markup.c_str()));
        shop.destroy();
        shop.initialize(store);
    }
};

TEST_F(LevelFail, ThePictureAndAWordTellHowTheLevelWasLost) {
    LocalizationManager words([] { return std::string("en"); });
    words.parse(nlohmann::json::parse(R"([{"language": "en", "list": [
        {"key": "levelFail.time_is_over", "value": "Time ran out!"},
        {"key": "levelFail.killed_by_falling", "value": "You fell!"},
        {"key": "levelFail.killed_by_monster", "value": "A monster got you!"},
        {"key": "levelFail.other", "value": "Vevad is down!"}]}])"));
    CommonManager::instance().setLocalizationManager(&words);
    struct Unset {
        ~Unset() { CommonManager::instance().setLocalizationManager(nullptr); }
    } unset;
    const struct {
        const char* type;
        const char* monster;
        const char* picture;
        const char* reason;
    } cases[] = {
        {"time_is_over", "-1", "fail_by_time", "Time ran out!"},
        {"killed_by_falling", "-1", "fail_fall", "You fell!"},
        {"killed_by_monster", "1", "fail_monster_1", "A monster got you!"},
        {"killed_by_monster", "4", "fail", "A monster got you!"},  // no picture of its own in this fixture
        {"struck_by_lightning", "-1", "fail", "Vevad is down!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelFailPanel::failPicture(c.type, c.monster), c.type == std::string("killed_by_monster")
                                                                      ? std::string("fail_monster_") + c.monster
                                                                      : std::string(c.picture));
        auto panel = openFail(c.type, c.monster);
        play(1300);
        EXPECT_EQ(panel->failImageName(), c.picture) << c.type << " " << c.monster;
        ASSERT_NE(panel->failImage(), nullptr);
        EXPECT_TRUE(panel->failImage()->visible());
        EXPECT_DOUBLE_EQ(panel->failImage()->alpha(), 1.0);
        ASSERT_NE(panel->reasonText(), nullptr);
        EXPECT_EQ(panel->reasonText()->text(), c.reason) << c.type;
        EXPECT_TRUE(panel->reasonText()->visible());
        tapOn(*panel->closeButton());
        play(1000);
    }
}

TEST_F(LevelFail, AReviveWithEnoughCoinsChargesOnceReportsAndClosesWithSaveMe) {
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 200);
    auto panel = openedFail();
    ASSERT_NE(panel->reviveButton(), nullptr);
    EXPECT_EQ(panel->revivePrice(), 150);
    tapOn(*panel->reviveButton());
    tapOn(*panel->reviveButton());  // a second tap while it closes buys nothing more
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(panel->currencyBalance()->caption()->text(), "50");
    ASSERT_EQ(revives(), 1);
    const auto& record = telemetry.sent.back();
    EXPECT_TRUE(record.withGamePlay);
    EXPECT_EQ(record.payload["ItemType"], "PlayContinue");
    EXPECT_EQ(record.payload["PaymentItemQuantity"], 150);
    play(800);
    auto closed = onlyClose<ResultPanelCloseData>();
    EXPECT_EQ(closed.panelFrom, PanelNames::LEVEL_FAIL);
    EXPECT_TRUE(closed.saveMe);
    EXPECT_TRUE(closed.isReplayLevel);
}

TEST_F(LevelFail, WithoutEnoughCoinsTheStoreIsAskedForAndASecondTapRevivesOnceCoinsCame) {
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 100);
    auto panel = openedFail();
    tapOn(*panel->reviveButton());
    play(1000);
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(failures, std::vector<std::string>{"save_vevad_pu:out_of_coins"});
    EXPECT_EQ(revives(), 0);
    EXPECT_EQ(coins(), 100);
    EXPECT_TRUE(panel->reviveHooked()) << "the revive is on offer again";
    // Another purchase while the screen is open is not taken for the revive.
    shop.purchase("sword_hit_club", 1, CatalogItemKey::CURRENCY_SOFT);
    EXPECT_TRUE(closes.empty());

    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 110);  // 40 + 110
    tapOn(*panel->reviveButton());
    EXPECT_EQ(revives(), 1);
    EXPECT_EQ(failures.size(), 1u) << "the second tap was bought";
    play(800);
    EXPECT_TRUE(onlyClose<ResultPanelCloseData>().saveMe);
    EXPECT_EQ(coins(), 0);
}

TEST_F(LevelFail, WithoutARevivePriceTheOfferIsNotShown) {
    pugi::xml_document empty;
    shop.destroy();
    shop.initialize(empty);
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 500);
    auto panel = openedFail();
    EXPECT_EQ(panel->revivePrice(), -1);
    EXPECT_EQ(panel->reviveButton(), nullptr);
    tapOn(*panel->closeButton());
    play(800);
    EXPECT_FALSE(onlyClose<ResultPanelCloseData>().saveMe);
    EXPECT_EQ(coins(), 500);
    EXPECT_TRUE(failures.empty());
}

TEST_F(LevelFail, NextTheOverlayAndTheBackKeyGiveTheAttemptUp) {
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 500);
    for (const std::string how : {"next", "overlay", "back key"}) {
        closes.clear();
        auto panel = openedFail();
        if (how == "next") tapOn(*panel->closeButton());
        if (how == "overlay") tap(2, 2);
        if (how == "back key") {
            EXPECT_TRUE(backKey()) << "the key never leaves the game behind the screen";
        }
        play(600);
        EXPECT_TRUE(closes.empty()) << how << ": the close takes 0.7 s";
        play(200);
        auto closed = onlyClose<ResultPanelCloseData>();
        EXPECT_FALSE(closed.saveMe) << how;
        EXPECT_TRUE(closed.isReplayLevel) << how;
        EXPECT_EQ(coins(), 500) << how;
    }
}

TEST_F(LevelFail, TheReviveComesInAtOneSecondAndTakesTapsFromOnePointTwo) {
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 500);
    auto panel = openFail();
    play(900);
    EXPECT_FALSE(panel->reviveButton()->visible());
    EXPECT_FALSE(panel->closeButton()->visible());
    EXPECT_TRUE(panel->currencyBalance()->visible());
    play(200);  // 1.1 s: rising, not yet live
    EXPECT_TRUE(panel->reviveButton()->visible());
    tapOn(*panel->reviveButton());
    EXPECT_EQ(coins(), 500);
    play(200);  // 1.3 s
    const double H = CommonConstants::STAGE_HEIGHT;
    const auto& revive = *panel->reviveButton();
    EXPECT_DOUBLE_EQ(revive.y(), (H - revive.height()) * 0.5 + 1.1 * revive.height());
    EXPECT_DOUBLE_EQ(panel->closeButton()->y(), H - panel->closeButton()->height() - 5);
    tapOn(*panel->reviveButton());
    EXPECT_EQ(coins(), 350);
    play(800);
    EXPECT_TRUE(onlyClose<ResultPanelCloseData>().saveMe);
}

TEST_F(LevelFail, ThePriceIsShownUngroupedWhileTheBalanceIsGrouped) {
    sellReviveFor(1500);
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 2000);
    auto panel = openedFail();
    ASSERT_NE(panel->reviveButton(), nullptr);
    std::vector<std::string> texts;
    for (const auto* skin : {panel->reviveButton()->defaultSkin().get(), panel->reviveButton()->downSkin().get()}) {
        const auto* sprite = dynamic_cast<const platform::Sprite*>(skin);
        ASSERT_NE(sprite, nullptr);
        for (int i = 0; i < sprite->numChildren(); ++i) {
            if (const auto* text = dynamic_cast<const platform::TextField*>(sprite->getChildAt(i).get()))
                texts.push_back(text->text());
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"1500", "1500"}));
    EXPECT_EQ(panel->currencyBalance()->caption()->text(), "2,000");
}

}  // namespace
}  // namespace quorvale

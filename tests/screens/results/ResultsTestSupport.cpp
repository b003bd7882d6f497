/*
 * Turns calls and numbers into things the result-screen tests can inspect. Telemetry calls of
 * different shapes end up in the one list `sent`, in call order. Building the fixture puts its own
 * fakes into the process-wide CommonManager and fills the assets with flat-coloured pictures;
 * destroying it takes the pointers out again. finished() makes panel data by running a small level
 * through the statistics collector.
 */
#include "ResultsTestSupport.hpp"

namespace quorvale::testing {

void TelemetryRecorder::trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool withGamePlay) {
    sent.push_back({type, payload, withGamePlay});
}

// Flattened to four keys, so a test reads a virtual purchase from `sent` like any other event and
// sees just these values of it.
void TelemetryRecorder::trackPurchaseVirtual(const PurchaseVirtualAnalyticsData& r, bool withGamePlay) {
    sent.push_back({"PurchaseVirtual",
                    {{"ItemKey", r.itemKey},
                     {"ItemType", r.itemType},
                     {"TransactionId", r.transactionId},
                     {"PaymentItemQuantity", r.paymentItemQuantity}},
                    withGamePlay});
}

void TelemetryRecorder::trackPageView(const std::string& page, bool withGamePlay) {
    sent.push_back({"Pageview", {{"PageName", page}}, withGamePlay});
}

ResultsFixture::ResultsFixture() {
    auto& registry = CommonManager::instance();
    registry.setFlumpAnimation(&flump);
    registry.setAnalyticsManager(&telemetry);
    registry.setSocialManager(&social);
    // Three owned powers: room for three rage levels.
    pugi::xml_document powers;
    powers.load_string(
        "<ragemechanics><rage key='rage-a-1'/><rage key='rage-b-1'/><rage key='rage-c-1'/></ragemechanics>");
    for (const char* key : {"rage-a-1", "rage-b-1", "rage-c-1"}) inventory.addQuantity(key, 1);
    rages.deserialize(powers.document_element());
    registry.setRageManager(&rages);
    auto color = [&](const std::string& name, int w, int h, std::uint32_t argb) {
        assets.textures[name] = platform::Texture::fromColor(w, h, argb);
    };
    color("level-complete-bottom-back", 180, 14, 0xFF603010);
    // The stars bar tests rely on the width of 20: they expect a full meter to measure 20 and a
    // half-filled one 10.
    color("level-complete-disabled-star", 20, 20, 0xFF505050);
    color("result_win_starMeter", 20, 20, 0xFFFFA000);
    color("level-complete-enabled-star", 20, 20, 0xFFFFE000);
    // Gives ragefire_0000 to ragefire_0002, the three frames the rage animation is expected to
    // have.
    for (int i = 0; i < 3; ++i) color("ragefire_000" + std::to_string(i), 10, 10, 0xFFFF3000);
    for (const char* icon : {"result_win_scroll_icon_timer", "result_win_scroll_icon_enemy",
                             "result_win_scroll_icon_scroll", "coin", "revive_icon", "shop_coin"}) {
        color(icon, 12, 12, 0xFFE0E0E0);
    }
    color("btn_repeat_normal", 30, 20, 0xFF2080C0);
    color("btn_leaderboard_googlePlus", 30, 20, 0xFF20C080);
    color("btn_revive_normal", 60, 30, 0xFFC02020);
    color("btn_revive_press", 60, 30, 0xFF801010);
    color("balance_Back_rageMeter", 90, 24, 0xFF402060);
    color("btn_add_normal", 20, 20, 0xFF30A030);
    for (const char* picture : {"fail_by_time", "fail_fall", "fail_monster_1", "fail"})
        color(picture, 50, 30, 0xFF808080);
}

ResultsFixture::~ResultsFixture() {
    turn();
    // The registry outlives the fixture, whose members are destroyed right after this body, so the
    // pointers to them are cleared here.
    auto& registry = CommonManager::instance();
    registry.setSocialManager(nullptr);
    registry.setRageManager(nullptr);
    registry.setAnalyticsManager(nullptr);
    registry.setFlumpAnimation(nullptr);
}

LevelCompletePanelData ResultsFixture::finished(const Finished& f) {
    // One gem is worth the whole score while scrolls and time are worth 0, so the one collectGem()
    // below yields f.score. The default 1234 passes the thresholds 100 and 1000 but not 5000,
    // which makes two stars. f.stars is pasted in as raw XML and has to be well-formed.
    auto level = levelWithSettings("007", 7,
                                   "<settings time='90'><scores><gem score='" + std::to_string(f.score) +
                                       "'/><scroll score='0'/><time score='0'/></scores><stars>" + f.stars +
                                       "</stars></settings>");
    auto collector = std::make_shared<LevelStatisticCollector>(level);
    collector->collectGem();
    collector->setTotalMonsters(f.monsters);
    for (int i = 0; i < f.killed; ++i) collector->killMonster("0");
    collector->setTotalScrolls(f.scrolls);
    for (int i = 0; i < f.collected; ++i) collector->collectScroll();
    collector->setTimeLeft(f.timeLeft);
    // Comes last, once the counts and the time left are in the collector.
    collector->summarize();
    return LevelCompletePanelData(collector);
}

}  // namespace quorvale::testing

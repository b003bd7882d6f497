#include "RageTestSupport.hpp"

#include "toolkit/flump/FlumpTestSupport.hpp"

namespace quorvale::testing {

// Each movie is one layer holding the same dot for FRAMES frames: 6 frames at 24 a second last 250
// ms, which is MOVIE_MS. The names come from VevadAnimations itself, so a movie added there exists
// here too.
std::shared_ptr<flump::Library> RageFlump::library() {
    using namespace flumptest;
    std::vector<json> movies;
    std::vector<std::string> names = VevadAnimations::movieNames();
    names.insert(names.end(), {"buttonEffect", "lockBreak"});
    for (const std::string& name : names)
        movies.push_back(movie(name, {layer("dot", {key(0, FRAMES, {{"ref", "dot"}})})}));
    return makeLibrary({{"dot", 0xFF20C0E0}}, movies);
}

void RageAnalytics::trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool) {
    custom.emplace_back(type, payload);
}

// Stored as a custom event named "Pageview", so count("Pageview") finds it in sequence with the
// others.
void RageAnalytics::trackPageView(const std::string& page, bool) {
    custom.emplace_back("Pageview", nlohmann::json{{"PageName", page}});
}

void RageAnalytics::trackBeginGamePlay(const std::string& level, bool replay, const std::string&, const std::string&) {
    custom.emplace_back("BeginGamePlay", nlohmann::json{{"Level", level}, {"IsReplay", replay}});
}

// Matches the whole type name; the payload plays no part.
int RageAnalytics::count(const std::string& type) const {
    int n = 0;
    for (const auto& [t, p] : custom) n += t == type ? 1 : 0;
    return n;
}

// The registry is given plain addresses of this fixture's members, so the destructor has to
// replace them before the members die.
RageFixture::RageFixture() {
    auto& registry = CommonManager::instance();
    registry.setSoundManager(&rageSounds);
    registry.setFlumpAnimation(&flump);
    registry.setDailyRewards(&rewards);
    registry.setAnalyticsManager(&analytics);
    registry.setDepot(&depot);
    registry.setLocalStorage(&settings);
    settings.saveValue("gameVersion", "2.0");
    depot.setData(DepotKey::NUM_PLAYS, 0);
    pugi::xml_document units;
    const std::string markup = storeFile({{"rage-increase-time-10", 100},
                                          {"rage-magnet-ability-42", 200},
                                          {"rage-survive-hit-1", 300},
                                          {"rage-move-faster", 400},
                                          {"rage-backpack", 500},
                                          {"rage-level", 150},
                                          {"cheap-rage-level", 75},
                                          {"infinite-rage-level", 5000},
                                          {"base-infinite-rage-level", 1000}});
    EXPECT_TRUE(units.load_string(markup.c_str()));
    shop.initialize(units);
    // rage-level and cheap-rage-level grant one rage level.
    pugi::xml_document levels;
    EXPECT_TRUE(levels.load_string(
        "<store><purchasableunit key='cheap-rage-level'><catalogitems><catalogitem key='rage-level' quantity='1'/>"
        "</catalogitems><costs><catalogitem key='currency-soft' "
        "quantity='75'/></costs></purchasableunit></store>"));
    shop.initialize(levels);
    // The limit equals the number of rage entries in kRagePowers, so a full meter is level 5.
    inventory.setRageLevelLimit(kPowerCount);
    EXPECT_TRUE(powers.load_string(kRagePowers));
    rages.deserialize(powers.child("ragemechanics"));
    registry.setRageManager(&rages);
    // Must follow rages.deserialize(): the icon names are read from the loaded powers.
    addPictures();
}

// turn() runs first, while the services are still registered. The sound manager goes back to the
// base fixture's screenSounds, which outlives rageSounds.
RageFixture::~RageFixture() {
    turn();
    auto& registry = CommonManager::instance();
    registry.setRageManager(nullptr);
    registry.setFlumpAnimation(nullptr);
    registry.setDailyRewards(nullptr);
    registry.setAnalyticsManager(nullptr);
    registry.setDepot(nullptr);
    registry.setSoundManager(&screenSounds);
}

void RageFixture::addPictures() {
    picture("rageMeter_background", 400, 300, 0xFF302050);
    picture("rage-renderer-background", 112, 55, 0xFF3F2F86);
    picture("rageMeter_scroll_disabled", 112, 55, 0xFF3A3550);
    picture("rage-renderer-background-red", 112, 55, 0xFFE0303A);
    picture("rageMeter_scroll_disabled_chain", 112, 55, 0xFFC9C3D8);
    picture("rageMeter_pointer", 20, 16, 0xFFFFD23C);
    picture("rageMeter_Top", 112, 40, 0xFF2A1D5C);
    picture("rage-renderer-button-up", 50, 26, 0xFF3FBF5A);
    picture("rage-renderer-button-down", 50, 26, 0xFF2F9C47);
    picture("btn_buy_infinit_rage_normal", 60, 30, 0xFFE0303A);
    picture("btn_play_normal", 90, 38, 0xFF3FBF5A);
    picture("btn_repeat_normal", 90, 38, 0xFFE0A83A);
    picture("rage_btn_levelSelect_normal", 40, 34, 0xFF6A58C4);
    picture("replayLevelArrow0000", 20, 24, 0xFFFFD23C);
    picture("preloader0000", 30, 30, 0xFFFFFFFF);
    // Each power needs two textures, its icon and the same name with "-disabled".
    for (const auto& rage : rages.rages()) {
        picture(rage->icon(), 30, 30, 0xFFFFFFFF);
        picture(rage->icon() + "-disabled", 30, 30, 0xFF808080);
    }
}

std::shared_ptr<RagePanel> RageFixture::openRage(int obtained, bool succeeded, int index, bool showPlay) {
    RagePanelData data;
    data.numObtainedRages = obtained;
    data.levelSucceed = succeeded;
    data.currentLevelIndex = index;
    data.showPlayButton = showPlay;
    auto panel = std::make_shared<RagePanel>(data, hooks);
    // Watching starts before the panel is pushed, so a PLAY_GAME sent while it opens is recorded
    // as well.
    watch(*panel, {KivPanelEvent::PLAY_GAME});
    panels.addPopUp(panel, true, false);
    return panel;
}

void RageFixture::openTenLevels() {
    std::string floor = "<floor>";
    for (int i = 1; i <= 10; ++i) {
        // Pads the id to three digits: 1 gives "001" and 10 gives "010", while the title stays the
        // bare number.
        const std::string id = (i < 10 ? "00" : "0") + std::to_string(i);
        floor += "<level id='" + id + "' url='assets/levels/t/" + id + ".xml' title='" + std::to_string(i) +
                 "'><settings time='60'/></level>";
    }
    floorFiles.add("tenLevels", (floor + "</floor>").c_str());
    floorFiles.add("oneFloor", "<floors><Floor id='f1' xml='tenLevels'/></floors>");
    floors.deserialize(*floorFiles.getConfigXML("oneFloor"));
    floors.checkRequirements();
}

void RageFixture::own(std::initializer_list<const char*> keys) {
    // Adds one to what is already held, so a key named twice counts two.
    for (const char* key : keys) inventory.addQuantity(key, 1);
}

}  // namespace quorvale::testing

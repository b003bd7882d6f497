// The rage screen on the screens fixture: five rage powers with their store units, a movie service
// for the screen's two libraries that answers at once, later, or not at all for chosen names, sounds
// that answer sound packs at once, the adverts stand-in, and recorders for telemetry, the daily
// reward and the rating prompt.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "../ScreensTestSupport.hpp"
#include "app/api/IDailyRewardsManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/core/Depot.hpp"
#include "app/core/DepotKey.hpp"
#include "app/main/RecordingAnalytics.hpp"
#include "app/sound/SoundManagerEvent.hpp"
#include "platform/display/Texture.hpp"
#include "progress/rage/RageManager.hpp"
#include "screens/rage/RagePanel.hpp"
#include "screens/rage/VevadAnimations.hpp"
#include "support/RageAdvertsStandIn.hpp"
#include "support/ScriptedFlump.hpp"
#include "toolkit/flump/FlumpTestSupport.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::testing {

// Every movie of the two libraries is FRAMES frames long at 24 frames a second.
class RageFlump final : public testing::ScriptedFlump {
public:
    static constexpr int FRAMES = 6;
    static constexpr std::uint64_t MOVIE_MS = 250;

    RageFlump() : ScriptedFlump(library()) {}
    // Requests wait from now on, until resume() answers them.
    void pause() { mode = Mode::Later; }
    void resume() {
        mode = Mode::AtOnce;
        answer();
    }

private:
    static std::shared_ptr<flump::Library> library() {
        using namespace flumptest;
        std::vector<json> movies;
        std::vector<std::string> names = VevadAnimations::movieNames();
        names.insert(names.end(), {"buttonEffect", "lockBreak"});
        for (const std::string& name : names)
            movies.push_back(movie(name, {layer("dot", {key(0, FRAMES, {{"ref", "dot"}})})}));
        return makeLibrary({{"dot", 0xFF20C0E0}}, movies);
    }
};

// Sound packs load at once; plays are recorded by the base.
class RageSounds : public ScreenSounds {
public:
    std::vector<int> packs;
    void loadSoundsPack(int pack) override {
        packs.push_back(pack);
        dispatchEventWith(SoundManagerEvent::SOUNDS_PACK_LOADED, false, SoundPackLoadedData{pack});
    }
};

class CountingRewards : public IDailyRewardsManager {
public:
    int popUps = 0;
    void deserialize(const pugi::xml_node&) override {}
    void initialize() override {}
    void showPopUp() override { ++popUps; }
};

class RageAnalytics : public RecordingAnalytics {
public:
    std::vector<std::pair<std::string, nlohmann::json>> custom;
    void trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool) override {
        custom.emplace_back(type, payload);
    }
    void trackPageView(const std::string& page, bool) override {
        custom.emplace_back("Pageview", nlohmann::json{{"PageName", page}});
    }
    void trackBeginGamePlay(const std::string& level, bool replay, const std::string&, const std::string&) override {
        custom.emplace_back("BeginGamePlay", nlohmann::json{{"Level", level}, {"IsReplay", replay}});
    }
    void setGamePlayId(const std::string& id) override { gamePlayIds.push_back(id); }
    std::vector<std::string> gamePlayIds;
    int count(const std::string& type) const {
        int n = 0;
        for (const auto& [t, p] : custom) n += t == type ? 1 : 0;
        return n;
    }
};

// The powers, bottom of the meter first: time, magnet, shield (first-use "buy"), move faster
// (first-use "unlock"), backpack.
inline constexpr const char* kRagePowers =
    "<ragemechanics>"
    "<rage key='rage-increase-time-10'/>"
    "<rage key='rage-magnet-ability-42'/>"
    "<rage key='rage-survive-hit-1' fue='{\"type\":\"buy\",\"cost\":100}'/>"
    "<rage key='rage-move-faster' fue='{\"type\":\"unlock\",\"cost\":300}'/>"
    "<rage key='rage-backpack'/>"
    "</ragemechanics>";

inline constexpr int kPowerCount = 5;

// Records which keys were written through at once.
class ForcedWritesStorage : public MemoryLocalStorage {
public:
    std::vector<std::string> forced;
    void saveValue(const std::string& key, const LocalValue& value, bool force = false) override {
        if (force) forced.push_back(key);
        MemoryLocalStorage::saveValue(key, value, force);
    }
};

struct RageFixture : ScreensFixture {
    ForcedWritesStorage settings;
    RageFlump flump;
    RageSounds rageSounds;
    CountingRewards rewards;
    RageAnalytics analytics;
    Depot depot;
    RageManager rages;
    std::shared_ptr<RageAdvertsStandIn> advertsShared = std::make_shared<RageAdvertsStandIn>();
    RageAdvertsStandIn& adverts = *advertsShared;
    int ratePrompts = 0;
    // What the screens opened by openRage() are given.
    RageScreenHooks hooks{[this] { ++ratePrompts; }, advertsShared};
    pugi::xml_document powers;

    RageFixture() {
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
        inventory.setRageLevelLimit(kPowerCount);
        EXPECT_TRUE(powers.load_string(kRagePowers));
        rages.deserialize(powers.child("ragemechanics"));
        registry.setRageManager(&rages);
        addPictures();
    }
    ~RageFixture() {
        turn();
        auto& registry = CommonManager::instance();
        registry.setRageManager(nullptr);
        registry.setFlumpAnimation(nullptr);
        registry.setDailyRewards(nullptr);
        registry.setAnalyticsManager(nullptr);
        registry.setDepot(nullptr);
        registry.setSoundManager(&screenSounds);
    }

    void picture(const std::string& name, int w, int h, std::uint32_t argb) {
        assets.textures[name] = platform::Texture::fromColor(w, h, argb);
    }
    void addPictures() {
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
        for (const auto& rage : rages.rages()) {
            picture(rage->icon(), 30, 30, 0xFFFFFFFF);
            picture(rage->icon() + "-disabled", 30, 30, 0xFF808080);
        }
    }

    // The screen as the game flow makes it, pushed and opened, with Play offered.
    std::shared_ptr<RagePanel> openRage(int obtained, bool succeeded, int index = 0, bool showPlay = true) {
        RagePanelData data;
        data.numObtainedRages = obtained;
        data.levelSucceed = succeeded;
        data.currentLevelIndex = index;
        data.showPlayButton = showPlay;
        auto panel = std::make_shared<RagePanel>(data, hooks);
        watch(*panel, {KivPanelEvent::PLAY_GAME});
        panels.addPopUp(panel, true, false);
        return panel;
    }
    // Lets the opening run: the move in (0.5 s), and with new rows the fill.
    void settle(std::uint64_t ms = 2000) { runtime.advance(ms); }

    // One floor of ten open levels: adverts come only past the eighth.
    void openTenLevels() {
        std::string floor = "<floor>";
        for (int i = 1; i <= 10; ++i) {
            const std::string id = (i < 10 ? "00" : "0") + std::to_string(i);
            floor += "<level id='" + id + "' url='assets/levels/t/" + id + ".xml' title='" + std::to_string(i) +
                     "'><settings time='60'/></level>";
        }
        floorFiles.add("tenLevels", (floor + "</floor>").c_str());
        floorFiles.add("oneFloor", "<floors><Floor id='f1' xml='tenLevels'/></floors>");
        floors.deserialize(*floorFiles.getConfigXML("oneFloor"));
        floors.checkRequirements();
    }
    void setRage(int level) {
        const int now = inventory.getQuantity(CatalogItemKey::RAGE_LEVEL);
        if (level > now) inventory.addQuantity(CatalogItemKey::RAGE_LEVEL, level - now);
        if (level < now) inventory.removeQuantity(CatalogItemKey::RAGE_LEVEL, now - level);
    }
    void own(std::initializer_list<const char*> keys) {
        for (const char* key : keys) inventory.addQuantity(key, 1);
    }
};

}  // namespace quorvale::testing

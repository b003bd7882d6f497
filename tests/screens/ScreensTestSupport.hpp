// The screen stack on a manual clock with the real inventory, store and floors registry behind it,
// and recorders for what the stand-in screens send.
#pragma once

#include <pugixml.hpp>

#include "engine/core/Random.hpp"
#include "engine/level/LevelConfig.hpp"
#include "play/stats/LevelStatisticCollector.hpp"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/api/IDiagnosticOverlay.hpp"
#include "app/utils/GameVersion.hpp"
#include "app/utils/Log.hpp"
#include "play/flow/ScreenCloseData.hpp"
#include "progress/floors/FloorsManager.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/inventory/UserInventory.hpp"
#include "progress/store/Store.hpp"
#include "support/MemoryLocalStorage.hpp"
#include "toolkit/PanelTestSupport.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"

namespace quorvale::testing {

// A level of the given id and global index whose settings are the given element's text.
inline std::shared_ptr<engine::LevelConfig> levelWithSettings(const std::string& id, int globalIndex,
                                                              const std::string& settings) {
    pugi::xml_document doc;
    doc.load_string(settings.c_str());
    auto level = std::make_shared<engine::LevelConfig>(id, "floor1");
    level->globalIndex = globalIndex;
    engine::SeededRandom random(1);
    level->deserializeSettings(doc.child("settings"), random);
    return level;
}

// A finished attempt of a level: one gem worth score, summarised against three star thresholds.
inline std::shared_ptr<LevelStatisticCollector> finishedLevel(const std::string& id, int globalIndex, int score,
                                                              const std::string& stars) {
    auto level = levelWithSettings(id, globalIndex,
                                   "<settings time='60'><scores><gem score='" + std::to_string(score) +
                                       "'/><scroll score='0'/><time score='0'/></scores><stars>" + stars +
                                       "</stars></settings>");
    auto collector = std::make_shared<LevelStatisticCollector>(level);
    collector->collectGem();
    collector->summarize();
    return collector;
}

// Three floors: f1 with 001 (open from the start), 002 (needs 001) and 003 (needs 002); f2, locked
// until 003 is finished, with 004 and 005; f3 still to come.
inline constexpr const char* kFloorsList = R"(<floors>
  <Floor id="f1" xml="floorA"/>
  <Floor id="f2" xml="floorB" unlockKey="unlock-2">
    <Requirements><Requirement type="level" options='{"key":"003"}'/></Requirements>
  </Floor>
  <Floor id="f3" xml="notShipped" comingSoon="true"/>
</floors>)";

inline constexpr const char* kFloorA = R"(<floor>
  <commonSettings><settings><store pu="sword_hit_club"/></settings></commonSettings>
  <level id="001" url="assets/levels/a/1.xml" title="1"><settings time="60"/></level>
  <level id="002" url="assets/levels/a/2.xml" title="2">
    <Requirements><Requirement type="level" options='{"key":"001"}'/></Requirements>
    <settings time="60"/>
  </level>
  <level id="003" url="assets/levels/a/3.xml" title="3">
    <Requirements><Requirement type="level" options='{"key":"002"}'/></Requirements>
    <settings time="60"/>
  </level>
</floor>)";

inline constexpr const char* kFloorB = R"(<floor>
  <level id="004" url="assets/levels/b/4.xml" title="4"><settings time="60"/></level>
  <level id="005" url="assets/levels/b/5.xml" title="5"><settings time="60"/></level>
</floor>)";

// A store file selling each key for that many coins.
inline std::string storeFile(const std::vector<std::pair<std::string, int>>& units) {
    std::string markup = "<store>";
    for (const auto& [key, price] : units) {
        markup += "<purchasableunit key=\"" + key + "\"><catalogitems><catalogitem key=\"" + key +
                  "\" quantity=\"1\"/></catalogitems><costs><catalogitem key=\"currency-soft\" quantity=\"" +
                  std::to_string(price) + "\"/></costs></purchasableunit>";
    }
    return markup + "</store>";
}

// The floor files by name, for the floors registry.
class FloorDocuments : public NullAssetManager {
public:
    std::map<std::string, std::unique_ptr<pugi::xml_document>> documents;
    void add(const std::string& name, const char* markup) {
        auto document = std::make_unique<pugi::xml_document>();
        EXPECT_TRUE(document->load_string(markup)) << name;
        documents[name] = std::move(document);
    }
    const pugi::xml_document* getConfigXML(const std::string& name) const override {
        auto it = documents.find(name);
        return it == documents.end() ? nullptr : it->second.get();
    }
};

// Records plays, stops and mutes.
class ScreenSounds : public FakeSoundManager {
public:
    std::vector<std::string> stopped;
    std::map<int, bool> mutedTypes;
    void stopSound(const std::string& name) override { stopped.push_back(name); }
    void muteSoundType(int type, bool muted) override { mutedTypes[type] = muted; }
    bool isSoundTypeMuted(int type) const override {
        auto it = mutedTypes.find(type);
        return it != mutedTypes.end() && it->second;
    }
};

// Keeps what it is asked to show.
class RecordingOverlay : public IDiagnosticOverlay {
public:
    void show(const std::string& t, const DiagnosticOverlayStyle&) override {
        shown = true;
        text = t;
        ++shows;
    }
    void hide() override { shown = false; }
    bool isShown() const override { return shown; }
    bool shown = false;
    int shows = 0;
    std::string text;
};

struct ScreensFixture : PanelFixture {
    MemoryLocalStorage storage;
    ScreenSounds screenSounds;
    UserInventory inventory;
    Store shop{&inventory};
    FloorDocuments floorFiles;
    FloorsManager floors;
    // Every event a watched screen sent, in order, and the data of its closes.
    std::vector<std::string> sent;
    std::vector<std::any> closes;

    ScreensFixture() {
        auto& registry = CommonManager::instance();
        registry.setLocalStorage(&storage);
        registry.setSoundManager(&screenSounds);
        inventory.setSaver(&storage);
        registry.setInventory(&inventory);
        pugi::xml_document store;
        const std::string markup = storeFile({{"sword_hit_club", 60}, {"sword_hit_axe", 90}, {"save_vevad_pu", 150}});
        EXPECT_TRUE(store.load_string(markup.c_str()));
        shop.initialize(store);
        registry.setStore(&shop);
        floorFiles.add("floors", kFloorsList);
        floorFiles.add("floorA", kFloorA);
        floorFiles.add("floorB", kFloorB);
        registry.setFloorsManager(&floors);
        floors.initialize(&floorFiles);
        floors.deserialize(*floorFiles.getConfigXML("floors"));
    }
    ~ScreensFixture() {
        turn();  // the end-of-turn disposals, while the services are still there
        auto& registry = CommonManager::instance();
        registry.setFloorsManager(nullptr);
        registry.setInventory(nullptr);
        registry.setLocalStorage(nullptr);
        GameVersion::setOverlay(nullptr);
        Log::setOverlay(nullptr);
        Log::clear();
    }

    // Finishes a level with that many stars and re-checks the locks.
    void finish(const std::string& levelId, int stars) {
        inventory.addQuantity(CatalogItemKey::getLevelStarKeyFrom(levelId), stars);
        floors.checkRequirements();
    }

    // Listens to the screen for its close and the given event types, pushes it as the game flow does
    // (modal, not centred) and lets it open.
    template <class T>
    std::shared_ptr<T> open(std::shared_ptr<T> panel, const std::vector<std::string>& types = {}) {
        watch(*panel, types);
        panels.addPopUp(panel, true, false);
        runtime.advance(1000);
        return panel;
    }
    void watch(KivPanel& panel, const std::vector<std::string>& types) {
        panel.addEventListener(KivPanelEvent::CLOSED, this, [this](platform::Event& event) {
            sent.push_back(event.type());
            closes.push_back(event.data());
        });
        for (const std::string& type : types) {
            panel.addEventListener(type, this, [this](platform::Event& event) { sent.push_back(event.type()); });
        }
    }
    // A tap on the middle of the object, through the stage's touch processing.
    void tapOn(const platform::DisplayObject& object) {
        auto bounds = object.getBounds(stage.get());
        tap(bounds.x + bounds.width * 0.5, bounds.y + bounds.height * 0.5);
    }
    // A touch held on the object for that long, then released on it.
    void holdOn(const platform::DisplayObject& object, std::uint64_t ms) {
        auto bounds = object.getBounds(stage.get());
        const double x = bounds.x + bounds.width * 0.5;
        const double y = bounds.y + bounds.height * 0.5;
        touch(platform::TouchPhase::BEGAN, x, y);
        runtime.advance(ms);
        touch(platform::TouchPhase::ENDED, x, y);
    }
    // The data of the only close so far.
    template <class T>
    T onlyClose() {
        EXPECT_EQ(closes.size(), 1u);
        if (closes.size() != 1) return T{};
        const T* data = std::any_cast<T>(&closes.front());
        EXPECT_NE(data, nullptr) << "closed with " << closes.front().type().name();
        return data != nullptr ? *data : T{};
    }
};

}  // namespace quorvale::testing

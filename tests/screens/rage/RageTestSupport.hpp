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
    static std::shared_ptr<flump::Library> library();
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
    using RecordingAnalytics::trackCustomEvent;
    void trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool) override;
    void trackPageView(const std::string& page, bool) override;
    void trackBeginGamePlay(const std::string& level, bool replay, const std::string&, const std::string&) override;
    void setGamePlayId(const std::string& id) override { gamePlayIds.push_back(id); }
    std::vector<std::string> gamePlayIds;
    int count(const std::string& type) const;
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

    RageFixture();
    ~RageFixture();

    void picture(const std::string& name, int w, int h, std::uint32_t argb) {
        assets.textures[name] = platform::Texture::fromColor(w, h, argb);
    }
    void addPictures();

    // The screen as the game flow makes it, pushed and opened, with Play offered.
    std::shared_ptr<RagePanel> openRage(int obtained, bool succeeded, int index = 0, bool showPlay = true);
    // Lets the opening run: the move in (0.5 s), and with new rows the fill.
    void settle(std::uint64_t ms = 2000) { runtime.advance(ms); }

    // One floor of ten open levels: adverts come only past the eighth.
    void openTenLevels();
    void setRage(int level) {
        const int now = inventory.getQuantity(CatalogItemKey::RAGE_LEVEL);
        if (level > now) inventory.addQuantity(CatalogItemKey::RAGE_LEVEL, level - now);
        if (level < now) inventory.removeQuantity(CatalogItemKey::RAGE_LEVEL, now - level);
    }
    void own(std::initializer_list<const char*> keys);
};

}  // namespace quorvale::testing

// A level view on a hand-made level: made-up textures, particle configurations and crate movies held
// in memory, the animation clock advanced by the test, sounds recorded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/assets/KivAssetManager.hpp"
#include "engine/LevelTestSupport.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Texture.hpp"
#include "toolkit/flump/FlumpTestSupport.hpp"
#include "view/VevadViewObject.hpp"
#include "view/ViewContext.hpp"
#include "view/WorldView.hpp"

namespace view_test {

using namespace quorvale;
using engine_test::BuiltModel;

// A burst that emits quickly, so a 0.2 s emission leaves particles.
inline const char* kBurst = R"(<particleEmitterConfig><maxParticles value="20"/><particleLifeSpan value="0.5"/>
  <speed value="30"/><angleVariance value="180"/></particleEmitterConfig>)";

// Movies answered by the test: at once (the library is decoded), later (answer()), or as missing.
class FakeFlump final : public IKivFlumpAnimationMaster {
public:
    enum class Mode { AtOnce, Later };
    Mode mode = Mode::Later;
    std::set<std::string> missing;  // movie names answered with none
    // False: a misbehaving service that answers cancelled requests all the same.
    bool honourCancels = true;

    FakeFlump() {
        using namespace quorvale::flumptest;
        std::vector<json> movies;
        for (const char* name : {"sword_hit_club", "sword_hit_axe"})
            movies.push_back(movie(name, {layer("l", {key(0, 30, {{"ref", "img"}})})}));
        // The ninja's bubbles, as long as ours.
        for (const auto& [name, frames] : {std::pair{"GateMessage", 19},
                                           {"SwordMessage", 19},
                                           {"SwordBrokenMessage", 19},
                                           {"SwordRunningOutOfTimeMessage", 71}})
            movies.push_back(movie(name, {layer("l", {key(0, frames, {{"ref", "img"}})})}));
        library = makeLibrary({{"img", 0xFF8B4513}}, movies);
    }

    struct Request {
        std::string movie;
        const void* owner;
        FlumpMovieCallback callBack;
    };
    // Waiting requests: the ninja's bubbles ("messageInGame") apart from the others (the crates').
    std::vector<Request> pending;
    std::vector<Request> bubbles;
    int requests = 0;
    int bubbleRequests = 0;
    int cancels = 0;

    void loadAnimation(const std::string& library, const std::string& mcName, const void* owner,
                       FlumpMovieCallback callBack) override {
        const bool bubble = library == view::VevadViewObject::MESSAGE_LIBRARY;
        ++(bubble ? bubbleRequests : requests);
        if (mode == Mode::AtOnce) {
            callBack(make(mcName));
            return;
        }
        (bubble ? bubbles : pending).push_back({mcName, owner, std::move(callBack)});
    }
    // Answers every pending request, in order, then (unless told not to) the bubbles'.
    void answer(bool withBubbles = true) {
        answerAll(pending);
        if (withBubbles) answerAll(bubbles);
    }
    void removeCallBackByName(const std::string&, const std::string&, const void* owner) override { cancel(owner); }
    void removeCallBack(const std::string&, const void* owner) override { cancel(owner); }
    void disposeAnimator(const std::string&) override {}
    void destroy() override {}
    void deactivate() override {}
    void activate() override {}

    std::shared_ptr<flump::LibraryImpl> library;

private:
    std::shared_ptr<flump::Movie> make(const std::string& name) {
        if (missing.count(name) != 0) return nullptr;
        return library->createMovie(name);
    }
    void answerAll(std::vector<Request>& list) {
        auto batch = std::move(list);
        list.clear();
        for (auto& r : batch) {
            if (r.owner != nullptr || !honourCancels) r.callBack(make(r.movie));
        }
    }
    void cancel(const void* owner) {
        ++cancels;
        for (auto* list : {&pending, &bubbles}) {
            for (auto& r : *list) {
                if (r.owner == owner) r.owner = nullptr;
            }
        }
    }
};

// The textures and configurations the level view asks for, made up: every clip gets `frames` frames.
inline void addMadeUpAssets(KivAssetManager& assets, int frames = 4) {
    auto add = [&](const std::string& name, double w, double h, std::uint32_t argb) {
        assets.addTexture(name, platform::Texture::fromColor(w, h, argb));
    };
    for (const char* prefix :
         {"gem", "scrollAnimation", "hourglassAnimation", "monkIdle", "monkDisappear", "switcherBlue", "switcherRed",
          "switcherYellow", "tile_blue", "tile_red", "tile_yellow", "gate_body", "gate_chain_breaking",
          "gate_initial_fire", "gate_fire_loop", "torch", "fireplace"}) {
        for (int i = 0; i < frames; ++i) add(std::string(prefix) + "000" + std::to_string(i), 16, 16, 0xFFFFFFFF);
    }
    add("background_01", 64, 64, 0xFF202040);
    add("background_03", 64, 64, 0xFF204020);
    add("background_02", 64, 64, 0xFF402020);
    for (const char* name :
         {"textureGotGem", "textureGotScroll", "textureGotHourglass", "textureSword", "texturePulledSwitchBlue",
          "textureSwitchWallBlue", "textureSwitchWallRed", "textureSwitchWallDust"}) {
        add(name, 4, 4, 0xFFFFFFFF);
    }
    for (const char* name :
         {"particleGotGem", "particleGotScroll", "particleGotHourglass", "particleSword", "particlePulledSwitchBlue",
          "particlePulledSwitchRed", "particlePulledSwitchYellow", "particleSwitchWallBlue", "particleSwitchWallRed",
          "particleSwitchWallYellow", "particleSwitchWallDust"}) {
        auto doc = std::make_unique<pugi::xml_document>();
        doc->load_string(kBurst);
        assets.addConfigXML(name, std::move(doc));
    }
}

// The ninja's clips (each of `frames` frames unless named in `frameCounts`; 0 leaves a clip out), his
// weapons "club", "axe" and "laser", the lantern's pictures and the particle configurations of both.
// The trail of "sword_hit_axe" holds 7 particles at most, the others 20, so a test can tell them apart.
inline void addNinjaAssets(KivAssetManager& assets, int frames = 4,
                           const std::map<std::string, int>& frameCounts = {}) {
    auto add = [&](const std::string& name, double w, double h) {
        assets.addTexture(name, platform::Texture::fromColor(w, h, 0xFFFFFFFF));
    };
    for (const char* prefix :
         {"vevadRun", "vevadAttack", "wallSlide", "vevadGrabWeapon", "vevadJumpUp", "vevadJumpDown", "vevadIdleBody",
          "vevadIdleEyesLeft", "vevadIdleEyesRight", "vevadDies", "vevadKnocked", "vevadGoesToGate", "vevadInShadowSta",
          "vevadInShadowEyes", "vevadOnLantern", "club", "axe", "laser"}) {
        auto it = frameCounts.find(prefix);
        const int count = it != frameCounts.end() ? it->second : frames;
        for (int i = 0; i < count; ++i) add(std::string(prefix) + "000" + std::to_string(i), 40, 34);
    }
    add("lanternRope", 4, 10);
    add("lanternPin", 8, 8);
    add("lanternBody", 20, 30);
    for (const char* name :
         {"textureRunDust", "textureSlideDust", "textureLandDust", "textureHitMonster", "textureWeaponBroke"}) {
        add(name, 4, 4);
    }
    for (const char* name :
         {"particleRunDust", "particleSlideDust", "particleLandDust", "particleHitMonster", "particleWeaponBroke",
          "particleSword_sword_time_laserbeam", "particleSword_sword_hit_club", "particleSword_sword_hit_axe"}) {
        std::string text = kBurst;
        if (std::string(name) == "particleSword_sword_hit_axe") text.replace(text.find("20"), 2, "7");
        auto doc = std::make_unique<pugi::xml_document>();
        doc->load_string(text.c_str());
        assets.addConfigXML(name, std::move(doc));
    }
}

// A built level and its view (not run yet).
struct ViewRig {
    BuiltModel level;
    KivAssetManager assets{1.0};
    FakeFlump flump;
    platform::Juggler& clock = level.seams.clock;
    engine_test::RecordingSound& sound = level.seams.sound;
    std::shared_ptr<platform::Sprite> container = std::make_shared<platform::Sprite>();
    view::ViewContext context;
    std::unique_ptr<view::WorldView> view;
    int readies = 0;

    explicit ViewRig(const std::string& physics, double assetScale = 2, bool withAssets = true)
        : level(physics, assetScale) {
        EXPECT_TRUE(level.ok) << level.issues.summary();
        if (withAssets) addMadeUpAssets(assets);
        context.assets = &assets;
        context.flump = &flump;
        context.sound = &sound;
        context.clock = &clock;
        context.constants.ASSETS_SCALE_FACTOR = assetScale;
        context.constants.SCREEN_SCALE_FACTOR = 1;
        make();
    }
    void make() {
        view = std::make_unique<view::WorldView>(level.model, container, context);
        view->addEventListener(view::WorldView::READY, this, [this](platform::Event&) { ++readies; });
    }
    void run(int levelIndex = 0) {
        view->initialize(levelIndex);
        view->runWorld();
    }
    engine::WorldModel& model() { return level.model; }
    void advance(double seconds, double step = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += step) clock.advanceTime(step);
    }
    int played(const std::string& name) const {
        return static_cast<int>(std::count(sound.played.begin(), sound.played.end(), name));
    }
};

inline std::string physics(const std::string& children,
                           const std::string& attributes = R"(width="1000" height="600")") {
    return engine_test::physics(children + engine_test::kGateAndVevad, attributes);
}

}  // namespace view_test

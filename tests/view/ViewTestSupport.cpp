#include "ViewTestSupport.hpp"

#include "toolkit/flump/FlumpTestSupport.hpp"
#include "view/VevadViewObject.hpp"

namespace view_test {

// Adds the level's pictures at sizes that tests count on: the backgrounds are 64 x 64, which fixes
// the tile grid, and the pick-up and switch particle textures are 4 x 4.
void addMadeUpAssets(KivAssetManager& assets, int frames) {
    auto add = [&](const std::string& name, double w, double h, std::uint32_t argb) {
        assets.addTexture(name, platform::Texture::fromColor(w, h, argb));
    };
    for (const char* prefix :
         {"gem", "scrollAnimation", "hourglassAnimation", "monkIdle", "monkDisappear", "switcherBlue", "switcherRed",
          "switcherYellow", "tile_blue", "tile_red", "tile_yellow", "gate_body", "gate_chain_breaking",
          "gate_initial_fire", "gate_fire_loop", "torch", "fireplace"}) {
        // Frame names end in a number of four digits, so 4 frames of "gem" give "gem0000" to
        // "gem0003". The fixed "000" keeps that width for up to 10 frames.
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
        // Ownership of the document moves into the manager, so a new one is parsed for each name
        // instead of sharing one.
        auto doc = std::make_unique<pugi::xml_document>();
        doc->load_string(kBurst);
        assets.addConfigXML(name, std::move(doc));
    }
}

void addNinjaAssets(KivAssetManager& assets, int frames, const std::map<std::string, int>& frameCounts) {
    auto add = [&](const std::string& name, double w, double h) {
        assets.addTexture(name, platform::Texture::fromColor(w, h, 0xFFFFFFFF));
    };
    for (const char* prefix :
         {"vevadRun", "vevadAttack", "wallSlide", "vevadGrabWeapon", "vevadJumpUp", "vevadJumpDown", "vevadIdleBody",
          "vevadIdleEyesLeft", "vevadIdleEyesRight", "vevadDies", "vevadKnocked", "vevadGoesToGate", "vevadInShadowSta",
          "vevadInShadowEyes", "vevadOnLantern", "club", "axe", "laser"}) {
        auto it = frameCounts.find(prefix);
        // A count given for the clip wins over the general one. With {"club", 0} the loop below
        // adds no texture, and the clip is absent while its neighbours keep their frames.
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
        // The first "20" in the burst text is the value of maxParticles, so this turns a limit of
        // 20 into 7 and leaves the other settings alone.
        if (std::string(name) == "particleSword_sword_hit_axe") text.replace(text.find("20"), 2, "7");
        auto doc = std::make_unique<pugi::xml_document>();
        doc->load_string(text.c_str());
        assets.addConfigXML(name, std::move(doc));
    }
}

FakeFlump::FakeFlump() {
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

void FakeFlump::loadAnimation(const std::string& library, const std::string& mcName, const void* owner,
                              FlumpMovieCallback callBack) {
    // The library name alone decides the counter and the queue, so a test can hold back the
    // bubbles while the crates are answered.
    const bool bubble = library == view::VevadViewObject::MESSAGE_LIBRARY;
    ++(bubble ? bubbleRequests : requests);
    if (mode == Mode::AtOnce) {
        // The callback runs before loadAnimation returns, so the caller has to cope with a movie
        // arriving in the middle of its own set-up.
        callBack(make(mcName));
        return;
    }
    (bubble ? bubbles : pending).push_back({mcName, owner, std::move(callBack)});
}

void FakeFlump::answer(bool withBubbles) {
    answerAll(pending);
    if (withBubbles) answerAll(bubbles);
}

std::shared_ptr<flump::Movie> FakeFlump::make(const std::string& name) {
    if (missing.count(name) != 0) return nullptr;
    return library->createMovie(name);
}

void FakeFlump::answerAll(std::vector<Request>& list) {
    // The queue is emptied before any callback runs. A request made from inside a callback lands
    // in the fresh list and waits for the next answer, and the loop never walks a vector that is
    // growing.
    auto batch = std::move(list);
    list.clear();
    for (auto& r : batch) {
        if (r.owner != nullptr || !honourCancels) r.callBack(make(r.movie));
    }
}

void FakeFlump::cancel(const void* owner) {
    ++cancels;
    for (auto* list : {&pending, &bubbles}) {
        for (auto& r : *list) {
            // A cancelled request stays queued with a null owner instead of being erased. That
            // lets answerAll drop it when honourCancels is true, or call it all the same when it
            // is false.
            if (r.owner == owner) r.owner = nullptr;
        }
    }
}

ViewRig::ViewRig(const std::string& physics, double assetScale, bool withAssets) : level(physics, assetScale) {
    EXPECT_TRUE(level.ok) << level.issues.summary();
    if (withAssets) addMadeUpAssets(assets);
    context.assets = &assets;
    context.flump = &flump;
    context.sound = &sound;
    context.clock = &clock;
    // The scales and service pointers are set before make, which hands the context to the new
    // view. A test that changes the context afterwards calls make again.
    context.constants.ASSETS_SCALE_FACTOR = assetScale;
    context.constants.SCREEN_SCALE_FACTOR = 1;
    make();
}

void ViewRig::make() {
    // The new view is constructed before the old one is released, so for a moment both exist on
    // the same container. The readies counter carries on and is not reset.
    view = std::make_unique<view::WorldView>(level.model, container, context);
    view->addEventListener(view::WorldView::READY, this, [this](platform::Event&) { ++readies; });
}

void ViewRig::run(int levelIndex) {
    view->initialize(levelIndex);
    view->runWorld();
}

}  // namespace view_test

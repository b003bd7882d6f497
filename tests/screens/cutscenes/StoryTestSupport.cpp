/*
 * Builds the movies and pictures that the story tests run on. The constructor puts storyAssets and
 * flump into the manager in place of the base fixture's own, then fills in the configuration and
 * the page pictures; the destructor reverses the swap.
 */
#include "StoryTestSupport.hpp"

#include "toolkit/flump/FlumpTestSupport.hpp"

namespace quorvale::testing {

std::shared_ptr<flump::Library> StoryFlump::library() {
    using namespace flumptest;
    // Each movie is one layer with a single key that shows the dot from frame 0 for the given
    // number of frames, so the clips differ in name and length alone.
    auto clip = [](const std::string& id, int frames) {
        return movie(id, {layer("dot", {key(0, frames, {{"ref", "dot"}})})});
    };
    std::vector<nlohmann::json> movies = {clip("intro_idle", 10), clip("intro_tap", 12), clip("selectAnimation", 6),
                                          clip("FUE_tap", 8)};
    for (int n = 0; n <= 3; ++n) movies.push_back(clip("dailyawardsChest" + std::to_string(n), 8));
    return makeLibrary({{"dot", 0xFFFFD27A}}, movies);
}

StoryFixture::StoryFixture() {
    CommonManager::instance().setAssetManager(&storyAssets);
    CommonManager::instance().setFlumpAnimation(&flump);
    // The base pictures are copied first, so a later color() call with the same name replaces the
    // copy.
    storyAssets.textures = assets.textures;
    storyAssets.add("gameConfig", kGameConfig);
    // Pages a quarter of the stage's width, so the strip is scaled by 2 (stage 400 x 300, scale 1).
    for (const char* page : {"start01", "start02", "start03", "start04", "start05", "start06", "start07", "start08",
                             "end01", "end02", "end03", "end04", "end05", "end06", "end07", "end08", "end09"})
        color(page, 400, 193, 0xFF3050A0);
    color("gradient_cutscenes", 8, 30, 0xFF101020);
}

StoryFixture::~StoryFixture() {
    // Pending work is run while both services are still installed.
    turn();
    CommonManager::instance().setFlumpAnimation(nullptr);
    CommonManager::instance().setAssetManager(&assets);
}

}  // namespace quorvale::testing

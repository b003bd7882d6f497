/*
 * Loads the baked atlas and movie library through the real asset manager, once per asset scale,
 * and looks up each picture name the widgets and hints use. Time moves only when the test advances
 * the manual clock, so loads are polled in bounded loops. The scale-free widths gathered in both
 * passes are compared at the end, which relies on the two passes using the same name order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/assets/KivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "platform/Clock.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Texture.hpp"
#include "play/hints/GestureHintDirectionalAnimation.hpp"
#include "play/hints/GestureHintTapAnimation.hpp"
#include "play/hints/GestureHintUI.hpp"
#include "play/hints/GestureHintWallJumpSwipeAnimation.hpp"
#include "play/hud/GemsUI.hpp"
#include "play/hud/HudAssets.hpp"
#include "play/hud/RegularSwordUI.hpp"
#include "play/hud/TimeSwordUI.hpp"
#include "play/hud/TimeUI.hpp"
#include "play/hud/TopUI.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"
#include "toolkit/flump/Movie.hpp"

using namespace quorvale;

namespace {

// Every picture the HUD and the hints ask for by name.
std::vector<std::string> hudPictures() {
    std::vector<std::string> names = {TopUI::PAUSE_BUTTON,
                                      TopUI::REGULAR_SWORD_ICON,
                                      GemsUI::ICON,
                                      TimeUI::ICON,
                                      TimeSwordUI::BASE,
                                      TimeSwordUI::FILL,
                                      GemsUI::DIGITS + "slash",
                                      TimeUI::DIGITS + "two_points",
                                      GestureHintDirectionalAnimation::FINGER,
                                      GestureHintDirectionalAnimation::ARROW,
                                      GestureHintWallJumpSwipeAnimation::PICTURE};
    // Three digit fonts of ten pictures each join the 11 names above, 41 in all.
    for (int d = 0; d <= 9; ++d) {
        names.push_back(GemsUI::DIGITS + std::to_string(d));
        names.push_back(TimeUI::DIGITS + std::to_string(d));
        names.push_back(RegularSwordUI::DIGITS + std::to_string(d));
    }
    return names;
}

}  // namespace

// At both asset scales the start-up folder holds the atlas "top-ui" with every HUD and hint picture (the
// 2x one twice the size of the 1x one), and the library "fueClips" answers the tap movie of 17 frames.
TEST(HudContent, BakedFoldersHoldEveryNameTheHudAsksFor) {
    const std::string content = QUORVALE_BAKED_CONTENT;
    std::vector<std::pair<std::string, double>> sizes;
    for (double scale : {1.0, 2.0}) {
        // A new clock, runtime and asset manager for each scale keep the 1x textures from
        // answering the 2x lookups.
        auto clock = std::make_shared<platform::ManualClock>();
        platform::Runtime runtime(clock);
        KivAssetManager assets(1.0);
        std::vector<std::string> files;
        for (const auto& file : HudAssets::files(scale)) files.push_back(content + "/" + file);
        const std::string folder = content + "/assets/" + (scale == 2 ? "2" : "1") + "x/common/";
        files.push_back(folder + GestureHintTapAnimation::LIBRARY + ".zip");
        assets.enqueue(files);
        bool loaded = false;
        // The flag latches, so a later call with a smaller ratio cannot clear it.
        assets.loadQueue([&](double ratio) { loaded = loaded || ratio >= 1; });
        // At most 1000 advances, so a load that never completes fails the assertion below instead
        // of hanging.
        for (int i = 0; i < 1000 && !loaded; ++i) runtime.advance(1);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(assets.lastErrors().empty());
        ASSERT_TRUE(assets.hasAtlas(HudAssets::ATLAS)) << scale;
        for (const auto& name : hudPictures()) {
            auto texture = assets.getTexture(name);
            ASSERT_NE(texture, nullptr) << name << " at " << scale << "x";
            // Dividing by the scale makes the widths comparable: 40 at 1x and 80 at 2x both store
            // 40.
            sizes.emplace_back(name, texture->width() / scale);
        }

        KivFlumpAnimationMaster flump(&assets);
        std::shared_ptr<flump::Movie> movie;
        // Kept apart from movie so that an answer of null also ends the wait and then fails the
        // check below.
        bool answered = false;
        flump.loadAnimation(GestureHintTapAnimation::LIBRARY, GestureHintTapAnimation::MOVIE, &movie,
                            [&](std::shared_ptr<flump::Movie> m) {
                                answered = true;
                                movie = std::move(m);
                            });
        for (int i = 0; i < 1000 && !answered; ++i) runtime.advance(1);
        ASSERT_NE(movie, nullptr) << scale;
        EXPECT_EQ(movie->numFrames(), 17);
        EXPECT_DOUBLE_EQ(movie->frameRate(), 24);
        // The movie goes first, then the service, while the asset manager it points to is still
        // alive.
        movie->dispose();
        flump.destroy();
    }
    // With 41 names per pass, entry i of the 1x half pairs with entry 41 + i of the 2x half.
    const std::size_t n = sizes.size() / 2;
    for (std::size_t i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(sizes[i].second, sizes[n + i].second) << sizes[i].first;
}

// The start-up logo splash over our baked logo library: loading, the jingle's timing, the background,
// a picture taken half-way, the end, and every way it must end without the logo.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include "app/sound/SoundClipParams.hpp"

#include <filesystem>

#include "../flump/FlumpTestSupport.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"
#include "toolkit/flump/Movie.hpp"
#include "toolkit/logo/KivLogo.hpp"
#include "toolkit/logo/KivLogoEvent.hpp"

namespace quorvale::flumptest {
namespace {

namespace fs = std::filesystem;

// Records what the logo does with its jingle.
class FakeClip : public ISoundClip {
    SoundClipParams params_;

public:
    // Each call is stored with the runtime's clock time, so a test can check both the order of the
    // calls and the delay before the first one.
    std::vector<std::pair<std::string, std::uint64_t>> calls;
    explicit FakeClip(platform::Runtime& rt) : rt_(rt) {}
    // Drops both callbacks and hands back no channel, so nothing ever reports that the jingle
    // finished. The splash has to reach its end without such a report.
    std::shared_ptr<ISoundClipChannel> play(double, int, double, SoundCallback, SoundCallback) override {
        calls.emplace_back("play", rt_.nowMs());
        return nullptr;
    }
    void stop() override { calls.emplace_back("stop", rt_.nowMs()); }
    void pause() override { calls.emplace_back("pause", rt_.nowMs()); }
    void resume(bool) override { calls.emplace_back("resume", rt_.nowMs()); }
    void mute(bool) override {}
    double volume() const override { return 1; }
    void setVolume(double) override {}
    const std::string& name() const override { return name_; }
    int numChannels() const override { return 0; }
    int type() const override { return SoundDefines::TYPE_SFX; }
    void destroy() override {}
    const SoundClipParams& params() const override { return params_; }
    void setParams(const SoundClipParams& params) override { params_ = params; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.first);
        return out;
    }

private:
    platform::Runtime& rt_;
    std::string name_ = "kivandorLogo";
};

class KivLogoTest : public ::testing::Test {
protected:
    // Keeps the shared stage constants before overwriting them, since they outlive the test and
    // TearDown() must put them back.
    void SetUp() override {
        saved_ = {CommonConstants::STAGE_WIDTH, CommonConstants::STAGE_HEIGHT, CommonConstants::ASSETS_SCALE_FACTOR};
        CommonConstants::STAGE_WIDTH = 480;
        CommonConstants::STAGE_HEIGHT = 800;
        CommonConstants::ASSETS_SCALE_FACTOR = 2;
        clip = std::make_shared<FakeClip>(rt.runtime);
        // The sound service is a function that reads the clip member at the moment it is called;
        // the clip is made first so that it is there whenever the logo asks.
        logo = KivLogo::create(KivLogo::Services{&assets, &master, [this] { return clip; }});
        // With destroyOnLoaded set, the logo is destroyed from inside its own event, while
        // initialize()'s work is still under way.
        logo->addEventListener(KivLogoEvent::ANIMATION_LOADED, this, [this](platform::Event&) {
            ++loaded;
            if (destroyOnLoaded) logo->destroy();
        });
        logo->addEventListener(KivLogoEvent::ANIMATION_END, this, [this](platform::Event& e) {
            // Counted rather than flagged, so that a second end event would show.
            ++ended;
            EXPECT_FALSE(e.bubbles());
        });
    }
    // Some tests have already destroyed the logo by now, so destroy() has to bear a second call.
    void TearDown() override {
        if (logo) logo->destroy();
        CommonConstants::STAGE_WIDTH = saved_[0];
        CommonConstants::STAGE_HEIGHT = saved_[1];
        CommonConstants::ASSETS_SCALE_FACTOR = saved_[2];
    }
    // Steps until the logo movie is there; returns when it came.
    std::uint64_t untilMovie() {
        // Steps of 1 ms make the returned time exact to the millisecond. The loop also stops after
        // 2000 steps or when the splash ends, so callers must check that the movie is really
        // there.
        for (int i = 0; i < 2000 && !logo->logo() && ended == 0; ++i) rt.advance(1);
        return rt.runtime.nowMs();
    }

    // The order of these members matters: they are destroyed from the bottom up, so the clip goes
    // before the runtime it refers to and the master before the asset manager it points to.
    ManualRuntime rt;
    FakeAssetManager assets{QUORVALE_BAKED_CONTENT};
    KivFlumpAnimationMaster master{&assets};
    std::shared_ptr<FakeClip> clip;
    std::shared_ptr<KivLogo> logo;
    int loaded = 0, ended = 0;
    bool destroyOnLoaded = false;
    std::array<double, 3> saved_{};
};

// Owns the captured surface and frees it at the end of the scope. A copy would free the same
// surface twice, so keep one Picture per capture. A null surface from a failed capture may be
// freed too.
struct Picture {
    SDL_Surface* surface;
    ~Picture() { SDL_FreeSurface(surface); }
    std::uint32_t at(int x, int y) const { return platform::testing::pixelAt(surface, x, y); }
};

TEST_F(KivLogoTest, PlaysTheLogoWithItsJingleAndEnds) {
    logo->initialize();
    // The 2x in the folder name goes with the scale factor of 2 set in SetUp().
    EXPECT_EQ(assets.enqueued, std::vector<std::string>{"assets/2x/logo"});
    const std::uint64_t start = untilMovie();
    ASSERT_EQ(loaded, 1);
    ASSERT_TRUE(logo->logo()) << "the baked logo library gives the movie";
    // A reference into the movie the logo holds, so it must not be read after destroy() further
    // down.
    const auto& movie = *logo->logo();
    EXPECT_EQ(movie.numFrames(), 60);
    EXPECT_TRUE(movie.isPlaying());
    // 800 / 900 is about 0.889, and the movie sits at the middle of the 480 x 800 stage: 240, 400.
    EXPECT_NEAR(movie.scale(), 800.0 / 900.0, 1e-9);
    EXPECT_EQ(movie.x(), 240);
    EXPECT_EQ(movie.y(), 400);
    ASSERT_EQ(logo->numChildren(), 2);
    EXPECT_EQ(logo->getChildAt(0)->width(), 480) << "the white background lies behind the movie";

    // The two steps pin the delay to the millisecond: silence 599 ms after the movie came, the
    // jingle at 600.
    rt.advance(599);
    EXPECT_TRUE(clip->calls.empty());
    rt.advance(1);
    ASSERT_EQ(clip->names(), std::vector<std::string>{"play"});
    EXPECT_EQ(clip->calls[0].second - start, KivLogo::kSoundDelayMs);

    // In the background the jingle waits.
    rt.runtime.deactivate();
    rt.runtime.activate();
    EXPECT_EQ(clip->names(), (std::vector<std::string>{"play", "pause", "resume"}));

    for (int i = 0; i < 4000 && ended == 0; ++i) rt.advance(1);
    EXPECT_EQ(ended, 1);
    // 60 frames at 24 a second take 2.5 s, counted from the movie's arrival and so including the
    // steps made above.
    const double seconds = (rt.runtime.nowMs() - start) / 1000.0;
    EXPECT_NEAR(seconds, 60.0 / 24.0, 0.1) << "the movie plays through once";
    // Frames count from 0, so the movie rests on its last one, 59.
    EXPECT_EQ(movie.frame(), 59);
    rt.advance(500);
    EXPECT_EQ(ended, 1) << "ends once";

    logo->destroy();
    EXPECT_EQ(master.animator(KivLogo::LIBRARY), nullptr) << "destroy disposes the logo's library";
    EXPECT_FALSE(logo->logo());
    EXPECT_EQ(logo->numChildren(), 0);
    EXPECT_EQ(clip->names().back(), "stop");
    // The juggler is counted after a little more time, so a timer or movie still running would be
    // found in it.
    rt.advance(20);
    EXPECT_EQ(rt.runtime.juggler().size(), 0u);
}

TEST_F(KivLogoTest, HalfWayPicture) {
    // The stage is black, so the white pixels checked below have to come from the logo's own
    // background.
    auto stage = std::make_shared<platform::Stage>(480, 800, 0x000000);
    platform::WindowOptions options;
    options.width = 480;
    options.height = 800;
    std::string error;
    auto window = platform::Window::create(stage, options, &error);
    ASSERT_NE(window, nullptr) << error;
    platform::testing::pinGraphicsDriver();
    stage->addChild(logo);

    logo->initialize();
    const std::uint64_t start = untilMovie();
    ASSERT_TRUE(logo->logo());
    // 40 * 1000 / 24 is cut to 1666 ms, which at 24 frames a second is frame 39.98; asking for at
    // least 38 leaves room for rounding. The end lies at 2.5 s, so the movie is still running.
    rt.advance(static_cast<std::uint64_t>(40 * 1000 / 24) - (rt.runtime.nowMs() - start));
    ASSERT_GE(logo->logo()->frame(), 38);
    ASSERT_EQ(ended, 0);

    Picture picture{window->capture()};
    ASSERT_NE(picture.surface, nullptr);
    const fs::path shot = fs::path(::testing::TempDir()) / "quorvale-logo-halfway.png";
    // Saved for a person to look at when a check fails. The checks read the surface itself, so
    // they don't depend on the file being written.
    IMG_SavePNG(picture.surface, shot.string().c_str());

    using platform::testing::near;
    EXPECT_TRUE(near(picture.at(4, 4), 0xFFFFFFFF)) << "white background";
    EXPECT_TRUE(near(picture.at(240, 790), 0xFFFFFFFF));
    // Inside the night disc, left of the ninja: dark indigo.
    const std::uint32_t night = picture.at(116, 311);
    // Pixels are packed as 0xAARRGGBB: 0xFF1E1A40 would give r = 0x1E, g = 0x1A, b = 0x40 and pass
    // as dark and more blue than red.
    const int r = (night >> 16) & 0xFF, g = (night >> 8) & 0xFF, b = night & 0xFF;
    EXPECT_LT(r, 0x50);
    EXPECT_LT(g, 0x50);
    EXPECT_GT(b, r) << std::hex << night;
    // The ninja's red headband and the orange letters of the name are drawn.
    auto anyAlong = [&](int y, int x0, int x1, auto test) {
        for (int x = x0; x <= x1; ++x) {
            if (test(picture.at(x, y))) return true;
        }
        return false;
    };
    // The green range sets orange apart: 0xFFFF9900 passes with g = 153, while pure red (g = 0)
    // and yellow (g = 255) fail.
    auto orange = [](std::uint32_t p) {
        const int pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
        return pr > 220 && pg > 110 && pg < 200 && pb < 90;
    };
    bool letters = false;
    // One matching pixel in the whole area is enough, so small shifts in the drawing don't fail
    // the test.
    for (int y = 560; y < 600 && !letters; ++y) letters = anyAlong(y, 60, 420, orange);
    EXPECT_TRUE(letters) << "the name under the disc (picture in " << shot << ")";
    auto red = [](std::uint32_t p) {
        const int pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
        return pr > 180 && pg < 80 && pb < 90;
    };
    bool band = false;
    for (int y = 240; y < 300 && !band; ++y) band = anyAlong(y, 160, 320, red);
    EXPECT_TRUE(band) << "the ninja's headband (picture in " << shot << ")";
    // The stage is local to this test while the logo belongs to the fixture, so the two are parted
    // before the stage goes; TearDown() then destroys the logo.
    stage->removeChild(logo.get());
}

TEST_F(KivLogoTest, DestroyRightAfterLoadedLeavesNothingBehind) {
    destroyOnLoaded = true;
    logo->initialize();
    for (int i = 0; i < 200; ++i) rt.advance(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(logo->logo()) << "no movie requested after the destroy";
    EXPECT_FALSE(logo->soundLogo());
    EXPECT_FALSE(logo->soundScheduled());
    EXPECT_TRUE(clip->calls.empty());
    EXPECT_FALSE(rt.runtime.hasEventListener(platform::Runtime::ACTIVATE));
    EXPECT_FALSE(rt.runtime.hasEventListener(platform::Runtime::DEACTIVATE));
    EXPECT_EQ(master.animator(KivLogo::LIBRARY), nullptr);
    // Goes past the load time-out, because a timer that survived destroy() would send its end
    // event then.
    rt.advance(KivLogo::kLoadTimeoutMs + 100);
    EXPECT_EQ(ended, 0) << "a destroyed logo sends nothing more";
}

TEST_F(KivLogoTest, DestroyWhileTheLibraryLoadsReachesNoOne) {
    logo->initialize();
    while (loaded == 0) rt.advance(1);
    // The loaded event comes before the library is ready, so this is the gap in which the animator
    // exists but the movie does not.
    ASSERT_TRUE(master.animator(KivLogo::LIBRARY));
    EXPECT_EQ(master.animator(KivLogo::LIBRARY)->status(), "loading");
    logo->destroy();
    rt.advance(200);
    EXPECT_FALSE(logo->logo());
    EXPECT_EQ(rt.runtime.juggler().size(), 0u);
    EXPECT_TRUE(clip->calls.empty());
}

TEST_F(KivLogoTest, AMissingOrBrokenLibraryEndsTheSplash) {
    for (const std::string& zip : {std::string(), std::string("not a zip at all")}) {
        // Both rounds share the fixture's counter, so it starts again from 0 for each.
        ended = 0;
        FakeAssetManager empty;  // no logo folder
        if (!zip.empty()) empty.zips[KivLogo::LIBRARY] = zip;
        KivFlumpAnimationMaster service(&empty);
        // No sound service is given here, so the splash must also end without one. The logo is
        // declared after its services and is therefore released before them.
        auto broken = KivLogo::create(KivLogo::Services{&empty, &service, {}});
        broken->addEventListener(KivLogoEvent::ANIMATION_END, this, [this](platform::Event&) { ++ended; });
        broken->initialize();
        rt.advance(200);
        EXPECT_EQ(ended, 1) << (zip.empty() ? "missing" : "broken");
        EXPECT_FALSE(broken->logo());
        broken->destroy();
    }
}

TEST_F(KivLogoTest, ALoadThatNeverAnswersEndsTheSplashAfterTheTimeOut) {
    // The asset queue gives no answer at all, which leaves the time-out as the one way to the end.
    // The two steps check 1 ms before it and 1 ms after it.
    assets.answerQueue = false;
    logo->initialize();
    rt.advance(KivLogo::kLoadTimeoutMs - 1);
    EXPECT_EQ(ended, 0);
    rt.advance(2);
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace quorvale::flumptest

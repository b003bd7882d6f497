#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "DisplayTestSupport.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/Window.hpp"

using namespace quorvale::platform;
using namespace quorvale::platform::testing;

namespace {

struct Frame {
    SDL_Surface* surface;
    explicit Frame(SDL_Surface* s) : surface(s) {}
    ~Frame() { SDL_FreeSurface(surface); }
    std::uint32_t at(int x, int y) const { return pixelAt(surface, x, y); }
};

std::unique_ptr<Window> openWindow(const std::shared_ptr<Stage>& stage, int w, int h,
                                   std::vector<std::string> drivers = {"opengl", "software"}) {
    WindowOptions options;
    options.width = w;
    options.height = h;
    options.renderDrivers = std::move(drivers);
    std::string error;
    auto window = Window::create(stage, options, &error);
    EXPECT_NE(window, nullptr) << error;
    pinGraphicsDriver();
    return window;
}

struct DisplayRender : ::testing::Test {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 100, 0x0000FF);
    std::unique_ptr<Window> window = openWindow(stage, 200, 100);

    Frame frame() { return Frame(window->capture()); }
};

std::shared_ptr<Texture> solid(int w, int h, std::uint32_t argb) {
    std::string error;
    auto t = Texture::fromBytes(pngBytes(w, h, argb), 1.0, &error);
    EXPECT_NE(t, nullptr) << error;
    return t;
}

}  // namespace

TEST(DisplayWindow, HeadlessWindowRunsOnOpenGl) {
    auto stage = std::make_shared<Stage>(1280, 720);
    std::string error;
    auto window = Window::create(stage, {}, &error);
    ASSERT_NE(window, nullptr) << error;
    pinGraphicsDriver();
    EXPECT_EQ(window->rendererName(), "opengl");
    int w = 0, h = 0;
    window->renderer().outputSize(w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_EQ(stage->windowWidth(), 1280);
}

TEST(DisplayWindow, SoftwareRendererIsTheLastResort) {
    auto stage = std::make_shared<Stage>(40, 30, 0x00FF00);
    auto window = openWindow(stage, 40, 30, {"no-such-driver", "software"});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->rendererName(), "software");
    auto q = stage->addChild(std::make_shared<Quad>(10, 10, 0xFF0000));
    Frame f(window->capture());
    EXPECT_EQ(f.at(5, 5), 0xFFFF0000u);
    EXPECT_EQ(f.at(20, 20), 0xFF00FF00u);

    std::string error;
    EXPECT_EQ(Window::create(stage, WindowOptions{.renderDrivers = {"no-such-driver"}}, &error), nullptr);
    EXPECT_NE(error.find("no-such-driver"), std::string::npos) << error;
}

TEST_F(DisplayRender, QuadsImagesAlphaTintClippingAndTransforms) {
    ASSERT_NE(window, nullptr);
    auto red = stage->addChild(std::make_shared<Quad>(60, 60, 0xFF0000));
    red->setPosition(10, 10);
    auto green = stage->addChild(std::make_shared<Image>(solid(40, 40, 0xFF00FF00)));
    green->setPosition(40, 40);
    green->setAlpha(0.5);
    auto clipped = stage->addChild(std::make_shared<Sprite>());
    clipped->setPosition(120, 10);
    clipped->setClipRect(Rectangle(0, 0, 20, 20));
    clipped->addChild(std::make_shared<Quad>(60, 60, 0xFFFF00));
    // A white picture tinted red; a 30×10 bar turned a quarter clockwise about its origin.
    auto tinted = stage->addChild(std::make_shared<Image>(solid(8, 8, 0xFFFFFFFF)));
    tinted->setPosition(180, 80);
    tinted->setColor(0xFF0000);
    auto bar = stage->addChild(std::make_shared<Quad>(30, 10, 0xFFFFFF));
    bar->setPosition(160, 60);
    bar->setRotation(std::numbers::pi / 2);

    Frame f = frame();
    EXPECT_EQ(f.at(5, 5), 0xFF0000FFu);                                        // stage colour
    EXPECT_EQ(f.at(20, 20), 0xFFFF0000u);                                      // red alone
    EXPECT_TRUE(near(f.at(50, 50), 0xFF808000u)) << std::hex << f.at(50, 50);  // half green over red
    EXPECT_TRUE(near(f.at(75, 75), 0xFF008080u)) << std::hex << f.at(75, 75);  // half green over blue
    EXPECT_EQ(f.at(125, 15), 0xFFFFFF00u);                                     // inside the clip
    EXPECT_EQ(f.at(145, 15), 0xFF0000FFu);                                     // the rest of the yellow quad is cut
    EXPECT_EQ(f.at(125, 45), 0xFF0000FFu);
    EXPECT_EQ(f.at(184, 84), 0xFFFF0000u);  // tinted
    EXPECT_EQ(f.at(155, 80), 0xFFFFFFFFu);  // the bar now spans x 150..160, y 60..90
    EXPECT_EQ(f.at(165, 65), 0xFF0000FFu);
    // Hidden objects and objects with no alpha draw nothing.
    red->setVisible(false);
    green->setAlpha(0);
    Frame g = frame();
    EXPECT_EQ(g.at(20, 20), 0xFF0000FFu);
    EXPECT_EQ(g.at(75, 75), 0xFF0000FFu);
}

TEST_F(DisplayRender, AlphaMultipliesDownTheTreeAndAddBlendsAdd) {
    ASSERT_NE(window, nullptr);
    stage->setColor(0x000000);
    auto outer = stage->addChild(std::make_shared<Sprite>());
    outer->setAlpha(0.5);
    auto inner = outer->addChild(std::make_shared<Sprite>());
    inner->setAlpha(0.5);
    inner->addChild(std::make_shared<Quad>(20, 20, 0xFFFFFF));

    auto base = stage->addChild(std::make_shared<Quad>(20, 20, 0xFF0000));
    base->setX(50);
    auto glow = stage->addChild(std::make_shared<Sprite>());
    glow->setBlendMode(BlendMode::Add);
    glow->setX(50);
    glow->addChild(std::make_shared<Quad>(20, 20, 0x00FF00));  // inherits "add" from its parent

    // Nested clips intersect: 0..30 and 20..50 leave 20..30.
    auto clipA = stage->addChild(std::make_shared<Sprite>());
    clipA->setPosition(100, 0);
    clipA->setClipRect(Rectangle(0, 0, 30, 30));
    auto clipB = clipA->addChild(std::make_shared<Sprite>());
    clipB->setClipRect(Rectangle(20, 0, 30, 30));
    clipB->addChild(std::make_shared<Quad>(60, 60, 0xFFFFFF));

    Frame f = frame();
    EXPECT_TRUE(near(f.at(10, 10), 0xFF404040u)) << std::hex << f.at(10, 10);
    EXPECT_EQ(f.at(60, 10), 0xFFFFFF00u);
    EXPECT_EQ(f.at(115, 10), 0xFF000000u);
    EXPECT_EQ(f.at(125, 10), 0xFFFFFFFFu);
    EXPECT_EQ(f.at(135, 10), 0xFF000000u);
}

// A plain rectangle goes out with no texture to sample, yet shows exactly as a white picture tinted the
// same, at every alpha and blend mode, over what lies below.
TEST_F(DisplayRender, PlainRectanglesLookExactlyLikeATintedWhitePicture) {
    ASSERT_NE(window, nullptr);
    auto white = solid(4, 4, 0xFFFFFFFF);
    struct Case {
        double alpha;
        BlendMode mode;
    };
    const Case cases[] = {{1.0, BlendMode::Normal},
                          {0.6, BlendMode::Normal},
                          {0.3, BlendMode::Normal},
                          {1.0, BlendMode::Add},
                          {0.5, BlendMode::Add}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        auto under = stage->addChild(std::make_shared<Quad>(200, 100, 0x3080C0));
        auto plain = stage->addChild(std::make_shared<Quad>(40, 40, 0xC06020));
        auto picture = stage->addChild(std::make_shared<Image>(white));
        picture->setSize(40, 40);
        picture->setColor(0xC06020);
        picture->setX(100);
        for (auto* object : {static_cast<DisplayObject*>(plain.get()), static_cast<DisplayObject*>(picture.get())}) {
            object->setAlpha(c.alpha);
            object->setBlendMode(c.mode);
        }
        Frame f = frame();
        EXPECT_NE(f.at(20, 20), f.at(150, 20)) << "the rectangles are drawn";
        EXPECT_EQ(f.at(20, 20), f.at(120, 20)) << std::hex << f.at(20, 20) << " " << f.at(120, 20);
        for (auto& object : {std::shared_ptr<DisplayObject>(under), std::shared_ptr<DisplayObject>(plain),
                             std::shared_ptr<DisplayObject>(picture)}) {
            object->removeFromParent(true);
        }
    }
}

TEST_F(DisplayRender, TrimmedTexturesSitInsideTheirFrame) {
    ASSERT_NE(window, nullptr);
    // A 10×10 red region whose untrimmed frame is 20×20 with the region 5 in from the top-left.
    auto region = Texture::fromTexture(solid(10, 10, 0xFFFF0000), Rectangle(0, 0, 10, 10), Rectangle(-5, -5, 20, 20));
    auto img = stage->addChild(std::make_shared<Image>(region));
    EXPECT_DOUBLE_EQ(img->width(), 20);
    Frame f = frame();
    EXPECT_EQ(f.at(2, 2), 0xFF0000FFu);
    EXPECT_EQ(f.at(7, 7), 0xFFFF0000u);
    EXPECT_EQ(f.at(17, 17), 0xFF0000FFu);
    // Scaled to twice the size, the region moves and grows with the frame.
    img->setScale(2);
    Frame g = frame();
    EXPECT_EQ(g.at(8, 8), 0xFF0000FFu);
    EXPECT_EQ(g.at(12, 12), 0xFFFF0000u);
    EXPECT_EQ(g.at(28, 28), 0xFFFF0000u);
    EXPECT_EQ(g.at(32, 32), 0xFF0000FFu);
}

TEST_F(DisplayRender, RunsOfTheSameTextureAndBlendGoOutInOneCall) {
    ASSERT_NE(window, nullptr);
    auto tex = solid(4, 4, 0xFFFFFFFF);
    for (int i = 0; i < 50; ++i) {
        auto img = stage->addChild(std::make_shared<Image>(tex));
        img->setPosition(i * 3, i % 7);
    }
    window->renderFrame();
    // One call for all fifty images.
    EXPECT_EQ(window->renderer().stats().drawCalls, 1);
    EXPECT_EQ(window->renderer().stats().quads, 50);

    stage->addChildAt(std::make_shared<Quad>(5, 5), 25);  // another texture in the middle splits the run
    stage->getChildAt(10)->setBlendMode(BlendMode::Add);  // and so does a change of blend mode
    window->renderFrame();
    EXPECT_EQ(window->renderer().stats().drawCalls, 5);
}

TEST_F(DisplayRender, StageIsLetterboxedIntoAWindowOfAnotherShape) {
    ASSERT_NE(window, nullptr);
    auto square = std::make_shared<Stage>(100, 100, 0xFF0000);
    auto w = openWindow(square, 200, 100);
    ASSERT_NE(w, nullptr);
    auto q = square->addChild(std::make_shared<Quad>(50, 50, 0x00FF00));
    Frame f(w->capture());
    EXPECT_EQ(f.at(25, 50), 0xFF000000u);   // bar
    EXPECT_EQ(f.at(175, 50), 0xFF000000u);  // bar
    EXPECT_EQ(f.at(60, 10), 0xFF00FF00u);   // the quad at the stage's top-left, window x 50
    EXPECT_EQ(f.at(120, 80), 0xFFFF0000u);  // stage colour
    // A quad reaching outside the stage is cut at the viewport.
    q->setX(-40);
    Frame g(w->capture());
    EXPECT_EQ(g.at(40, 10), 0xFF000000u);
}

TEST_F(DisplayRender, TexturesComeBackAfterADeviceResetOrANewRenderer) {
    ASSERT_NE(window, nullptr);
    auto tex = solid(8, 8, 0xFFFF00FF);  // made before it is ever drawn
    auto img = stage->addChild(std::make_shared<Image>(tex));
    EXPECT_EQ(frame().at(4, 4), 0xFFFF00FFu);
    EXPECT_TRUE(tex->source()->isUploadedTo(window->renderer()));

    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    window->handleSdlEvent(reset);
    EXPECT_FALSE(tex->source()->isUploadedTo(window->renderer()));
    EXPECT_EQ(frame().at(4, 4), 0xFFFF00FFu);

    // A new window and renderer: the same texture uploads there.
    window.reset();
    auto again = openWindow(stage, 200, 100);
    ASSERT_NE(again, nullptr);
    Frame f(again->capture());
    EXPECT_EQ(f.at(4, 4), 0xFFFF00FFu);
}

// A picture read from a file keeps no copy in memory once it is on the GPU: a lost device, a new renderer
// or a released picture read the file again. One made from bytes has no file and keeps its copy.
TEST_F(DisplayRender, APictureFromAFileKeepsNoCopyOnceUploadedAndReadsItsFileAgain) {
    ASSERT_NE(window, nullptr);
    const auto file = std::filesystem::temp_directory_path() / ("quorvale-render-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(Files::writeAtomic(file, pngBytes(8, 8, 0xFFFF00FF)));
    std::string error;
    auto fromFile = Texture::fromFile(file, 1.0, &error);
    ASSERT_NE(fromFile, nullptr) << error;
    auto fromBytes = solid(8, 8, 0xFF00FFFF);
    stage->addChild(std::make_shared<Image>(fromFile));
    stage->addChild(std::make_shared<Image>(fromBytes))->setPosition(20, 0);
    auto drawsBoth = [&] {
        Frame f = frame();
        return f.at(4, 4) == 0xFFFF00FFu && f.at(24, 4) == 0xFF00FFFFu;
    };
    EXPECT_TRUE(fromFile->source()->hasPixels()) << "kept until uploaded";
    EXPECT_TRUE(drawsBoth());
    EXPECT_FALSE(fromFile->source()->hasPixels());
    EXPECT_TRUE(fromBytes->source()->hasPixels());

    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    window->handleSdlEvent(reset);
    EXPECT_TRUE(drawsBoth()) << "a lost device reads the file again";
    EXPECT_FALSE(fromFile->source()->hasPixels());

    fromFile->source()->release();
    EXPECT_TRUE(fromFile->source()->isReleased());
    EXPECT_EQ(pixelAt(fromFile->source()->surface(), 1, 1), 0xFFFF00FFu) << "surface() reads the file again";
    fromFile->source()->release();
    fromBytes->source()->release();
    EXPECT_TRUE(fromBytes->source()->hasPixels()) << "without a file nothing is released";
    EXPECT_TRUE(drawsBoth());

    // The file now holds a picture of another size: not taken, nothing drawn, nothing broken.
    fromFile->source()->release();
    ASSERT_TRUE(Files::writeAtomic(file, pngBytes(4, 4, 0xFFFFFFFF)));
    Frame f = frame();
    EXPECT_EQ(f.at(4, 4), 0xFF0000FFu);
    EXPECT_EQ(f.at(24, 4), 0xFF00FFFFu);
    std::filesystem::remove(file);
}

// Queued pictures go up a band of rows at a time, in the order queued, each frame within its budget.
TEST_F(DisplayRender, AQueuedPictureGoesUpInBandsWithinEachFramesBudget) {
    ASSERT_NE(window, nullptr);
    Renderer& renderer = window->renderer();
    auto first = solid(16, 8, 0xFF00FF00);  // 64 bytes a row
    auto second = solid(16, 8, 0xFFFF0000);
    first->source()->queueUpload();
    second->source()->queueUpload();
    TextureSource::uploadQueued(renderer, 64 * 3);
    EXPECT_FALSE(first->source()->isUploadedTo(renderer)) << "three rows of eight";
    TextureSource::uploadQueued(renderer, 64 * 3);
    TextureSource::uploadQueued(renderer, 64 * 3);
    EXPECT_TRUE(first->source()->isUploadedTo(renderer));
    EXPECT_FALSE(second->source()->isUploadedTo(renderer)) << "the rest of the budget began the next";

    stage->addChild(std::make_shared<Image>(second));
    stage->addChild(std::make_shared<Image>(first))->setPosition(20, 0);
    Frame f = frame();  // the frame's own budget sends the rest
    EXPECT_TRUE(second->source()->isUploadedTo(renderer));
    EXPECT_EQ(f.at(2, 7), 0xFFFF0000u) << "the last rows are there too";
    EXPECT_EQ(f.at(22, 7), 0xFF00FF00u);
}

TEST_F(DisplayRender, ScreenshotIsAPngOfTheFrame) {
    ASSERT_NE(window, nullptr);
    stage->addChild(std::make_shared<Quad>(50, 50, 0xFF8000));
    auto path = std::filesystem::temp_directory_path() / ("quorvale-shot-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(window->saveScreenshot(path, &error)) << error;
    auto shot = Texture::fromFile(path, 1.0, &error);
    std::filesystem::remove(path);
    ASSERT_NE(shot, nullptr) << error;
    EXPECT_DOUBLE_EQ(shot->width(), 200);
    EXPECT_EQ(pixelAt(shot->source()->surface(), 10, 10), 0xFFFF8000u);
    EXPECT_EQ(pixelAt(shot->source()->surface(), 100, 80), 0xFF0000FFu);
    EXPECT_FALSE(window->saveScreenshot("/nonexistent/dir/shot.png", &error));
}

TEST_F(DisplayRender, RuntimeFramesRenderAndWindowResizesReachTheStage) {
    ASSERT_NE(window, nullptr);
    auto clock = std::make_shared<ManualClock>();
    Runtime runtime(clock);
    window->attach(runtime);
    stage->addChild(std::make_shared<Quad>(10, 10));
    window->renderer().resetStats();
    runtime.advance(17);
    EXPECT_EQ(window->renderer().stats().quads, 1);

    std::vector<int> widths;
    stage->addEventListener(DisplayEvent::RESIZE, this,
                            [&](Event& e) { widths.push_back(e.dataAs<ResizeData>()->width); });
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.windowID = SDL_GetWindowID(window->sdlWindow());
    resized.window.data1 = 400;
    resized.window.data2 = 200;
    runtime.handleSdlEvent(resized);
    EXPECT_EQ(widths, std::vector<int>{400});
    EXPECT_EQ(stage->windowWidth(), 400);
    window->detach();
    window->renderer().resetStats();
    runtime.advance(17);
    EXPECT_EQ(window->renderer().stats().quads, 0);
}

TEST_F(DisplayRender, TextFieldDrawsItsGlyphs) {
    ASSERT_NE(window, nullptr);
    // A one-glyph font: "A" is a white 6×8 block at the page's origin.
    SDL_Surface* page = makeSurface(16, 16, 0x00000000);
    fillRect(page, 0, 0, 6, 8, 0xFFFFFFFF);
    auto pageTexture = Texture::fromBytes(encode(page));
    ASSERT_NE(pageTexture, nullptr);
    const char* xml = R"(<font><info face="Block" size="10"/><common lineHeight="10" base="8"/>
      <chars><char id="65" x="0" y="0" width="6" height="8" xoffset="0" yoffset="1" xadvance="7"/>
      <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="4"/></chars></font>)";
    TextField::registerBitmapFont(BitmapFont::fromXml(xml, pageTexture), "renderBlock");
    auto text = stage->addChild(std::make_shared<TextField>(100, 20, "A A\xE2\x80\xA2", "renderBlock", 10, 0x00FF00));
    text->setHAlign(HAlign::Left);
    text->setVAlign(VAlign::Top);
    Frame f = frame();
    TextField::unregisterBitmapFont("renderBlock");
    EXPECT_EQ(f.at(3, 4), 0xFF00FF00u);   // first A, tinted green
    EXPECT_EQ(f.at(8, 4), 0xFF0000FFu);   // the space
    EXPECT_EQ(f.at(14, 4), 0xFF00FF00u);  // second A at 7 + 4
    EXPECT_EQ(f.at(3, 0), 0xFF0000FFu);   // yoffset 1
    EXPECT_EQ(f.at(20, 4), 0xFF0000FFu);  // the bullet is not in the font
}

TEST_F(DisplayRender, FlattenedSpriteDrawsItsRecordingUntilFlattenedAgain) {
    auto batch = stage->addChild(std::make_shared<Sprite>());
    auto red = batch->addChild(std::make_shared<Image>(solid(20, 20, 0xFFFF0000)));
    auto green = batch->addChild(std::make_shared<Image>(solid(20, 20, 0xFF00FF00)));
    green->setPosition(40, 0);
    red->setScaleX(-1);  // mirrored about its anchor: drawn from x = -20 to 0 inside the sprite
    batch->setPosition(50, 30);
    batch->flatten();
    {
        Frame f = frame();
        EXPECT_TRUE(near(f.at(40, 40), 0xFFFF0000));
        EXPECT_TRUE(near(f.at(95, 40), 0xFF00FF00));
        EXPECT_TRUE(near(f.at(60, 40), 0xFF0000FF));
    }
    EXPECT_EQ(batch->batchSize(), 2u);

    // The children are frozen in the batch; the sprite itself still moves, scales and fades.
    green->setPosition(0, 100);
    batch->setX(60);
    {
        Frame f = frame();
        EXPECT_TRUE(near(f.at(105, 40), 0xFF00FF00));
        EXPECT_TRUE(near(f.at(50, 40), 0xFFFF0000));
    }
    batch->setAlpha(0);
    EXPECT_TRUE(near(frame().at(105, 40), 0xFF0000FF));
    batch->setAlpha(1);

    batch->flatten();  // records anew
    {
        Frame f = frame();
        EXPECT_TRUE(near(f.at(105, 40), 0xFF0000FF));
        EXPECT_TRUE(near(f.at(50, 40), 0xFFFF0000));
    }
    batch->unflatten();
    green->setPosition(40, 0);
    EXPECT_TRUE(near(frame().at(105, 40), 0xFF00FF00));
    EXPECT_EQ(batch->batchSize(), 0u);
}

TEST_F(DisplayRender, FlattenedLevelOfManyTilesGoesOutInOneDrawCall) {
    auto tile = solid(8, 8, 0xFFFFFF00);
    auto batch = stage->addChild(std::make_shared<Sprite>());
    for (int i = 0; i < 100; ++i) {
        auto image = batch->addChild(std::make_shared<Image>(tile));
        image->setPosition((i % 25) * 8, (i / 25) * 8);
    }
    batch->flatten();
    window->renderFrame();
    EXPECT_EQ(window->renderer().stats().quads, 100);
    EXPECT_EQ(window->renderer().stats().drawCalls, 1);
    EXPECT_TRUE(near(frame().at(199, 31), 0xFFFFFF00));
}

TEST_F(DisplayRender, ParticlesDrawTintedQuadsOfTheirTexture) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<particleEmitterConfig>
      <maxParticles value="1"/> <particleLifeSpan value="10"/> <speed value="0"/>
      <startParticleSize value="20"/> <finishParticleSize value="20"/>
      <startColor red="1" green="0" blue="0" alpha="1"/> <finishColor red="1" green="0" blue="0" alpha="1"/>
      </particleEmitterConfig>)"));
    auto config = ParticleConfig::fromXml(doc);
    ASSERT_TRUE(config);
    auto system = stage->addChild(std::make_shared<ParticleSystem>(*config, solid(10, 10, 0xFFFFFFFF)));
    system->setPosition(100, 0);
    system->setEmitterPosition(0, 50);
    system->setEmissionRate(10);
    system->start();
    system->advanceTime(0.5);
    ASSERT_EQ(system->numParticles(), 1);
    Frame f = frame();
    EXPECT_TRUE(near(f.at(100, 50), 0xFFFF0000));  // a 20-point quad centred on the emitter
    EXPECT_TRUE(near(f.at(108, 58), 0xFFFF0000));
    EXPECT_TRUE(near(f.at(115, 50), 0xFF0000FF));
}

// Objects wholly outside the output, or outside the clip rectangle they are drawn in, are never sent;
// one that reaches in by a pixel is. The same holds for the quads of a flattened sprite.
TEST_F(DisplayRender, QuadsOutOfViewAreLeftOut) {
    ASSERT_NE(window, nullptr);
    struct Case {
        double x, y;
        bool sent;
    };
    const Case cases[] = {{-10, 10, false}, {-9, 10, true},   {200, 10, false}, {199, 10, true},
                          {50, -10, false}, {50, 100, false}, {50, 99, true},   {1000, 1000, false}};
    for (const Case& c : cases) {
        auto quad = stage->addChild(std::make_shared<Quad>(10, 10, 0xFF0000));
        quad->setPosition(c.x, c.y);
        window->renderFrame();
        const auto& stats = window->renderer().stats();
        EXPECT_EQ(stats.quads, c.sent ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(stats.culled, c.sent ? 0 : 1) << c.x << "," << c.y;
        quad->removeFromParent(true);
    }

    // Inside a clip rectangle, what lies outside it is left out although it is on the stage.
    auto clipped = stage->addChild(std::make_shared<Sprite>());
    clipped->setClipRect(Rectangle(0, 0, 50, 50));
    for (int i = 0; i < 10; ++i) clipped->addChild(std::make_shared<Quad>(10, 10))->setPosition(i * 20, 0);
    window->renderFrame();
    EXPECT_EQ(window->renderer().stats().quads, 3);
    EXPECT_EQ(window->renderer().stats().culled, 7);
    clipped->removeFromParent(true);

    auto batch = stage->addChild(std::make_shared<Sprite>());
    for (int i = 0; i < 10; ++i) batch->addChild(std::make_shared<Quad>(10, 10))->setPosition(i * 20, 0);
    batch->flatten();
    batch->setX(-120);  // six of ten move off the left edge
    window->renderFrame();
    EXPECT_EQ(window->renderer().stats().quads, 4);
    EXPECT_EQ(window->renderer().stats().culled, 6);
    EXPECT_TRUE(near(frame().at(5, 5), 0xFFFFFFFF));
}

// Plain rectangles, pictures with no transparent pixel and regions marked opaque, at full alpha, are
// drawn without blending; anything that could let the layer below show through still blends.
TEST_F(DisplayRender, OpaqueLayersAreDrawnWithoutBlending) {
    ASSERT_NE(window, nullptr);
    auto opaque = solid(8, 8, 0xFF00FF00);
    auto holed = Texture::fromSurface(makeSurface(8, 8, 0xFF00FF00));
    fillRect(holed->source()->surface(), 3, 3, 1, 1, 0x00000000);
    holed->source()->pixelsChanged();
    auto region = Texture::fromTexture(opaque, Rectangle(0, 0, 4, 4));
    auto holedRegion = Texture::fromTexture(holed, Rectangle(0, 0, 2, 2));  // clear of the hole itself
    auto marked = Texture::fromTexture(holed, Rectangle(0, 0, 2, 2));
    marked->setOpaqueRegion(true);  // as an atlas marks a region whose edges it extruded
    struct Case {
        const char* what;
        std::function<std::shared_ptr<DisplayObject>()> make;
        bool opaque;
    };
    const Case cases[] = {
        {"plain rectangle", [] { return std::make_shared<Quad>(20, 20, 0xFF0000); }, true},
        {"opaque picture", [&] { return std::make_shared<Image>(opaque); }, true},
        {"picture with a transparent pixel", [&] { return std::make_shared<Image>(holed); }, false},
        {"region of an opaque picture", [&] { return std::make_shared<Image>(region); }, true},
        // Filtering at its edges could reach the transparent pixel beside it.
        {"unmarked region of a picture with a transparent pixel", [&] { return std::make_shared<Image>(holedRegion); },
         false},
        {"region marked opaque", [&] { return std::make_shared<Image>(marked); }, true},
        {"half alpha",
         [] {
             auto q = std::make_shared<Quad>(20, 20, 0xFF0000);
             q->setAlpha(0.5);
             return q;
         },
         false},
        {"additive",
         [] {
             auto q = std::make_shared<Quad>(20, 20, 0xFF0000);
             q->setBlendMode(BlendMode::Add);
             return q;
         },
         false},
    };
    for (const Case& c : cases) {
        auto object = stage->addChild(c.make());
        window->renderFrame();
        EXPECT_EQ(window->renderer().stats().quads, 1) << c.what;
        EXPECT_EQ(window->renderer().stats().opaqueQuads, c.opaque ? 1 : 0) << c.what;
        object->removeFromParent(true);
    }

    // Unblended, an opaque layer shows as itself; a translucent one over it still mixes with it.
    auto back = stage->addChild(std::make_shared<Quad>(40, 40, 0xFF0000));
    auto front = stage->addChild(std::make_shared<Quad>(20, 20, 0x00FF00));
    front->setAlpha(0.5);
    Frame f = frame();
    EXPECT_TRUE(near(f.at(30, 30), 0xFFFF0000));
    EXPECT_TRUE(near(f.at(10, 10), 0xFF808000, 4));
    EXPECT_TRUE(near(f.at(100, 50), 0xFF0000FF));
}

// What lies under an opaque layer over the whole view is never sent; a layer that lets anything
// through (translucent, turned, short of an edge) hides nothing.
TEST_F(DisplayRender, AnOpaqueLayerOverTheWholeOutputHidesWhatCameBefore) {
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 5; ++i) stage->addChild(std::make_shared<Quad>(30, 30, 0xFF0000))->setPosition(i * 35, 10);
    auto dim = stage->addChild(std::make_shared<Quad>(200, 100, 0x000000));
    dim->setAlpha(0.5);
    auto cover = stage->addChild(std::make_shared<Quad>(200, 100, 0x00FF00));
    auto top = stage->addChild(std::make_shared<Quad>(10, 10, 0xFFFFFF));
    window->renderFrame();
    EXPECT_EQ(window->renderer().stats().hidden, 6);
    // The cover itself is the frame's clear colour (below).
    EXPECT_EQ(window->renderer().stats().quads, 1);
    {
        Frame f = frame();
        EXPECT_TRUE(near(f.at(20, 20), 0xFF00FF00));
        EXPECT_TRUE(near(f.at(5, 5), 0xFFFFFFFF));
    }

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"translucent", [&] { cover->setAlpha(0.99); }},
        {"short of the right edge", [&] { cover->setWidth(199); }},
        {"turned",
         [&] {
             cover->setPosition(100, 50);
             cover->alignPivot();
             cover->setScale(3);
             cover->setRotation(0.1);
         }},
    };
    for (const Case& c : cases) {
        cover->removeFromParent(true);
        cover = stage->addChildAt(std::make_shared<Quad>(200, 100, 0x00FF00), 6);
        c.change();
        window->renderFrame();
        EXPECT_EQ(window->renderer().stats().hidden, 0) << c.what;
        EXPECT_EQ(window->renderer().stats().quads, 8) << c.what;
    }

    // Inside a clip rectangle it covers only the clip: the row of five inside it is hidden, the dimming
    // layer that reaches below it still shows there.
    cover->removeFromParent(true);
    auto clipped = stage->addChildAt(std::make_shared<Sprite>(), 6);
    clipped->setClipRect(Rectangle(0, 0, 200, 50));
    clipped->addChild(std::make_shared<Quad>(200, 100, 0x00FF00));
    window->renderFrame();
    EXPECT_EQ(window->renderer().stats().hidden, 5);
    EXPECT_EQ(window->renderer().stats().quads, 3);
    Frame f = frame();
    EXPECT_TRUE(near(f.at(20, 20), 0xFF00FF00));
    EXPECT_TRUE(near(f.at(20, 60), 0xFF000080, 4));
}

// A plain rectangle over the whole output that hides everything before it is drawn as the frame's
// clear, in its colour; anything else that covers the output (a picture, a rectangle inside a smaller
// clip, a translucent one) is drawn as a quad, and a frame without one clears in the stage's colour.
TEST_F(DisplayRender, APlainRectangleOverTheWholeOutputIsTheClearColour) {
    ASSERT_NE(window, nullptr);
    // Reaching past the left edge: nothing of it outside the output could show either.
    stage->addChild(std::make_shared<Quad>(60, 60, 0xFF0000))->setPosition(-20, 20);
    auto cover = stage->addChild(std::make_shared<Quad>(200, 100, 0x00FF00));
    stage->addChild(std::make_shared<Quad>(10, 10, 0xFFFFFF));
    window->renderFrame();
    EXPECT_EQ(window->renderer().stats().cleared, 1);
    EXPECT_EQ(window->renderer().stats().hidden, 1);
    EXPECT_EQ(window->renderer().stats().quads, 1);
    {
        Frame f = frame();
        EXPECT_TRUE(near(f.at(100, 50), 0xFF00FF00));
        EXPECT_TRUE(near(f.at(10, 30), 0xFF00FF00));
        EXPECT_TRUE(near(f.at(5, 5), 0xFFFFFFFF));
    }
    // The next frame without it clears in the stage's colour again.
    cover->setVisible(false);
    window->renderFrame();
    EXPECT_EQ(window->renderer().stats().cleared, 0);
    {
        Frame f = frame();
        EXPECT_TRUE(near(f.at(100, 50), 0xFF0000FF));
        EXPECT_TRUE(near(f.at(10, 30), 0xFFFF0000));
    }
    cover->removeFromParent(true);

    auto opaque = solid(8, 8, 0xFF00FF00);
    struct Case {
        const char* what;
        std::function<std::shared_ptr<DisplayObject>()> make;
        int hidden;
    };
    const Case cases[] = {
        {"opaque picture",
         [&] {
             auto image = std::make_shared<Image>(opaque);
             image->setSize(200, 100);
             return image;
         },
         1},
        {"inside a smaller clip",
         [] {
             auto clipped = std::make_shared<Sprite>();
             clipped->setClipRect(Rectangle(0, 0, 200, 99));
             clipped->addChild(std::make_shared<Quad>(200, 100, 0x00FF00));
             return clipped;
         },
         1},
        {"translucent",
         [] {
             auto q = std::make_shared<Quad>(200, 100, 0x00FF00);
             q->setAlpha(0.99);
             return q;
         },
         0},
    };
    for (const Case& c : cases) {
        auto object = stage->addChildAt(c.make(), 1);
        window->renderFrame();
        EXPECT_EQ(window->renderer().stats().cleared, 0) << c.what;
        EXPECT_EQ(window->renderer().stats().hidden, c.hidden) << c.what;
        EXPECT_EQ(window->renderer().stats().quads, 3 - c.hidden) << c.what;
        EXPECT_TRUE(near(frame().at(100, 50), 0xFF00FF00, 4)) << c.what;
        object->removeFromParent(true);
    }
}

// A mostly transparent region drawn as its painted boxes shows the very pixels it shows drawn whole,
// scaled, filtered, flipped and at a fraction of a pixel, over a pattern; turned, it is drawn whole.
TEST_F(DisplayRender, APaintedRegionDrawnAsItsBoxesShowsTheSamePixels) {
    ASSERT_NE(window, nullptr);
    // Two posts apart on a clear picture, and the boxes that hold them with the ring a filter reads.
    auto picture = Texture::fromSurface(makeSurface(24, 12, 0x00000000));
    fillRect(picture->source()->surface(), 2, 1, 3, 10, 0xFFFF8000);
    fillRect(picture->source()->surface(), 18, 3, 2, 8, 0x80FFFFFF);
    picture->source()->pixelsChanged();
    const Rectangle region(0, 0, 24, 12);
    auto whole = Texture::fromTexture(picture, region);
    auto boxed = Texture::fromTexture(picture, region);
    boxed->setPaintedParts({{1.0f / 24, 0.0f, 6.0f / 24, 1.0f}, {17.0f / 24, 2.0f / 12, 21.0f / 24, 1.0f}});
    for (int i = 0; i < 40; ++i) {
        stage->addChild(std::make_shared<Quad>(5, 100, (i % 2) ? 0x204060 : 0xC0A020))->setPosition(i * 5, 0);
    }
    struct Case {
        const char* what;
        std::function<void(DisplayObject&)> place;
        int quads;
    };
    const Case cases[] = {
        {"scaled at a fraction of a pixel",
         [](DisplayObject& o) {
             o.setPosition(10.3, 5.7);
             o.setScale(3.7);
         },
         2},
        {"flipped and stretched",
         [](DisplayObject& o) {
             o.setPosition(190.6, 2.2);
             o.setScaleX(-6.9);
             o.setScaleY(7.3);
         },
         2},
        {"half alpha, additive",
         [](DisplayObject& o) {
             o.setPosition(40.5, 20.25);
             o.setScale(2.5);
             o.setAlpha(0.5);
             o.setBlendMode(BlendMode::Add);
         },
         2},
        {"turned",
         [](DisplayObject& o) {
             o.setPosition(60, 10);
             o.setScale(3);
             o.setRotation(0.3);
         },
         1},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> shown[2];
        int quads[2] = {};
        for (int k = 0; k < 2; ++k) {
            auto image = stage->addChild(std::make_shared<Image>(k == 0 ? whole : boxed));
            c.place(*image);
            window->renderFrame();
            quads[k] = window->renderer().stats().quads + window->renderer().stats().pictured - 40;
            Frame f = frame();
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 200; ++x) shown[k].push_back(f.at(x, y));
            image->removeFromParent(true);
        }
        EXPECT_EQ(quads[0], 1) << c.what;
        EXPECT_EQ(quads[1], c.quads) << c.what;
        int differ = 0, far = 0;
        for (std::size_t i = 0; i < shown[0].size(); ++i) {
            if (shown[0][i] != shown[1][i]) ++differ;
            if (!near(shown[0][i], shown[1][i], 1)) ++far;
        }
        // A pixel's filter weights may round apart by one step where a box's own corners are
        // interpolated: a pixel may then be one level off, never more.
        EXPECT_EQ(far, 0) << c.what;
        EXPECT_LE(differ, 20) << c.what;
    }
}

// A frame start that holds still is copied from a kept picture, with the very pixels drawing it gives;
// a change in it, a new texture or another output size draws it again.
TEST_F(DisplayRender, AStillFrameStartIsKeptAsAPictureWithTheSamePixels) {
    ASSERT_NE(window, nullptr);
    auto picture = solid(16, 16, 0x80FF8000);  // half transparent: blended over what is below
    std::vector<std::shared_ptr<Image>> layer;
    for (int i = 0; i < 6; ++i) {
        auto image = std::make_shared<Image>(picture);
        image->setSize(90, 70);
        image->setPosition(i * 22.5, (i % 3) * 13.25);  // overlapping, off the pixel grid: filtered
        stage->addChild(image);
        layer.push_back(image);
    }
    auto moving = stage->addChild(std::make_shared<Quad>(12, 12, 0x00FFFF));
    auto pixels = [&] {
        Frame f = frame();
        std::vector<std::uint32_t> out;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) out.push_back(f.at(x, y));
        return out;
    };
    // Each frame's state: the quad on top moves every frame, a layer image moves at frame 8.
    auto setFrame = [&](int n) {
        moving->setPosition(n * 7 % 180, 40);
        layer[2]->setX(n >= 8 ? 46.5 : 45.0);
    };
    constexpr int kFrames = 12;
    std::vector<std::vector<std::uint32_t>> drawn;
    window->renderer().setKeepsPictures(false);
    for (int n = 0; n < kFrames; ++n) {
        setFrame(n);
        window->renderFrame();
        drawn.push_back(pixels());
    }
    window->renderer().setKeepsPictures(true);
    std::vector<int> pictured;
    for (int n = 0; n < kFrames; ++n) {
        setFrame(n);
        window->renderFrame();
        pictured.push_back(window->renderer().stats().pictured);
        EXPECT_EQ(pixels(), drawn[n]) << "frame " << n;
    }
    // Each step draws two frames (a capture draws its own). Kept once three frames alike have followed
    // the first: the start that has held is the two images below the one moved in the reference's last
    // frame, then all six; the image moved at step 8 cuts it to two again until all six have held.
    EXPECT_EQ(pictured, (std::vector<int>{0, 2, 6, 6, 6, 6, 6, 6, 2, 2, 6, 6}));

    // A new texture may take a freed one's place: the picture is not used in that frame.
    stage->addChildAt(std::make_shared<Image>(solid(4, 4, 0xFF0000FF)), 0);
    window->renderFrame();
    EXPECT_EQ(window->renderer().stats().pictured, 0);
}

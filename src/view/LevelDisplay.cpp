/*
 * Sets up what a level needs to be drawn on its own, on a manually driven clock. open() builds the
 * runtime, stage and window, then loads the asset folders by advancing the runtime, and last
 * creates the container, which stays null if the window fails. context() hands those services to
 * the views and scales the container, while renderFrame() and screenshot() go straight to the
 * window, so a successful open() must come before all three.
 */
#include "view/LevelDisplay.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "app/assets/KivAssetManager.hpp"
#include "app/core/Trace.hpp"
#include "platform/Clock.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"

namespace quorvale::view {

const std::vector<std::string> LevelDisplay::kFolders = {"assets/{0}x/levelObjects", "assets/{0}x/particles",
                                                         "assets/{0}x/fonts"};

LevelDisplay::LevelDisplay() = default;

LevelDisplay::~LevelDisplay() {
    // The container leaves the stage first, and the animation service goes before the asset
    // manager because it was built on a raw pointer to it.
    if (container_) container_->removeFromParent(true);
    flump_.reset();
    assets_.reset();
    window_.reset();
    runtime_.reset();
}

bool LevelDisplay::open(const std::filesystem::path& content, double assetScale, int width, int height,
                        std::string& error) {
    assetScale_ = assetScale;
    // Offscreen is chosen only when neither a driver nor an X11 or Wayland display is set. It must
    // happen before the window is created, since SDL reads the variable when its video starts.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    clock_ = std::make_shared<platform::ManualClock>();
    runtime_ = std::make_unique<platform::Runtime>(clock_);
    stage_ = std::make_shared<platform::Stage>(width, height);
    stage_->setColor(0x0b0820);
    platform::WindowOptions options;
    options.width = width;
    options.height = height;
    window_ = platform::Window::create(stage_, options, &error);
    if (!window_) return false;

    // Pictures in world units: a 2x texture is twice the size of its 1x one.
    assets_ = std::make_unique<KivAssetManager>(1.0);
    std::string scale = std::to_string(static_cast<int>(assetScale));
    for (std::string folder : kFolders) {
        // The scale is cut to a whole number: 2.0 turns "assets/{0}x/fonts" into
        // "assets/2x/fonts".
        if (auto at = folder.find("{0}"); at != std::string::npos) folder.replace(at, 3, scale);
        std::error_code ec;
        const auto path = content / folder;
        if (!std::filesystem::is_directory(path, ec)) {
            Trace::warning("level display: no folder " + path.string());
            continue;
        }
        assets_->enqueue(std::vector<std::string>{path.string()});
        loaded_.push_back(folder);
    }
    // With no folder found nothing is queued, so waiting is skipped. Otherwise the loop steps the
    // runtime until the progress callback reports 1, giving up after 100000 steps.
    bool done = loaded_.empty();
    if (!done) assets_->loadQueue([&done](double ratio) { done = done || ratio >= 1; });
    for (int i = 0; i < 100000 && !done; ++i) runtime_->advance(1);
    flump_ = std::make_unique<KivFlumpAnimationMaster>(assets_.get());
    container_ = std::make_shared<platform::Sprite>();
    stage_->addChild(container_);
    return true;
}

ViewContext LevelDisplay::context(platform::Juggler& clock, double cameraWidth, double cameraHeight) {
    ViewContext c;
    c.assets = assets_.get();
    c.flump = flump_.get();
    c.clock = &clock;
    c.constants.ASSETS_SCALE_FACTOR = assetScale_;
    double screenScale = 1;
    // The smaller ratio keeps the whole camera in view: a 960 x 640 stage and a 480 x 400 camera
    // give min(2, 1.6) = 1.6.
    if (cameraWidth > 0 && cameraHeight > 0)
        screenScale = std::min(stage_->stageWidth() / cameraWidth, stage_->stageHeight() / cameraHeight);
    c.constants.SCREEN_SCALE_FACTOR = screenScale;
    c.stageWidth = stage_->stageWidth();
    c.stageHeight = stage_->stageHeight();
    if (container_) container_->setScale(screenScale);
    return c;
}

void LevelDisplay::renderFrame() { window_->renderFrame(); }

bool LevelDisplay::screenshot(const std::filesystem::path& path, std::string& error) {
    return window_->saveScreenshot(path, &error);
}

}  // namespace quorvale::view

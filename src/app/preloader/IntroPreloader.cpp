/*
 * Builds the loading screen from two optional pictures and lays it out once, in the constructor,
 * for the given screen size. After that only the bar changes, through progress(), until destroy()
 * takes both parts down.
 */
#include "app/preloader/IntroPreloader.hpp"

#include <algorithm>
#include <string>

#include "app/core/Trace.hpp"
#include "platform/Files.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale {

namespace {
std::shared_ptr<platform::Texture> builtInPicture(const std::string& name) {
    std::string error;
    auto path = platform::Files::applicationFolder() / "app" / (name + ".png");
    auto texture = platform::Texture::fromFile(path, 1.0, &error);
    // The failure ends here as a warning; callers get null and carry on without the picture.
    if (!texture) Trace::warning("IntroPreloader: cannot load " + path.string() + ": " + error);
    return texture;
}
}  // namespace

std::shared_ptr<IntroPreloader> IntroPreloader::create(double screenWidth, double screenHeight) {
    return std::make_shared<IntroPreloader>(builtInPicture("loading_screen"), builtInPicture("loading_screen_bar"),
                                            screenWidth, screenHeight);
}

IntroPreloader::IntroPreloader(std::shared_ptr<platform::Texture> background, std::shared_ptr<platform::Texture> bar,
                               double screenWidth, double screenHeight) {
    // Without a background the screen's own size stands in, which gives a scale of 1.
    double bgWidth = background ? background->width() : screenWidth;
    double bgHeight = background ? background->height() : screenHeight;
    // A 1000 x 2000 background on a 500 x 800 screen gives min(0.5, 0.4) = 0.4. The lower bound of
    // 1 keeps an empty picture from dividing by zero.
    double s = std::min(screenWidth / std::max(1.0, bgWidth), screenHeight / std::max(1.0, bgHeight));
    if (background) {
        background_ = std::make_shared<platform::Image>(std::move(background));
        background_->setScale(s);
        background_->setPosition((screenWidth - background_->width()) / 2.0, 0.0);
        addChild(background_);
    }
    // Made even without a picture, because progress() and destroy() use bar_ unchecked.
    bar_ = std::make_shared<IntroPreloaderBar>(std::move(bar));
    bar_->setScale(s);
    // barWidth() is the unscaled size, hence the factor s: 300 wide at 0.4 is 120, so x is 190 on
    // a 500 wide screen.
    bar_->setPosition((screenWidth - bar_->barWidth() * s) / 2.0, 0.63 * screenHeight);
    addChild(bar_);
}

void IntroPreloader::progress(double percent) { bar_->setProgress(percent); }

void IntroPreloader::destroy() {
    bar_->destroy();
    bar_->removeFromParent(true);
    if (background_) {
        background_->removeFromParent(true);
        background_.reset();
    }
}

}  // namespace quorvale

#pragma once

#include <memory>

#include "app/preloader/IntroPreloaderBar.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale {

// The start-up loading screen: the background picture and the loading bar, both built into the
// application (the "app" folder of the baked content). It lies in the overlay layer, above the game.
//
// Layout for a screen of W x H: s = min(W / background width, H / background height); the background,
// scaled by s, is centred horizontally at the top; the bar, scaled by s, is centred horizontally with
// its top at 0.63 H.
class IntroPreloader : public platform::Sprite {
public:
    // Loads "app/loading_screen.png" and "app/loading_screen_bar.png" from the application folder;
    // a missing picture leaves its part empty (the bar still tracks progress).
    static std::shared_ptr<IntroPreloader> create(double screenWidth, double screenHeight);
    IntroPreloader(std::shared_ptr<platform::Texture> background, std::shared_ptr<platform::Texture> bar,
                   double screenWidth, double screenHeight);

    // The overall loading progress, 0..1, passed to the bar.
    void progress(double percent);
    double currentProgress() const { return bar_->progress(); }
    void activate() {}
    void deactivate() {}
    // Removes the bar and the background and releases both pictures.
    void destroy();

    const std::shared_ptr<IntroPreloaderBar>& bar() const { return bar_; }

private:
    std::shared_ptr<platform::Image> background_;
    std::shared_ptr<IntroPreloaderBar> bar_;
};

}  // namespace quorvale

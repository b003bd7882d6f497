#pragma once

#include <memory>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale {

// The start-up loading bar: the bar picture revealed from the left by a mask as progress grows.
class IntroPreloaderBar : public platform::Sprite {
public:
    explicit IntroPreloaderBar(std::shared_ptr<platform::Texture> barTexture);

    // 0..1; values outside are clamped.
    void setProgress(double ratio);
    double progress() const { return progress_; }
    // The bar picture's own size, whatever the mask shows.
    double barWidth() const { return barWidth_; }
    double barHeight() const { return barHeight_; }
    void destroy();

private:
    std::shared_ptr<platform::Image> bar_;
    double barWidth_ = 0.0;
    double barHeight_ = 0.0;
    double progress_ = 0.0;
};

}  // namespace quorvale

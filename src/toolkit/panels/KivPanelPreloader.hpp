#pragma once

#include <memory>

#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale {

// The loading indicator of a screen: once on the stage, a stage-sized black rectangle at the given
// alpha (it takes every touch) and, when the asset manager has textures named "preloader...", a clip
// of them at 30 frames per second in the middle of the stage, on the animation clock.
class KivPanelPreloader : public platform::Sprite {
public:
    static constexpr double FPS = 30.0;

    explicit KivPanelPreloader(double alpha = 0.1);
    ~KivPanelPreloader() override;

    double backAlpha() const { return backAlpha_; }
    const std::shared_ptr<platform::Quad>& back() const { return back_; }
    const std::shared_ptr<platform::MovieClip>& animation() const { return animation_; }

    // Removes and releases the rectangle and the clip, and takes the clip off the animation clock.
    void destroy();

private:
    void onAddedToStage();

    std::shared_ptr<platform::Quad> back_;
    double backAlpha_;
    std::shared_ptr<platform::MovieClip> animation_;
};

}  // namespace quorvale

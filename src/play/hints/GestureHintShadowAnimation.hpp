#pragma once

#include <memory>

#include "engine/core/Geometry.hpp"
#include "play/hints/GestureHintTapAnimation.hpp"

namespace quorvale {

namespace platform {
class DisplayObjectContainer;
}

// The tap hint over the shadow to tap. startWithParams() keeps the engine layer and the spot in it,
// puts the movie at the step's point, and from then on, every display frame, at the spot converted to
// stage coordinates and divided by the screen scale factor, so that the finger stays on the shadow
// while the camera moves (also while paused). Without a target (start) the movie plays at the hint's
// origin.
class GestureHintShadowAnimation : public GestureHintTapAnimation {
public:
    GestureHintShadowAnimation() = default;
    ~GestureHintShadowAnimation() override;

    void startWithParams(const engine::FueStepData& data) override;
    // Ends the per-frame following, then the tap hint's destroy.
    void destroy() override;

    bool following() const { return following_; }

protected:
    void onMovieAdded() override;

private:
    void follow();

    std::weak_ptr<platform::DisplayObjectContainer> target_;
    engine::Vec2 position_{};
    engine::Vec2 point_{-1, -1};
    bool following_ = false;
};

}  // namespace quorvale

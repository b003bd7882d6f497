#pragma once

#include <memory>

#include "view/DynamicViewObject.hpp"

namespace quorvale::platform {
class DelayedCall;
class MovieClip;
class Sprite;
}  // namespace quorvale::platform

namespace quorvale::view {

// An animated decoration: a 12 fps clip of the level file's picture id. A fire ("fire" anywhere in
// the id) loops from a random frame; anything else stands on its first frame, plays once after 2 to
// 5 s, then restarts from its first frame every 5 s. The decoration never moves. Pausing takes the
// clip off the clock; the timer keeps running.
class DecorAnimationViewObject : public DynamicViewObject {
public:
    static constexpr double kFirstDelayMin = 2.0;
    static constexpr double kFirstDelaySpread = 3.0;
    static constexpr double kRepeatSeconds = 5.0;

    using DynamicViewObject::DynamicViewObject;
    void updateView() override {}
    void destroy() override;

    const std::shared_ptr<platform::MovieClip>& clip() const { return clip_; }

protected:
    void drawContent() override;
    std::vector<std::shared_ptr<platform::IAnimatable>> pausable() const override;

private:
    void replay();
    void cancelTimer();

    std::shared_ptr<platform::Sprite> container_;
    std::shared_ptr<platform::MovieClip> clip_;
    std::shared_ptr<platform::DelayedCall> timer_;
};

}  // namespace quorvale::view

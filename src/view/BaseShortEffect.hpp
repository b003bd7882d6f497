#pragma once

#include <memory>

#include "engine/core/ReusedEvent.hpp"
#include "platform/EventDispatcher.hpp"
#include "view/ShortEffectsEvent.hpp"
#include "view/ViewContext.hpp"

namespace quorvale::platform {
class DisplayObjectContainer;
}

namespace quorvale::view {

// A one-off animation laid over the level at a point of a container; it reports its end with
// "ShortEffectsEvent.animationFinished".
class BaseShortEffect : public platform::EventDispatcher {
public:
    ~BaseShortEffect() override = default;

    virtual void initialize(std::shared_ptr<platform::DisplayObjectContainer> container, double xX, double yY,
                            const ViewContext& context);
    virtual void start() = 0;
    bool finished() const { return finished_; }
    virtual void destroy();

protected:
    void finish();

    std::shared_ptr<platform::DisplayObjectContainer> container_;
    ViewContext context_;
    double xX_ = 0;
    double yY_ = 0;
    bool finished_ = false;

private:
    // Made with the effect: reporting its end allocates nothing.
    engine::ReusedEvent finishedEvent_{ShortEffectsEvent::ANIMATION_FINISHED, ShortEffectFinishedData{}};
};

}  // namespace quorvale::view

#pragma once

#include <memory>

#include "view/StaticAnimatedViewObject.hpp"

namespace quorvale::platform {
class MovieClip;
class Sprite;
}  // namespace quorvale::platform

namespace quorvale::view {

// The exit gate: body and chain on their first frames until openGate(); then the chain breaks, the
// initial fires burn with the body opening, and the looping fires burn until the end of the level.
// No clip is on the clock before the gate opens. A missing clip is skipped and the sequence goes on.
class GateViewObject : public StaticAnimatedViewObject {
public:
    using StaticAnimatedViewObject::StaticAnimatedViewObject;

    void openGate();
    bool gateIsOpened() const { return opened_; }
    void destroy() override;

    struct Clips {
        std::shared_ptr<platform::MovieClip> body, chain, leftInitialFire, rightInitialFire, leftFire, rightFire;
    };
    const Clips& clips() const { return clips_; }

protected:
    void drawContent() override;
    std::vector<std::shared_ptr<platform::IAnimatable>> pausable() const override;

private:
    void onChainBroken();
    void onInitialFireBurnt();
    std::shared_ptr<platform::MovieClip> addClip(const std::string& prefix, double x, double y, bool loop, bool shown);

    std::shared_ptr<platform::Sprite> container_;
    Clips clips_;
    bool opened_ = false;
    // Where the opening is: the clips' ends are listened to from the start and only count in their step.
    enum class Opening { Closed, ChainBreaking, FireStarting, Burning };
    Opening opening_ = Opening::Closed;
};

}  // namespace quorvale::view

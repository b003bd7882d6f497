#pragma once

#include "platform/display/Rectangle.hpp"
#include "toolkit/transitions/PanelTransition.hpp"

namespace quorvale {

// The level select's opening: the screen's clip rectangle starts as a one-pixel line across the
// stage at mid-height and grows to the whole stage in 0.4 s (back ease-out). The clip rectangle stays
// set, covering the stage, when it has finished.
class OpenMaskTransition : public PanelTransition {
public:
    static constexpr double TIME = 0.4;

    explicit OpenMaskTransition(KivPanel* panel);

    void start(Callback callBack) override;
    void destroy() override;

    const platform::Rectangle& targetSize() const { return targetSize_; }

protected:
    virtual void onFinish();
    void stopClipTweens();

    platform::Rectangle targetSize_;
};

}  // namespace quorvale

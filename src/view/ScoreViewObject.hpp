#pragma once

#include <memory>
#include <string>

#include "view/BaseShortEffect.hpp"

namespace quorvale::platform {
class Sprite;
class TextField;
class Tween;
}  // namespace quorvale::platform

namespace quorvale::view {

// The score pop-up: "+" and the points in the bitmap font "result_score", rising and growing from
// nothing (0.3 s, overshooting), rising a little more (0.5 s), fading (0.5 s), then finished. Its
// tweens run on the animation clock and are not paused with the level; without a clock it shows
// nothing and is finished as soon as it starts.
//
// A pop-up may be shown again and again: its holder, text field and tween are made once (by prepare(),
// or by its first start) and reused by each later start, which shows the value it has then.
class ScoreViewObject : public BaseShortEffect {
public:
    static inline const std::string FONT = "result_score";

    explicit ScoreViewObject(double value) : value_(value) {}

    void start() override;
    void destroy() override;
    // Makes what it shows ahead of the first start (after initialize(), with a clock).
    void prepare();
    // Off its layer and its clock, not finished, to be started again (with another value).
    void takeOff();
    void setValue(double value) { value_ = value; }

    // "+" and the value as its shortest decimal text ("+250", "+12.5").
    static std::string textFor(double value);
    const std::shared_ptr<platform::Sprite>& holder() const { return holder_; }
    const std::shared_ptr<platform::TextField>& textField() const { return text_; }

private:
    enum class Next { Rise, Fade, Finish };
    void step(double seconds, double rise, double scale, double alpha, const std::string& transition, Next next);
    void rise();
    void fade();
    void onStepDone();

    double value_;
    std::shared_ptr<platform::Sprite> holder_;
    std::shared_ptr<platform::TextField> text_;
    std::shared_ptr<platform::Tween> tween_;  // each step starts it over
    Next next_ = Next::Rise;
};

}  // namespace quorvale::view

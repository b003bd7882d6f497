#pragma once

#include <memory>
#include <string>

#include "view/BaseShortEffect.hpp"

namespace quorvale::platform {
class Sprite;
class TextField;
}  // namespace quorvale::platform

namespace quorvale::view {

// The score pop-up: "+" and the points in the bitmap font "result_score", rising and growing from
// nothing (0.3 s, overshooting), rising a little more (0.5 s), fading (0.5 s), then finished. Its
// tweens run on the animation clock and are not paused with the level; without a clock it shows
// nothing and is finished as soon as it starts.
class ScoreViewObject : public BaseShortEffect {
public:
    static inline const std::string FONT = "result_score";

    explicit ScoreViewObject(double value) : value_(value) {}

    void start() override;
    void destroy() override;

    // "+" and the value as its shortest decimal text ("+250", "+12.5").
    static std::string textFor(double value);
    const std::shared_ptr<platform::Sprite>& holder() const { return holder_; }
    const std::shared_ptr<platform::TextField>& textField() const { return text_; }

private:
    void step(double seconds, double rise, double scale, double alpha, const std::string& transition,
              void (ScoreViewObject::*next)());
    void rise();
    void fade();

    double value_;
    std::shared_ptr<platform::Sprite> holder_;
    std::shared_ptr<platform::TextField> text_;
};

}  // namespace quorvale::view

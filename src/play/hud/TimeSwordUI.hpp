#pragma once

#include <memory>
#include <string>

#include "platform/display/Rectangle.hpp"
#include "play/hud/BaseUIComponent.hpp"

namespace quorvale {

namespace platform {
class Image;
class Tween;
}  // namespace platform

// The timed-weapon bar: the whole base picture "top-ui-sword" and above it the fill
// "top-ui-sword-maskable-part" in a clipped container. The full clip runs from 25% of the fill's
// width over 75% of it; the clip's width glides (1 s, quadratic ease-out, on the runtime's animation
// clock) to the full width times the share of time left.
class TimeSwordUI : public BaseUIComponent {
public:
    static inline const std::string BASE = "top-ui-sword";
    static inline const std::string FILL = "top-ui-sword-maskable-part";
    static constexpr double kTweenSeconds = 1.0;

    TimeSwordUI() = default;
    ~TimeSwordUI() override;

    // The bar full: the clip at its full rectangle, any running glide stopped.
    void align() override;
    // The share left / from, kept to 0..1; a start of 0 or less (or a value that is not a number)
    // counts as an empty bar. Replaces the previous glide.
    void updateTime(double left, double from);

    const platform::Rectangle& fullClip() const { return fullClip_; }
    const std::shared_ptr<platform::Sprite>& clipped() const { return clipped_; }
    // The running glide, or nullptr.
    const std::shared_ptr<platform::Tween>& tween() const { return tween_; }

    // Stops the glide and releases the pictures.
    void destroy() override;

protected:
    void create() override;

private:
    void stopTween();

    std::shared_ptr<platform::Image> base_;
    std::shared_ptr<platform::Image> fill_;
    std::shared_ptr<platform::Sprite> clipped_;
    std::shared_ptr<platform::Tween> tween_;
    platform::Rectangle fullClip_;
};

}  // namespace quorvale

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Juggler.hpp"
#include "platform/Transitions.hpp"
#include "platform/TweenTarget.hpp"

namespace quorvale::platform {

using TweenGetter = std::function<double()>;
using TweenSetter = std::function<void(double)>;

// Animates numeric properties of one target from their values at the start to given end values over a
// time, along an easing curve. Held by std::shared_ptr and advanced by a Juggler (or by hand).
//
// Timing: the tween waits `delay` seconds, then starts: it calls onStart, reads the start values of its
// properties (not before: whatever moved the target meanwhile counts), and from then on every advance
// sets the properties and calls onUpdate. A cycle takes `totalTime` seconds; with repeats, each further
// cycle follows after `repeatDelay` seconds (with `reverse`, every second cycle runs backwards), and
// onRepeat is called between cycles. At the end of the last cycle the properties hold exactly their end
// values (or their start values after a reversed cycle), onComplete is called once, and the tween is
// complete. Time left over at the end of a cycle carries into the next one. A tween of zero time reaches
// its end on its first advance, even one of zero seconds, so `tween.advanceTime(0)` sets values at once.
//
// A tween whose target is gone finishes silently: no more setters, no callbacks, no next tween. So does
// a stopped one (stop(), or Juggler::removeTweens). A callback may stop or reset its own tween, or
// destroy the target; the tween then does nothing more in that advance.
class Tween final : public IAnimatable {
public:
    // The curve used when none is named: the quadratic ease-out.
    static inline const std::string DEFAULT_TRANSITION = Transitions::EASE_OUT_QUAD;

    // time: seconds of one cycle (negative counts as 0). An unknown transition name throws
    // std::invalid_argument.
    Tween(TweenTarget target, double time, const std::string& transition = DEFAULT_TRANSITION);
    Tween(TweenTarget target, double time, Transition transition);
    ~Tween() override = default;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Starts over as a new tween: properties, options, callbacks and the next tween are cleared.
    Tween& reset(TweenTarget target, double time, const std::string& transition = DEFAULT_TRANSITION);
    Tween& reset(TweenTarget target, double time, Transition transition);

    // A named property of an ITweenable target. Animating the same name again changes its end value.
    // std::invalid_argument when the target is not tweenable by name or (while it is alive) has no such
    // property.
    Tween& animate(const std::string& property, double endValue);
    // A plain field, read and written through the given functions (std::invalid_argument when one is
    // empty). Only called while the target is alive.
    Tween& animate(TweenGetter getter, TweenSetter setter, double endValue);
    Tween& moveTo(double x, double y);  // "x", "y"
    Tween& scaleTo(double scale);       // "scaleX", "scaleY"
    Tween& fadeTo(double alpha);        // "alpha"
    Tween& rotateTo(double rotation);   // "rotation"

    // Seconds to wait before starting; set while waiting, the time already waited counts.
    Tween& setDelay(double seconds);
    // Number of cycles: 0 repeats endlessly; default 1. std::invalid_argument when negative.
    Tween& setRepeatCount(int count);
    Tween& setRepeatDelay(double seconds);
    // Every second cycle runs backwards (a yoyo).
    Tween& setReverse(bool reverse);
    // Values are rounded to whole numbers before they are set.
    Tween& setRoundToInt(bool round);
    Tween& setTransition(const std::string& name);
    Tween& setTransition(Transition transition);

    Tween& setOnStart(std::function<void()> call);
    Tween& setOnUpdate(std::function<void()> call);
    Tween& setOnRepeat(std::function<void()> call);
    Tween& setOnComplete(std::function<void()> call);
    // Added to the juggler that ran this tween when this one completes (not when it is stopped).
    Tween& setNextTween(std::shared_ptr<Tween> next);

    void advanceTime(double seconds) override;
    bool isFinished() const override { return complete_ || stopped_; }

    // Ends the tween where it stands: no more setters, no callbacks, no next tween.
    void stop();
    // A paused tween ignores the time that passes and resumes where it stood.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    const TweenTarget& target() const { return target_; }
    double totalTime() const { return totalTime_; }
    // Seconds into the current cycle; 0 while waiting.
    double currentTime() const;
    // The eased progress of the last update (0 before the start).
    double progress() const { return progress_; }
    // True once the last cycle has reached its end.
    bool isComplete() const { return complete_; }
    bool isStopped() const { return stopped_; }
    bool isStarted() const { return started_; }
    // The index of the running cycle (0 for the first).
    int currentCycle() const { return cycle_; }
    // Whether this tween animates the named property.
    bool animates(const std::string& property) const;

    double delay() const { return delay_; }
    int repeatCount() const { return repeatCount_; }
    double repeatDelay() const { return repeatDelay_; }
    bool reverse() const { return reverse_; }
    bool roundToInt() const { return roundToInt_; }
    // The curve's name; empty for a curve given as a function.
    const std::string& transitionName() const { return transitionName_; }
    const std::shared_ptr<Tween>& nextTween() const { return nextTween_; }

private:
    struct Property {
        std::string name;  // empty for a plain field
        TweenGetter get;
        TweenSetter set;
        double start = 0.0;
        double end = 0.0;
        bool hasStart = false;
        bool valid = true;
    };

    void init(TweenTarget target, double time);
    void apply(double progress, std::uint64_t generation);
    // True when a callback (or setter) stopped, reset or finished this tween.
    bool interrupted(std::uint64_t generation) const { return generation != generation_ || stopped_; }
    void finishSilently() { stopped_ = true; }

    TweenTarget target_;
    double totalTime_ = 0.0;
    Transition transition_;
    std::string transitionName_;
    std::vector<Property> properties_;

    double delay_ = 0.0;
    int repeatCount_ = 1;
    double repeatDelay_ = 0.0;
    bool reverse_ = false;
    bool roundToInt_ = false;

    std::function<void()> onStart_;
    std::function<void()> onUpdate_;
    std::function<void()> onRepeat_;
    std::function<void()> onComplete_;
    std::shared_ptr<Tween> nextTween_;

    double current_ = 0.0;  // seconds into the current cycle; negative while waiting
    int cycle_ = 0;
    double progress_ = 0.0;
    bool started_ = false;
    bool complete_ = false;
    bool stopped_ = false;
    bool paused_ = false;
    std::uint64_t generation_ = 0;  // changes with every reset
};

}  // namespace quorvale::platform

/*
 * Runs one tween's timeline. advanceTime spends the given seconds in a loop, cycle by cycle: it
 * turns the time within the cycle into a ratio, sends that through the curve and has apply write
 * the resulting values. current_ serves both phases, negative while waiting and 0 to totalTime_
 * while running. Callbacks, getters and setters may stop or reset the tween in the middle of an
 * advance, so the generation read on entry is compared with generation_ before work goes on.
 */
#include "platform/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quorvale::platform {

namespace {

// Frame times are summed in floating point, so a cycle whose end is this close counts as ended: a 0.8 s
// tween advanced by eight steps of 0.1 s (which sum to 0.7999999999999999) ends on the eighth.
constexpr double kTimeEpsilon = 1e-9;

double nonNegative(double seconds) { return seconds > 0.0 ? seconds : 0.0; }  // also NaN

}  // namespace

Tween::Tween(TweenTarget target, double time, const std::string& transition) {
    reset(std::move(target), time, transition);
}

Tween::Tween(TweenTarget target, double time, Transition transition) {
    reset(std::move(target), time, std::move(transition));
}

Tween& Tween::reset(TweenTarget target, double time, const std::string& transition) {
    Transition curve = Transitions::get(transition);  // throws before anything changes
    init(std::move(target), time);
    transition_ = std::move(curve);
    transitionName_ = transition;
    return *this;
}

Tween& Tween::reset(TweenTarget target, double time, Transition transition) {
    if (!transition) throw std::invalid_argument("Tween: empty transition function");
    init(std::move(target), time);
    transition_ = std::move(transition);
    transitionName_.clear();
    return *this;
}

void Tween::init(TweenTarget target, double time) {
    // Lets an advanceTime or apply still on the stack notice that a callback reset the tween. It
    // is counted up rather than cleared, so the new value differs from the one they hold.
    ++generation_;
    target_ = std::move(target);
    totalTime_ = nonNegative(time);
    properties_.clear();
    delay_ = 0.0;
    repeatCount_ = 1;
    repeatDelay_ = 0.0;
    reverse_ = false;
    roundToInt_ = false;
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onRepeat_ = nullptr;
    onComplete_ = nullptr;
    nextTween_ = nullptr;
    current_ = 0.0;
    cycle_ = 0;
    progress_ = 0.0;
    started_ = false;
    complete_ = false;
    stopped_ = false;
    paused_ = false;
}

Tween& Tween::animate(const std::string& property, double endValue) {
    if (!target_.isTweenable()) {
        throw std::invalid_argument("Tween: property \"" + property + "\" needs a target that is tweenable by name");
    }
    if (auto object = target_.lockTweenable()) {
        double probe = 0.0;
        if (!object->getTweenProperty(property, probe)) {
            throw std::invalid_argument("Tween: the target has no property \"" + property + "\"");
        }
    }
    for (auto& p : properties_) {
        if (p.name == property) {
            // A start value already read is kept, so a change in mid-run makes the value jump:
            // from 0 towards 10 at progress 0.5 it stands at 5, and with a new end of 20 the next
            // update at that progress sets 10.
            p.end = endValue;
            return *this;
        }
    }
    Property p;
    p.name = property;
    p.end = endValue;
    properties_.push_back(std::move(p));
    return *this;
}

Tween& Tween::animate(TweenGetter getter, TweenSetter setter, double endValue) {
    if (!getter || !setter) throw std::invalid_argument("Tween: a plain field needs a getter and a setter");
    Property p;
    p.get = std::move(getter);
    p.set = std::move(setter);
    p.end = endValue;
    // Plain fields have no name to compare, so a second call for the same field adds a second
    // entry, which is written after the first.
    properties_.push_back(std::move(p));
    return *this;
}

Tween& Tween::moveTo(double x, double y) { return animate("x", x).animate("y", y); }
Tween& Tween::scaleTo(double scale) { return animate("scaleX", scale).animate("scaleY", scale); }
Tween& Tween::fadeTo(double alpha) { return animate("alpha", alpha); }
Tween& Tween::rotateTo(double rotation) { return animate("rotation", rotation); }

Tween& Tween::setDelay(double seconds) {
    double delay = nonNegative(seconds);
    // current_ + delay_ is the time already waited. After 0.5 s of a 2 s delay current_ is -1.5; a
    // new delay of 3 makes it -2.5, and one of 0.2 would give 0.3, which is cut to 0 so that the
    // tween starts at its beginning.
    if (!started_) current_ = std::min(0.0, current_ + delay_ - delay);
    delay_ = delay;
    return *this;
}

Tween& Tween::setRepeatCount(int count) {
    if (count < 0) throw std::invalid_argument("Tween: negative repeat count");
    repeatCount_ = count;
    return *this;
}

Tween& Tween::setRepeatDelay(double seconds) {
    repeatDelay_ = nonNegative(seconds);
    return *this;
}

Tween& Tween::setReverse(bool reverse) {
    reverse_ = reverse;
    return *this;
}

Tween& Tween::setRoundToInt(bool round) {
    roundToInt_ = round;
    return *this;
}

Tween& Tween::setTransition(const std::string& name) {
    transition_ = Transitions::get(name);
    transitionName_ = name;
    return *this;
}

Tween& Tween::setTransition(Transition transition) {
    if (!transition) throw std::invalid_argument("Tween: empty transition function");
    transition_ = std::move(transition);
    transitionName_.clear();
    return *this;
}

Tween& Tween::setOnStart(std::function<void()> call) {
    onStart_ = std::move(call);
    return *this;
}

Tween& Tween::setOnUpdate(std::function<void()> call) {
    onUpdate_ = std::move(call);
    return *this;
}

Tween& Tween::setOnRepeat(std::function<void()> call) {
    onRepeat_ = std::move(call);
    return *this;
}

Tween& Tween::setOnComplete(std::function<void()> call) {
    onComplete_ = std::move(call);
    return *this;
}

Tween& Tween::setNextTween(std::shared_ptr<Tween> next) {
    nextTween_ = std::move(next);
    return *this;
}

void Tween::stop() { stopped_ = true; }

double Tween::currentTime() const { return std::max(0.0, current_); }

bool Tween::animates(const std::string& property) const {
    return std::any_of(properties_.begin(), properties_.end(),
                       [&](const Property& p) { return !p.name.empty() && p.name == property; });
}

// Sets the properties in the order they were added. Returns early when a getter or setter
// interrupts the tween or its target goes away; advanceTime repeats both tests to find out.
void Tween::apply(double progress, std::uint64_t generation) {
    auto object = target_.lockTweenable();  // keeps the target alive while its setters run
    for (auto& p : properties_) {
        if (!p.hasStart) {
            // Read at the first update, after onStart: a property added to a running tween starts
            // from where it stands then.
            p.hasStart = true;
            if (p.name.empty()) {
                p.start = p.get();
            } else {
                // A name that can't be read marks the property invalid, and later updates skip it
                // instead of throwing.
                p.valid = object && object->getTweenProperty(p.name, p.start);
            }
            // A reset clears properties_, which leaves p dangling and the loop's iterators
            // invalid, so this must return before either is used again.
            if (interrupted(generation) || !target_.alive()) return;
        }
        if (!p.valid) continue;
        // The endpoints are set exactly: start + (end - start) * 1 is not always end in floating point.
        double value = progress == 1.0 ? p.end : progress == 0.0 ? p.start : p.start + (p.end - p.start) * progress;
        // Endpoints are rounded as well: an end value of 2.6 lands on 3. Halves go away from zero,
        // so -2.5 becomes -3.
        if (roundToInt_) value = std::round(value);
        if (p.name.empty()) {
            p.set(value);
        } else if (object) {
            object->setTweenProperty(p.name, value);
        }
        if (interrupted(generation) || !target_.alive()) return;
    }
}

void Tween::advanceTime(double seconds) {
    if (paused_ || isFinished()) return;
    const std::uint64_t generation = generation_;
    double left = nonNegative(seconds);
    for (;;) {
        // True only from the second turn on, when something called during the last cycle paused
        // the tween; the time left is then dropped.
        if (paused_) return;
        if (!target_.alive()) return finishSilently();

        // One step may cover the wait and the run together. With a delay of 0.5, a cycle of 1 and
        // 2 seconds to spend, step is 1.5 and 0.5 is left for the next cycle.
        double step = std::min(left, totalTime_ - current_);
        current_ += step;
        left -= step;
        if (totalTime_ - current_ <= kTimeEpsilon) current_ = totalTime_;
        // The same tolerance at the end of a wait: a remainder of -1e-12 would otherwise put the
        // start off until the next advance.
        if (current_ < 0.0 && current_ > -kTimeEpsilon) current_ = 0.0;
        if (current_ < 0.0) return;  // still waiting for the start or the next cycle

        if (!started_) {
            // Set before onStart runs, so a setDelay made inside it no longer moves current_.
            started_ = true;
            if (onStart_) {
                // Calls a copy, because the callback may reset the tween or replace onStart_,
                // which would destroy the function while it runs. The other callbacks are copied
                // for the same reason.
                auto call = onStart_;
                call();
                if (interrupted(generation)) return;
                if (!target_.alive()) return finishSilently();
            }
        }

        // A cycle of zero time counts as being at its end, which also avoids 0 / 0.
        double ratio = totalTime_ > 0.0 ? current_ / totalTime_ : 1.0;
        // A reversed cycle runs the same curve backwards in time, from the end values to the start ones.
        bool reversedCycle = reverse_ && cycle_ % 2 == 1;
        // In a reversed cycle ratio 0.25 is looked up at 0.75, where the default curve gives
        // 0.9375; at ratio 1 a built-in curve returns 0 and the start values are set exactly.
        progress_ = transition_(reversedCycle ? 1.0 - ratio : ratio);
        apply(progress_, generation);
        if (interrupted(generation)) return;
        if (!target_.alive()) return finishSilently();
        if (onUpdate_) {
            auto call = onUpdate_;
            call();
            if (interrupted(generation)) return;
        }
        if (current_ < totalTime_) return;  // mid-cycle: all the time is used

        bool more = repeatCount_ == 0 || cycle_ + 1 < repeatCount_;
        if (!more) {
            // Set before onComplete, so the callback sees a complete tween, and a reset made
            // inside it isn't overwritten afterwards.
            complete_ = true;
            if (onComplete_) {
                auto call = onComplete_;
                call();
            }
            return;
        }
        // Counted before onRepeat, so currentCycle already names the coming cycle there.
        ++cycle_;
        // The pause between cycles uses the same negative range as the first delay; with no repeat
        // delay the next cycle begins at 0.
        current_ = -repeatDelay_;
        if (onRepeat_) {
            auto call = onRepeat_;
            call();
            if (interrupted(generation)) return;
        }
        // A cycle that takes no time at all runs once per advance, not endlessly.
        if (left <= 0.0 || totalTime_ + repeatDelay_ <= 0.0) return;
    }
}

}  // namespace quorvale::platform

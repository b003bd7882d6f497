#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/EventDispatcher.hpp"
#include "platform/Transitions.hpp"
#include "platform/TweenTarget.hpp"

namespace quorvale::platform {

// Anything the animation clock advances: tweens, delayed calls, clips, movies, particles.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    // seconds: the animation time that passed since the last call.
    virtual void advanceTime(double seconds) = 0;
    // True once the object has nothing more to do: the juggler then drops it.
    virtual bool isFinished() const { return false; }
};

// A call made once the animation clock has advanced by a delay, optionally repeated.
class DelayedCall final : public IAnimatable {
public:
    DelayedCall(std::function<void()> call, double delaySeconds, int repeatCount = 1);
    void advanceTime(double seconds) override;
    bool isFinished() const override { return repeatCount_ == 0; }
    // Stops it for good; the juggler drops it on its next advance.
    void cancel() { repeatCount_ = 0; }
    // Makes it over as a new call (the juggler reuses calls nobody holds any more).
    void rearm(std::function<void()> call, double delaySeconds, int repeatCount);

private:
    std::function<void()> call_;
    double delay_;
    double elapsed_ = 0.0;
    int repeatCount_;  // 0: done; negative: endless
};

class Tween;

// The animation clock: advances every object added to it with the elapsed seconds, in the order they
// were added. Objects added during an advance first move on the next one. A removed object is never
// advanced again, even within the advance that removed it.
class Juggler : public IAnimatable {
public:
    Juggler() = default;
    ~Juggler() override = default;

    void add(std::shared_ptr<IAnimatable> object);
    void remove(const IAnimatable* object);
    bool contains(const IAnimatable* object) const;
    // Removes every object for which the predicate holds.
    void removeIf(const std::function<bool(IAnimatable&)>& predicate);
    void purge();

    // Delayed calls come from a pool: a call is reused once only the juggler holds it (no caller's
    // handle left, off the clock), so a handle never controls another call than its own.
    std::shared_ptr<DelayedCall> delayCall(std::function<void()> call, double delaySeconds);
    // Makes room for this many objects on the clock and this many pooled calls, so that the first ones
    // of a level allocate nothing either.
    void reserve(std::size_t objects, std::size_t calls);
    // Calls every interval seconds, repeatCount times (0: until cancelled).
    std::shared_ptr<DelayedCall> repeatCall(std::function<void()> call, double intervalSeconds, int repeatCount = 0);

    // Tweens (include "platform/Tween.hpp" to set them up). tween() makes a tween of the target with
    // the quadratic ease-out unless another curve is named, adds it, and hands it back. A completed
    // tween's next tween is added when the completed one is dropped, and first moves on the next advance.
    std::shared_ptr<Tween> tween(TweenTarget target, double time,
                                 const std::string& transition = Transitions::EASE_OUT_QUAD);
    std::shared_ptr<Tween> tween(TweenTarget target, double time, Transition transition);
    // Stops and removes every tween of the object (found by its identity), here and not in nested
    // jugglers. A stopped tween calls nothing more, even when this runs inside one of its callbacks.
    // (remove() only takes a tween off this clock; it can be added again and goes on where it stood.)
    void removeTweens(const TweenTarget& target);
    // Only the tweens of the object that animate the named property.
    void removeTweens(const TweenTarget& target, const std::string& property);
    // Whether a running tween of the object (one that is not finished and whose target is alive) is here.
    bool containsTweens(const TweenTarget& target) const;
    // The running tweens of the object, in the order they were added.
    std::vector<std::shared_ptr<Tween>> tweensOf(const TweenTarget& target) const;

    // Advances every object, then drops those that are finished.
    void advanceTime(double seconds) override;
    double elapsedTime() const { return elapsed_; }
    std::size_t size() const;

private:
    struct Slot {
        std::shared_ptr<IAnimatable> object;
        bool removed = false;
    };
    std::shared_ptr<DelayedCall> pooledCall(std::function<void()> call, double delaySeconds, int repeatCount);
    std::shared_ptr<Slot> makeSlot(std::shared_ptr<IAnimatable> object);
    // Slots taken off the clock go to the spares once no advance holds them any more.
    void recycleSlots();

    std::vector<std::shared_ptr<Slot>> slots_;
    // The slots an advance goes over, kept from one advance to the next so that it allocates nothing
    // once grown; an advance from inside another one uses a list of its own.
    std::vector<std::shared_ptr<Slot>> advancing_;
    std::vector<std::shared_ptr<Slot>> dropped_;
    std::vector<std::shared_ptr<Slot>> spareSlots_;
    std::vector<std::shared_ptr<DelayedCall>> calls_;
    bool inAdvance_ = false;
    double elapsed_ = 0.0;
};

}  // namespace quorvale::platform

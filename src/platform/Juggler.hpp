#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/EventDispatcher.hpp"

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

private:
    std::function<void()> call_;
    double delay_;
    double elapsed_ = 0.0;
    int repeatCount_;  // 0: done; negative: endless
};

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

    std::shared_ptr<DelayedCall> delayCall(std::function<void()> call, double delaySeconds);

    // Advances every object, then drops those that are finished.
    void advanceTime(double seconds) override;
    double elapsedTime() const { return elapsed_; }
    std::size_t size() const;

private:
    struct Slot {
        std::shared_ptr<IAnimatable> object;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    double elapsed_ = 0.0;
};

}  // namespace quorvale::platform

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "analytics/telemetry/TrackingContext.hpp"
#include "platform/EventDispatcher.hpp"
#include "platform/Timer.hpp"

namespace quorvale::telemetry {

// Work handed to the builder; announces "complete" once it has run.
class IAsyncAction : public platform::EventDispatcher {
public:
    static inline const std::string COMPLETE = "complete";
    virtual void execute() = 0;
    virtual void destroy() = 0;
    virtual bool isComplete() const = 0;
};

class BackgroundAction : public IAsyncAction {
public:
    explicit BackgroundAction(std::function<void()> work) : work_(std::move(work)) {}
    void execute() override;
    void destroy() override { work_ = nullptr; }
    bool isComplete() const override { return complete_; }

private:
    std::function<void()> work_;
    bool complete_ = false;
};

// Runs the pending actions oldest first on a repeating tick, off the callers' path. A tick stops
// starting actions once RUN_ACTION_TIME of work has passed; the rest wait for the next tick. In debug
// mode an action runs at once, inside addAction.
class BackgroundWorker {
public:
    static constexpr std::uint64_t SLEEP_TIME = 500;
    static constexpr std::uint64_t RUN_ACTION_TIME = 500;

    // workClock: milliseconds of real work time (tests give their own); the tick itself runs on the
    // runtime's clock.
    BackgroundWorker(const ITrackingContext& context, platform::Runtime& runtime,
                     std::function<std::uint64_t()> workClock = {});

    void addAction(std::shared_ptr<IAsyncAction> action);
    // One tick's work.
    void tick();
    // Every pending action now, whatever the time they take (the exit drain).
    void runAll();
    std::size_t pendingCount() const { return pending_.size(); }

private:
    void run(const std::shared_ptr<IAsyncAction>& action);

    const ITrackingContext& context_;
    std::function<std::uint64_t()> workClock_;
    std::deque<std::shared_ptr<IAsyncAction>> pending_;  // oldest first
    platform::Timer timer_;
};

}  // namespace quorvale::telemetry

/*
 * Keeps a queue of deferred actions and works it off on a repeating timer, so that callers of
 * addAction need not wait for the work. Both tick and runAll take actions off the front and hand
 * them to run, which keeps an action's std::exception from stopping the others; only tick watches
 * the clock. Debug mode uses neither the queue nor run.
 */
#include "analytics/telemetry/BackgroundWorker.hpp"

#include <chrono>

#include "analytics/telemetry/Diagnostics.hpp"

namespace quorvale::telemetry {

void BackgroundAction::execute() {
    // A work that throws leaves complete_ false and announces nothing, since both steps come after
    // it.
    if (work_) work_();
    complete_ = true;
    dispatchEventWith(COMPLETE);
}

namespace {
std::uint64_t steadyMs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}
}  // namespace

BackgroundWorker::BackgroundWorker(const ITrackingContext& context, platform::Runtime& runtime,
                                   std::function<std::uint64_t()> workClock)
    : context_(context), workClock_(workClock ? std::move(workClock) : steadyMs), timer_(SLEEP_TIME, 0, &runtime) {
    timer_.addEventListener(platform::Timer::TIMER, this, [this](platform::Event&) { tick(); });
    timer_.start();
}

void BackgroundWorker::addAction(std::shared_ptr<IAsyncAction> action) {
    if (context_.isDebugMode()) {
        // Does not go through run, so an exception from the action reaches the caller.
        action->execute();
        action->destroy();
        return;
    }
    pending_.push_back(std::move(action));
}

void BackgroundWorker::run(const std::shared_ptr<IAsyncAction>& action) {
    try {
        action->execute();
    } catch (const std::exception& e) {
        Diagnostics::write(std::string("BackgroundWorker => start :: ") + e.what());
    }
    action->destroy();
}

void BackgroundWorker::tick() {
    const std::uint64_t start = workClock_();
    while (!pending_.empty()) {
        auto action = std::move(pending_.front());
        pending_.pop_front();
        run(action);
        const std::uint64_t elapsed = workClock_() - start;
        // The budget is checked after each action, so a tick runs at least one if any is pending:
        // at 300 ms it takes the next, and if that one ends at 700 ms it stops there.
        if (elapsed > RUN_ACTION_TIME && !pending_.empty()) {
            Diagnostics::write("BackgroundWorker => start :: time-out: the tick's budget of " +
                               std::to_string(RUN_ACTION_TIME) + " ms is spent (" + std::to_string(elapsed) + " ms)");
            break;
        }
    }
}

void BackgroundWorker::runAll() {
    // Actions added by a running action are drained too.
    while (!pending_.empty()) {
        auto action = std::move(pending_.front());
        pending_.pop_front();
        run(action);
    }
}

}  // namespace quorvale::telemetry

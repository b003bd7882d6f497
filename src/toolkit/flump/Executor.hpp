#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Runtime.hpp"
#include "toolkit/flump/FutureTask.hpp"
#include "toolkit/flump/Signal.hpp"

namespace quorvale::flump {

// Runs submitted tasks on the runtime's timer (every 1 ms while work waits), at most maxSimultaneous
// at a time (0: no limit). A task completes its future itself, now or later; the executor then starts
// the next. An exception thrown by a task fails its future.
//
// The executor is held by std::shared_ptr. Queued work keeps it alive until it starts; the futures'
// completion hooks hold it weakly.
class Executor : public std::enable_shared_from_this<Executor> {
public:
    // Takes the future and completes it.
    using Task = std::function<void(FutureTask&)>;
    // Takes a success and a failure callback.
    using CallbackTask = std::function<void(std::function<void(std::any)>, std::function<void(std::string)>)>;

    static std::shared_ptr<Executor> create(int maxSimultaneous = 0);
    ~Executor();

    // Throws FlumpError "Submission to a shutdown executor!" once shut down.
    std::shared_ptr<FutureTask> submit(Task task);
    std::shared_ptr<FutureTask> submit(CallbackTask task);

    // No more submissions; terminates once idle.
    void shutdown();
    // Also cancels every queued task and returns them, in order.
    std::vector<Task> shutdownNow();

    bool isShutdown() const { return shutdown_; }
    bool isTerminated() const { return terminated_; }
    // Nothing running, nothing queued.
    bool isIdle() const { return toRun_.empty() && running_.empty(); }

    Signal<Executor&>& terminated() { return terminatedSignal_; }
    Signal<Future&>& succeeded() { return succeeded_; }
    Signal<Future&>& failed() { return failed_; }
    Signal<Future&>& completed() { return completed_; }

private:
    explicit Executor(int maxSimultaneous) : maxSimultaneous_(maxSimultaneous) {}

    void startTimer();
    void tick();
    void runAvailable();
    void onCompleted(Future& future);
    void terminateIfDue();

    struct Queued {
        std::shared_ptr<FutureTask> future;
        Task task;
    };

    int maxSimultaneous_;
    bool shutdown_ = false;
    bool terminated_ = false;
    std::deque<Queued> toRun_;
    std::vector<std::shared_ptr<FutureTask>> running_;
    platform::Runtime::TimerId timer_ = 0;
    platform::Runtime* runtime_ = nullptr;
    Signal<Executor&> terminatedSignal_;
    Signal<Future&> succeeded_;
    Signal<Future&> failed_;
    Signal<Future&> completed_;
};

}  // namespace quorvale::flump

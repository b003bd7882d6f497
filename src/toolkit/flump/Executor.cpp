/*
 * Queues tasks and starts them from a runtime timer, with a cap on how many may be unfinished at
 * once. submit() pairs a task with a future and arms the timer, and tick() starts as many as the
 * cap allows. A completed future comes back through its hook to onCompleted(), which frees the
 * slot and starts more. Once shut down, the executor emits its terminated signal when both the
 * queue and the running list are empty.
 */
#include "toolkit/flump/Executor.hpp"

#include <algorithm>

#include "toolkit/flump/FlumpError.hpp"

namespace quorvale::flump {

namespace {

constexpr std::uint64_t kTickMs = 1;

}  // namespace

std::shared_ptr<Executor> Executor::create(int maxSimultaneous) {
    // A negative limit becomes 0, meaning no limit. The private constructor is out of reach of
    // make_shared, hence the plain new.
    return std::shared_ptr<Executor>(new Executor(std::max(0, maxSimultaneous)));
}

// A pending tick holds the executor, so none is left behind when it goes.
Executor::~Executor() = default;

std::shared_ptr<FutureTask> Executor::submit(Task task) {
    if (shutdown_) throw FlumpError("Submission to a shutdown executor!");
    std::weak_ptr<Executor> weak = weak_from_this();
    // The executor's lists own the future and the future owns this hook, so a strong pointer here
    // would close a cycle.
    auto future = std::make_shared<FutureTask>([weak](Future& f) {
        if (auto self = weak.lock()) self->onCompleted(f);
    });
    toRun_.push_back(Queued{future, std::move(task)});
    startTimer();
    return future;
}

std::shared_ptr<FutureTask> Executor::submit(CallbackTask task) {
    return submit(Task([task = std::move(task)](FutureTask& future) {
        std::weak_ptr<Future> weak = future.weak_from_this();
        task(
            [weak](std::any value) {
                if (auto f = std::static_pointer_cast<FutureTask>(weak.lock())) f->succeed(std::move(value));
            },
            [weak](std::string error) {
                if (auto f = std::static_pointer_cast<FutureTask>(weak.lock())) f->fail(error);
            });
    }));
}

void Executor::startTimer() {
    if (timer_ != 0) return;
    runtime_ = &platform::Runtime::get();
    // Queued work keeps the executor alive until it has started.
    timer_ = runtime_->callLater(kTickMs, [self = shared_from_this()] { self->tick(); });
}

void Executor::tick() {
    // Cleared first because startTimer() does nothing while it is set; a task that submits more
    // work during this tick could not arm the next one.
    timer_ = 0;
    runAvailable();
    if (!toRun_.empty()) startTimer();
}

void Executor::runAvailable() {
    // A task may drop the last outside reference to the executor; this keeps the members valid
    // until the loop ends.
    const auto self = shared_from_this();
    while (!toRun_.empty() && (maxSimultaneous_ == 0 || static_cast<int>(running_.size()) < maxSimultaneous_)) {
        Queued next = std::move(toRun_.front());
        toRun_.pop_front();
        // Listed before the task runs, since the task may complete at once and onCompleted()
        // throws for a future it cannot find here.
        running_.push_back(next.future);
        try {
            next.task(*next.future);
        } catch (const std::exception& e) {
            // The future's completion step takes it off the running list; this pass ends here.
            if (!next.future->fail(e.what())) throw;
            return;
        } catch (...) {
            // fail() gives false when the task completed its future before throwing; the exception
            // then goes on to the caller instead of being lost.
            if (!next.future->fail("unknown error")) throw;
            return;
        }
    }
}

void Executor::onCompleted(Future& future) {
    const auto self = shared_from_this();
    std::exception_ptr first;
    try {
        if (future.isSuccessful()) {
            succeeded_.emit(future);
        } else if (future.isFailure()) {
            failed_.emit(future);
        }
    } catch (...) {
        first = std::current_exception();
    }
    auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& f) { return f.get() == &future; });
    if (it == running_.end()) throw FlumpError("Unknown future completed? state=" + std::to_string(future.state()));
    // Listeners of succeeded and failed still find the future counted as running, those of
    // completed do not. With a limit of 2 and two running, this leaves one, so runAvailable()
    // below can start one queued task.
    running_.erase(it);
    try {
        completed_.emit(future);
    } catch (...) {
        if (!first) first = std::current_exception();
    }
    try {
        runAvailable();
    } catch (...) {
        if (!first) first = std::current_exception();
    }
    try {
        // Comes after runAvailable() so that tasks still queued at shutdown() are started before
        // the idle check.
        terminateIfDue();
    } catch (...) {
        if (!first) first = std::current_exception();
    }
    if (first) std::rethrow_exception(first);
}

void Executor::shutdown() {
    shutdown_ = true;
    terminateIfDue();
}

std::vector<Executor::Task> Executor::shutdownNow() {
    shutdown_ = true;
    std::vector<Task> tasks;
    // Moved out before cancelling, so listeners of a cancelled future already see an empty queue.
    auto queued = std::move(toRun_);
    toRun_.clear();
    for (auto& q : queued) {
        q.future->cancel();
        tasks.push_back(std::move(q.task));
    }
    terminateIfDue();
    return tasks;
}

void Executor::terminateIfDue() {
    if (shutdown_ && !terminated_ && isIdle()) {
        // Set before the signal, so a listener that calls shutdown() again does not emit it twice.
        terminated_ = true;
        terminatedSignal_.emit(*this);
    }
}

}  // namespace quorvale::flump

/*
 * Takes a future out of its pending state once and tells its listeners. The completing functions
 * and cancel() record the state and any value or error first, then share finish(), which runs the
 * signals and the hook in a fixed order. FutureTask builds on them by turning an exception from a
 * function into a failure.
 */
#include "toolkit/flump/Future.hpp"

#include <exception>

#include "toolkit/flump/FutureTask.hpp"

namespace quorvale::flump {

void Future::finish(const std::function<void()>& emitOutcome, bool callHook) {
    // Keep the future alive through its listeners, and run every step even when one throws.
    const auto self = weak_from_this().lock();
    std::exception_ptr first;
    auto guarded = [&first](const std::function<void()>& step) {
        try {
            step();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    };
    guarded(emitOutcome);
    // Moved to a local so that the hook and whatever it captured are released when finish() ends,
    // called or not.
    auto hook = std::move(onCompleted_);
    onCompleted_ = nullptr;
    guarded([this] { completed_.emit(*this); });
    if (callHook && hook) guarded([&] { hook(*this); });
    if (first) std::rethrow_exception(first);
}

bool Future::completeSuccess(std::any value) {
    if (state_ != PENDING) return false;
    // Changed before any listener runs, so a listener that tries to complete or cancel the future
    // again just gets false.
    state_ = SUCCEEDED;
    result_ = std::move(value);
    finish([this] { succeeded_.emit(result_); }, true);
    return true;
}

bool Future::completeFailure(std::string error) {
    if (state_ != PENDING) return false;
    state_ = FAILED;
    error_ = std::move(error);
    finish([this] { failed_.emit(error_); }, true);
    return true;
}

bool Future::cancel() {
    if (state_ != PENDING) return false;
    state_ = CANCELLED;
    // The hook is skipped: Executor::shutdownNow() cancels futures that never started, and
    // onCompleted() would throw on not finding them in its running list.
    finish([this] { cancelled_.emit(); }, false);
    return true;
}

void FutureTask::monitor(const std::function<void()>& function) {
    try {
        function();
    } catch (const std::exception& e) {
        if (!fail(e.what())) throw;
    } catch (...) {
        if (!fail("unknown error")) throw;
    }
}

void FutureTask::succeedAfter(const std::function<void()>& function) {
    monitor(function);
    // Already complete when the function completed the future itself or when monitor() turned its
    // exception into a failure.
    if (!isComplete()) succeed();
}

}  // namespace quorvale::flump

#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/flump/Signal.hpp"

namespace quorvale::flump {

// The outcome of an asynchronous task: pending, then succeeded (with a value), failed (with an error
// text) or cancelled, once. Listeners of succeeded/failed/cancelled run first, then completed, then
// the completion hook of the executor that made it; a listener that throws does not stop the others
// or the hook, and its exception is passed on once they have run.
class Future : public std::enable_shared_from_this<Future> {
public:
    enum State { PENDING = 0, FAILED = 1, SUCCEEDED = 2, CANCELLED = 3 };

    explicit Future(std::function<void(Future&)> onCompleted = {}) : onCompleted_(std::move(onCompleted)) {}
    virtual ~Future() = default;
    Future(const Future&) = delete;
    Future& operator=(const Future&) = delete;

    Signal<const std::any&>& succeeded() { return succeeded_; }
    Signal<const std::string&>& failed() { return failed_; }
    Signal<>& cancelled() { return cancelled_; }
    Signal<Future&>& completed() { return completed_; }

    State state() const { return state_; }
    bool isSuccessful() const { return state_ == SUCCEEDED; }
    bool isFailure() const { return state_ == FAILED; }
    bool isCancelled() const { return state_ == CANCELLED; }
    bool isComplete() const { return state_ != PENDING; }
    // The success value (empty when none was given).
    const std::any& result() const { return result_; }
    // The failure's error text.
    const std::string& error() const { return error_; }

    // Cancels a pending future; false when it was already complete.
    bool cancel();

protected:
    // Each completes a pending future and returns true; on a complete future they do nothing and
    // return false.
    bool completeSuccess(std::any value);
    bool completeFailure(std::string error);

private:
    void finish(const std::function<void()>& emitOutcome, bool callHook);

    State state_ = PENDING;
    std::any result_;
    std::string error_;
    Signal<const std::any&> succeeded_;
    Signal<const std::string&> failed_;
    Signal<> cancelled_;
    Signal<Future&> completed_;
    std::function<void(Future&)> onCompleted_;
};

}  // namespace quorvale::flump

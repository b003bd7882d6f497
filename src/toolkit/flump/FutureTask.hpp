#pragma once

#include <any>
#include <functional>
#include <string>

#include "toolkit/flump/Future.hpp"

namespace quorvale::flump {

// The future of a submitted task, with the operations that complete it.
class FutureTask : public Future {
public:
    using Future::Future;

    bool succeed(std::any value = {}) { return completeSuccess(std::move(value)); }
    bool fail(const std::string& error) { return completeFailure(error); }

    // Runs the function; an exception it throws fails the future (or, when the future is already
    // complete, is passed on: nothing may swallow it).
    void monitor(const std::function<void()>& function);
    // Runs it monitored, then succeeds without a value unless already complete.
    void succeedAfter(const std::function<void()>& function);

    // A function that runs the callback monitored; once the future is complete it does nothing (unless
    // activeCallback is false).
    template <class... Args>
    std::function<void(Args...)> monitoredCallback(std::function<void(Args...)> callback, bool activeCallback = true) {
        std::weak_ptr<Future> weak = weak_from_this();
        return [weak, callback = std::move(callback), activeCallback](Args... args) {
            auto self = std::static_pointer_cast<FutureTask>(weak.lock());
            if (!self) return;
            if (activeCallback && self->isComplete()) return;
            self->monitor([&] { callback(args...); });
        };
    }
};

}  // namespace quorvale::flump

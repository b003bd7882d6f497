#include "platform/LoopQueue.hpp"

namespace quorvale::platform {

LoopQueue& LoopQueue::forLoop() {
    static LoopQueue queue;
    return queue;
}

void LoopQueue::open(bool wait) {
    close();
    std::lock_guard lock(mutex_);
    wait_ = wait;
}

void LoopQueue::close() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        expected_ = 0;
        dropped.swap(posted_);
    }
    arrived_.notify_all();
    // Released outside the lock: what a dropped call owns may post again as it goes.
}

void LoopQueue::setWaitForWork(bool wait) {
    std::lock_guard lock(mutex_);
    wait_ = wait;
}

bool LoopQueue::waitsForWork() const {
    std::lock_guard lock(mutex_);
    return wait_;
}

LoopQueue::Ticket LoopQueue::expect() {
    std::lock_guard lock(mutex_);
    ++expected_;
    return generation_;
}

void LoopQueue::post(Ticket ticket, std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        if (!current(ticket)) return;  // call is released here, on the posting thread
        if (expected_ > 0) --expected_;
        posted_.push_back(std::move(call));
    }
    arrived_.notify_all();
}

void LoopQueue::abandon(Ticket ticket) {
    {
        std::lock_guard lock(mutex_);
        if (!current(ticket)) return;
        if (expected_ > 0) --expected_;
    }
    arrived_.notify_all();
}

std::size_t LoopQueue::drain(std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(mutex_);
        if (wait_) arrived_.wait_for(lock, timeout, [this] { return expected_ == 0; });
        if (posted_.empty()) return 0;
        // The two lists trade places, so that draining reuses what earlier turns grew.
        running_.swap(posted_);
    }
    // A call may post again: that reaches the next drain, never this list.
    auto calls = std::move(running_);
    const std::size_t ran = calls.size();
    for (auto& call : calls) {
        if (call) call();
    }
    calls.clear();
    running_ = std::move(calls);
    return ran;
}

std::size_t LoopQueue::outstanding() const {
    std::lock_guard lock(mutex_);
    return expected_;
}

}  // namespace quorvale::platform

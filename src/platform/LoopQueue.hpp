#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace quorvale::platform {

// Calls handed to the loop thread by other threads. A worker posts its result here; the runtime runs
// what was posted at the start of its loop turns (on the manual clock also right after the timers that
// handed the work over), on the loop thread.
//
// There is one queue for the loop thread (forLoop()); each runtime opens it for its life. Work that will
// post is announced first with expect(), on the loop thread as it is handed over; its ticket ties the post
// to that runtime, so a post that comes after its runtime has gone is dropped. A loop that must be
// deterministic (the manual clock) waits in drain() until every expected post has come.
class LoopQueue {
public:
    using Ticket = std::uint64_t;

    static LoopQueue& forLoop();

    // Loop thread: a runtime starts using the queue (anything left from an earlier one is dropped).
    // wait: each drain() first waits for the work expected.
    void open(bool wait);
    // Loop thread: the runtime is going; what is posted for it from now on is dropped.
    void close();
    void setWaitForWork(bool wait);
    bool waitsForWork() const;

    // Loop thread, as work is handed to another thread.
    Ticket expect();
    // Any thread: the result of the work of that ticket.
    void post(Ticket ticket, std::function<void()> call);
    // Any thread: the work of that ticket was dropped and will never post.
    void abandon(Ticket ticket);

    // Loop thread: runs what has been posted so far (waiting first for what is expected, when the queue
    // waits; at most timeout, so that a worker that hangs cannot hang the loop); how many calls ran.
    std::size_t drain(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Expected posts that have not come yet.
    std::size_t outstanding() const;

private:
    bool current(Ticket ticket) const { return ticket == generation_; }

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;
    Ticket generation_ = 1;
    std::size_t expected_ = 0;
    bool wait_ = false;
};

}  // namespace quorvale::platform

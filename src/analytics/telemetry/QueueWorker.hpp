#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "analytics/telemetry/HttpEventSender.hpp"
#include "analytics/telemetry/IEnvironment.hpp"
#include "analytics/telemetry/Limits.hpp"
#include "analytics/telemetry/PersistentQueue.hpp"
#include "analytics/telemetry/TrackingContext.hpp"
#include "platform/Runtime.hpp"

namespace quorvale::telemetry {

// Delivers the queue in batches, one request at a time. A batch leaves the queue only when the server
// has answered it with a 2xx status; any other outcome keeps every event in its place.
//
// - No answer, a time-out or a 5xx: the client goes offline and pings the server every SLEEP_INTERVAL;
//   the first ping answered 2xx brings it back online.
// - A 4xx refusal: the client stays online and tries again. After MAX_REFUSALS refusals in a row it
//   sends one event at a time, and a single event refused MAX_REFUSALS times in a row is set aside
//   (its file kept under another name), so an event the server never takes cannot block the rest.
class QueueWorker {
public:
    static constexpr std::uint64_t SLEEP_INTERVAL = 60000;
    static constexpr int MAX_REFUSALS = 3;

    QueueWorker(IPersistentQueue& queue, IEventSender& sender, IEnvironment& environment, const Limits& limits,
                ITrackingContext& context, platform::Runtime& runtime = platform::Runtime::get(),
                std::function<std::chrono::system_clock::time_point()> now = std::chrono::system_clock::now);
    ~QueueWorker();

    // One send attempt: nothing while offline or while a batch is in flight.
    void sendEvents();
    bool isWaiting() const { return waiting_; }
    bool isPinging() const { return pingTimer_ != 0; }

private:
    void onBatchOutcome(const HttpOutcome& outcome, std::size_t sent);
    void onRefused(std::size_t sent);
    void startPingTimer();
    void stopPingTimer();
    void ping();

    IPersistentQueue& queue_;
    IEventSender& sender_;
    IEnvironment& environment_;
    Limits limits_;
    ITrackingContext& context_;
    platform::Runtime& runtime_;
    std::function<std::chrono::system_clock::time_point()> now_;
    std::unique_ptr<TransactionalQueue> transaction_;
    bool waiting_ = false;
    platform::Runtime::TimerId pingTimer_ = 0;
    int refusals_ = 0;
    bool singly_ = false;         // sending one event at a time to find the refused one
    std::size_t singlySent_ = 0;  // events delivered one at a time since the last refusal
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale::telemetry

/*
 * Sends queued events to the server one batch at a time and decides from each outcome whether they
 * leave the queue. sendEvents opens a transaction and holds waiting_ until onBatchOutcome commits
 * it or rolls it back. While offline, sending stops and a timer-driven ping repeats until the
 * server answers. Callbacks carry a shared alive flag, since the worker may be destroyed before
 * they run.
 */
#include "analytics/telemetry/QueueWorker.hpp"

#include "analytics/telemetry/Diagnostics.hpp"

namespace quorvale::telemetry {

QueueWorker::QueueWorker(IPersistentQueue& queue, IEventSender& sender, IEnvironment& environment, const Limits& limits,
                         ITrackingContext& context, platform::Runtime& runtime,
                         std::function<std::chrono::system_clock::time_point()> now)
    : queue_(queue),
      sender_(sender),
      environment_(environment),
      limits_(limits),
      context_(context),
      runtime_(runtime),
      now_(std::move(now)) {}

QueueWorker::~QueueWorker() {
    *alive_ = false;
    stopPingTimer();
}

void QueueWorker::sendEvents() {
    if (environment_.isOffline() || waiting_) return;
    transaction_ = std::make_unique<TransactionalQueue>(queue_);
    try {
        EventMessageBatch batch;
        batch.sentTime = DateUtils::getTimeUtc(now_());
        const std::size_t most = singly_ ? 1 : static_cast<std::size_t>(limits_.batchMessagesCount());
        while (batch.eventMessages.size() < most) {
            auto message = transaction_->dequeue();
            if (!message) break;
            message->sentTime = batch.sentTime;
            // The ids come from the current context, so events stored by an earlier run go out
            // with this run's app and host ids. Only the batch's copies change.
            message->appId = context_.appId();
            message->hostId = context_.hostId();
            batch.eventMessages.push_back(std::move(*message));
        }
        if (batch.eventMessages.empty()) {
            transaction_.reset();
            return;
        }
        const std::size_t sent = batch.eventMessages.size();
        // Set before the call, so that an outcome delivered inside sendBatch can clear it again.
        waiting_ = true;
        auto alive = alive_;
        sender_.sendBatch(batch, [this, alive, sent](const HttpOutcome& outcome) {
            if (*alive) onBatchOutcome(outcome, sent);
        });
    } catch (const EventCorruptedException& e) {
        Diagnostics::write(std::string("QueueWorker => sendEvents EventCorruptedException::") + e.what());
        if (transaction_) transaction_->rollback();
        transaction_.reset();
        waiting_ = false;
    } catch (const std::exception& e) {
        Diagnostics::write(std::string("QueueWorker => sendEvents ERROR::") + e.what());
        if (transaction_) transaction_->rollback();
        transaction_.reset();
        waiting_ = false;
    }
}

void QueueWorker::onBatchOutcome(const HttpOutcome& outcome, std::size_t sent) {
    auto transaction = std::move(transaction_);
    if (outcome.outcome == HttpClient::COMPLETE) {
        if (transaction) transaction->commit();
        environment_.setOffline(false);
        stopPingTimer();
        refusals_ = 0;
        // With a batch size of 20, twenty single deliveries bring back full batches.
        if (singly_ && ++singlySent_ >= static_cast<std::size_t>(limits_.batchMessagesCount())) singly_ = false;
    } else {
        Diagnostics::write("QueueWorker => sendEvents :: the batch was not delivered (status " +
                           std::to_string(outcome.status) + ")");
        if (transaction) transaction->rollback();
        if (outcome.refused()) {
            onRefused(sent);
        } else {
            environment_.setOffline(true);
            startPingTimer();
        }
    }
    waiting_ = false;
}

// If the fifth event of a batch of 20 is the refused one, three refusals switch to single sends,
// the four before it are delivered, and three more refusals set it aside. A batch that held only
// one event skips the single-send stage.
void QueueWorker::onRefused(std::size_t sent) {
    if (++refusals_ < MAX_REFUSALS) return;
    refusals_ = 0;
    singlySent_ = 0;
    if (sent > 1) {
        singly_ = true;
        return;
    }
    Diagnostics::write("QueueWorker => sendEvents :: an event the server refuses every time is set aside");
    // The rollback left the refused event at the head, so position 0 is the one just sent.
    queue_.setAside(0);
    singly_ = false;
}

void QueueWorker::startPingTimer() {
    stopPingTimer();
    auto alive = alive_;
    pingTimer_ = runtime_.callLater(SLEEP_INTERVAL, [this, alive] {
        if (!*alive) return;
        // The timer has fired, so its id is forgotten before the ping; stopPingTimer would
        // otherwise cancel a spent one.
        pingTimer_ = 0;
        ping();
    });
}

void QueueWorker::stopPingTimer() {
    if (pingTimer_ != 0) runtime_.cancel(pingTimer_);
    pingTimer_ = 0;
}

void QueueWorker::ping() {
    auto alive = alive_;
    try {
        sender_.sendPing([this, alive](const HttpOutcome& outcome) {
            if (!*alive) return;
            stopPingTimer();
            environment_.setOffline(outcome.outcome != HttpClient::COMPLETE);
            if (environment_.isOffline()) startPingTimer();
        });
    } catch (const std::exception& e) {
        Diagnostics::write(std::string("QueueWorker => ping :: ") + e.what());
        // Without a new timer a ping that throws would end the pinging, while sendEvents does
        // nothing offline.
        startPingTimer();
    }
}

}  // namespace quorvale::telemetry

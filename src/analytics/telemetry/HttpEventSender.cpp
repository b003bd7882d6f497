/*
 * Turns events, batches and pings into HTTP requests and reports a result twice: as an event from
 * the sender, then through the caller's callback. The three send calls meet in start, which keeps
 * the request in requests_ until it reports; whatever is left there at destruction is cancelled
 * without a callback.
 */
#include "analytics/telemetry/HttpEventSender.hpp"

namespace quorvale::telemetry {

HttpEventSender::HttpEventSender(std::string baseAddress, platform::HttpOptions options, platform::Runtime& runtime)
    : base_(std::move(baseAddress)), options_(std::move(options)), runtime_(runtime), transport_(runtime) {
    // The paths have no leading "/", so one is added here unless present; an empty base stays
    // empty.
    if (!base_.empty() && base_.back() != '/') base_ += '/';
}

HttpEventSender::~HttpEventSender() {
    for (auto& [raw, entry] : requests_) entry.first->cancel();
}

void HttpEventSender::send(const EventMessage& message, SendCallback callback) {
    // Checked before start, so a refused message makes no request and its callback is not called.
    if (message.eventId.empty() || message.eventName.empty())
        throw EventCorruptedException("EventMessage must be not empty.");
    start(TRACK_PATH, toJsonText(message.toJson()), "POST", std::move(callback));
}

void HttpEventSender::sendBatch(const EventMessageBatch& batch, SendCallback callback) {
    if (batch.eventMessages.empty()) throw EventCorruptedException("EventMessageBatch must be not empty.");
    start(BATCH_PATH, toJsonText(batch.toJson()), "POST", std::move(callback));
}

void HttpEventSender::sendPing(SendCallback callback) { start(PING_PATH, {}, "GET", std::move(callback)); }

void HttpEventSender::start(const std::string& path, const std::string& body, const std::string& method,
                            SendCallback callback) {
    auto client = std::make_shared<HttpClient>(base_ + path, transport_, options_);
    HttpClient* raw = client.get();
    requests_[raw] = {client, std::move(callback)};
    // Captures the raw pointer as the map key: a shared one in the client's own listener would
    // keep the client alive through itself.
    auto report = [this, raw](platform::Event& event) {
        auto it = requests_.find(raw);
        if (it == requests_.end()) return;
        HttpOutcome outcome = event.dataAs<HttpOutcome>() ? *event.dataAs<HttpOutcome>() : HttpOutcome{event.type(), 0};
        // Moved out and erased before anyone is told, so pendingCount no longer includes this
        // request and a listener or callback may start new ones.
        auto [client, done] = std::move(it->second);
        requests_.erase(it);
        // The request is inside its own report: it goes at the end of the loop turn.
        runtime_.disposeLater(client);
        dispatchEventWith(outcome.outcome, false, outcome);
        if (done) done(outcome);
    };
    client->addEventListener(HttpClient::COMPLETE, this, report);
    client->addEventListener(HttpClient::ERROR, this, report);
    client->send(body, method);
}

}  // namespace quorvale::telemetry

/*
 * Wraps one transport request and turns its two callbacks into dispatched events that carry an
 * HttpOutcome. Sending again, cancelling or destroying the object drops the earlier request
 * unannounced.
 */
#include "analytics/telemetry/HttpClient.hpp"

namespace quorvale::telemetry {

HttpClient::HttpClient(std::string requestUri, platform::HttpClient& transport, platform::HttpOptions options)
    : uri_(std::move(requestUri)), transport_(transport), options_(std::move(options)) {}

HttpClient::~HttpClient() { cancel(); }

void HttpClient::send(const std::string& message, const std::string& requestMethod) {
    cancel();
    if (requestMethod == "GET") {
        request_ = transport_.get(uri_, options_);
    } else {
        request_ = transport_.post(uri_, message, {"Content-Type: application/json"}, options_);
    }
    request_->onComplete = [this](const platform::HttpResponse& r) {
        dispatchEventWith(COMPLETE, false, HttpOutcome{COMPLETE, r.status});
    };
    request_->onError = [this](const platform::HttpError& e) {
        dispatchEventWith(ERROR, false, HttpOutcome{ERROR, e.status});
    };
}

void HttpClient::cancel() {
    if (request_) {
        // Cleared before the cancel, because both handlers hold this and must not run once the
        // object is gone or has started another request.
        request_->onComplete = nullptr;
        request_->onError = nullptr;
        request_->cancel();
        request_.reset();
    }
}

}  // namespace quorvale::telemetry

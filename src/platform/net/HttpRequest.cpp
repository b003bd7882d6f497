/*
 * Carries what the client learns about one transfer to a callback and then to the event listeners,
 * with state_ as the gate: once it has left Running, later reports and cancels return at once.
 */
#include "platform/net/HttpRequest.hpp"

#include <algorithm>

#include "platform/net/HttpClient.hpp"

namespace quorvale::platform {

double HttpProgress::ratio() const {
    if (bytesTotal == 0) return 0.0;
    // A body can outgrow its announced length: 150 bytes loaded of 100 would give 1.5 and is held
    // at 1.0.
    return std::min(1.0, static_cast<double>(bytesLoaded) / static_cast<double>(bytesTotal));
}

const char* toString(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::InvalidAddress:
            return "invalid address";
        case HttpErrorKind::Connect:
            return "no connection";
        case HttpErrorKind::Timeout:
            return "timed out";
        case HttpErrorKind::TooLarge:
            return "body too large";
        case HttpErrorKind::Status:
            return "HTTP status";
        case HttpErrorKind::Security:
            return "TLS failure";
        case HttpErrorKind::Transfer:
            return "transfer failed";
    }
    return "transfer failed";
}

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::cancel() {
    if (state_ != State::Running) return;
    // Set before the client is told, so a cancel() that comes back in from there returns at once.
    state_ = State::Cancelled;
    if (client_ != nullptr) client_->cancel(this);
    client_ = nullptr;
}

void HttpRequest::reportProgress() {
    if (state_ != State::Running) return;
    if (onProgress) onProgress(progress_);
    // The callback may have cancelled the request; the listeners must then hear nothing.
    if (state_ != State::Running) return;
    dispatchEventWith(PROGRESS, false, progress_);
}

void HttpRequest::reportComplete(HttpResponse response) {
    if (state_ != State::Running) return;
    // The request counts as ended before anyone is told, so cancel() from a callback or listener
    // does nothing.
    state_ = State::Completed;
    client_ = nullptr;
    if (onComplete) onComplete(response);
    dispatchEventWith(COMPLETE, false, std::move(response));
}

void HttpRequest::reportError(HttpError error) {
    if (state_ != State::Running) return;
    state_ = State::Failed;
    client_ = nullptr;
    if (onError) onError(error);
    dispatchEventWith(IO_ERROR, false, std::move(error));
}

}  // namespace quorvale::platform

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/EventDispatcher.hpp"

namespace quorvale::platform {

class HttpClient;

// How one transfer may behave. Every transfer is bounded in time: a zero time-out means the default,
// never "wait for ever".
struct HttpOptions {
    std::uint32_t connectTimeoutMs = 10'000;  // to have a connection (name lookup and TLS included)
    std::uint32_t totalTimeoutMs = 60'000;    // for the whole transfer
    // Abort when fewer than lowSpeedBytesPerSecond arrive per second for lowSpeedSeconds in a row;
    // lowSpeedSeconds 0 switches this check off (the total time-out still holds).
    std::uint32_t lowSpeedBytesPerSecond = 1;
    std::uint32_t lowSpeedSeconds = 30;
    std::uint64_t maxBodyBytes = 64ull * 1024 * 1024;  // a longer body aborts the transfer
    int maxRedirects = 5;                              // 0: a redirection is an answer like any other
    bool head = false;                                 // HEAD instead of GET: status only, no body
    // By default only a 2xx answer completes; any other status is an error of kind Status. When set,
    // every answer completes and the caller reads the status.
    bool acceptAnyStatus = false;
    // A PEM file of certificates to trust instead of the system's (a private server, tests). Empty:
    // the system's store. Certificates and host names are verified either way.
    std::string caFile;
};

// Payload of "progress".
struct HttpProgress {
    std::uint64_t bytesLoaded = 0;
    std::uint64_t bytesTotal = 0;  // the announced length; 0 when the server announced none
    // bytesLoaded / bytesTotal within 0..1; 0 while the length is unknown.
    double ratio() const;
};

// Payload of "complete".
struct HttpResponse {
    int status = 0;
    std::string body;  // the body's bytes as they came (text or binary)
    std::string contentType;
};

enum class HttpErrorKind {
    InvalidAddress,  // not an http or https address: refused before any transfer
    Connect,         // no connection: refused, unreachable, unknown host
    Timeout,         // a time-out or the low-speed limit
    TooLarge,        // the body is longer than maxBodyBytes
    Status,          // the server answered with a status other than 2xx
    Security,        // TLS failed (certificate, handshake)
    Transfer,        // anything else that broke the transfer (reset, too many redirects, ...)
};

// Payload of "error". The message never holds the address, which may carry keys.
struct HttpError {
    HttpErrorKind kind = HttpErrorKind::Transfer;
    std::string message;
    int status = 0;  // the HTTP status when the server answered, else 0
};

const char* toString(HttpErrorKind kind);

// One transfer started by HttpClient::get. It reports on the loop thread, from the client's poll,
// never from inside get() and never from inside libcurl: any number of "progress", then exactly one of
// "complete" or "error" - or nothing at all once cancel() has been called.
//
// Each report goes first to the matching callback (when set), then to the event listeners. A request
// stays alive while its transfer runs even when the caller drops its handle; callers that can go away
// first cancel() in their destroy().
class HttpRequest : public EventDispatcher {
public:
    static inline const std::string PROGRESS = "progress";  // data: HttpProgress
    static inline const std::string COMPLETE = "complete";  // data: HttpResponse
    static inline const std::string IO_ERROR = "ioError";   // data: HttpError

    enum class State { Running, Completed, Failed, Cancelled };

    std::function<void(const HttpProgress&)> onProgress;
    std::function<void(const HttpResponse&)> onComplete;
    std::function<void(const HttpError&)> onError;

    explicit HttpRequest(std::string url);
    ~HttpRequest() override;

    const std::string& url() const { return url_; }
    State state() const { return state_; }
    bool isRunning() const { return state_ == State::Running; }
    const HttpProgress& progress() const { return progress_; }

    // Stops the transfer; no report of any kind follows. Harmless when it has already ended.
    void cancel();

private:
    friend class HttpClient;
    void reportProgress();
    void reportComplete(HttpResponse response);
    void reportError(HttpError error);

    std::string url_;
    State state_ = State::Running;
    HttpProgress progress_;
    HttpClient* client_ = nullptr;
};

}  // namespace quorvale::platform

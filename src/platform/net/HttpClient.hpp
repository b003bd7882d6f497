#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Runtime.hpp"
#include "platform/net/HttpRequest.hpp"

namespace quorvale::platform {

// HTTP and HTTPS transfers on libcurl's multi interface, driven by the loop: while a transfer runs the
// client listens to the runtime's "enterFrame" and, each frame, lets libcurl move every transfer as far
// as it can without blocking, then reports what happened. All reports therefore arrive on the loop
// thread, between frames' work, never inside libcurl.
//
// Only http and https addresses are fetched (also across redirections); TLS certificates and host
// names are always verified. Every transfer ends: by its answer, its error or its time-outs.
//
// The runtime must outlive the client. Destroying the client ends every transfer without reports; do
// not destroy it from inside one of its own reports (hand it to Runtime::disposeLater instead).
class HttpClient {
public:
    explicit HttpClient(Runtime& runtime = Runtime::get());
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts fetching url. An address that is not http or https (or does not parse) starts no transfer:
    // its "error" of kind InvalidAddress arrives with the next poll, like any other report.
    std::shared_ptr<HttpRequest> get(const std::string& url, HttpOptions options = {});
    // The same with HEAD: the answer's status and headers, no body.
    std::shared_ptr<HttpRequest> head(const std::string& url, HttpOptions options = {});
    // The same with POST: body sent as it stands, each header a "Name: value" line.
    std::shared_ptr<HttpRequest> post(const std::string& url, std::string body, std::vector<std::string> headers = {},
                                      HttpOptions options = {});

    // One step of every transfer and the reports it produced. The loop calls it each frame; tests and
    // tools without frames may call it directly.
    void poll();

    // Transfers not yet reported as ended (cancelled ones excluded).
    std::size_t activeCount() const;

    // Whether url is an address the client will fetch (http or https, well formed).
    static bool isAllowedAddress(const std::string& url);

private:
    struct Transfer;
    std::shared_ptr<HttpRequest> start(const std::string& url, HttpOptions options, std::unique_ptr<Transfer> transfer);
    friend class HttpRequest;
    void cancel(HttpRequest* request);
    void release(Transfer& transfer);
    void sweep();
    void updateSubscription();

    Runtime* runtime_;
    void* multi_ = nullptr;  // CURLM*
    std::vector<std::unique_ptr<Transfer>> transfers_;
    bool polling_ = false;
    bool subscribed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale::platform

/*
 * Checks certificate handling in HttpClient against a local TLS server. The server presents a
 * self-signed certificate, which a request can accept by naming it as its CA file. Three requests
 * run side by side: one that should succeed, one without that CA file, and one under a host name
 * the certificate does not carry. Both refusals must come back as Security errors.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <optional>
#include <thread>

#include "platform/net/HttpClient.hpp"
#include "platform/net/LoopbackServer.hpp"
#include "support/TestCertificate.hpp"

using namespace quorvale::platform;
using quorvale::test::spinUntil;

namespace {

// An HTTPS server on 127.0.0.1 with a self-signed certificate made afresh for each run.
class LoopbackHttpsServer {
public:
    LoopbackHttpsServer() {
        server_ = std::make_unique<httplib::SSLServer>(cert_.certificate(), cert_.key());
        server_->Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello over TLS", "text/plain");
        });
        // Binding happens before the thread starts, so port_ is set by the time the constructor
        // returns. Listening blocks and therefore gets its own thread.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }
    // stop makes the listening call return, which lets join finish. Only then may the server
    // object go, since the thread was still using it.
    ~LoopbackHttpsServer() {
        server_->stop();
        if (thread_.joinable()) thread_.join();
        server_.reset();
    }
    bool ready() const { return port_ > 0 && server_->is_valid(); }
    std::string url(const std::string& host, const std::string& path) const {
        return "https://" + host + ":" + std::to_string(port_) + path;
    }
    std::string caFile() const { return cert_.caFile().string(); }

private:
    // Declared before server_, because the constructor takes the certificate and key from it. It
    // also outlives the server.
    quorvale::testing::TestCertificate cert_{"quorvale-ca-"};
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

TEST(Https, FetchesFromATrustedServerAndRefusesUntrustedOrMisnamedOnes) {
    LoopbackHttpsServer server;
    ASSERT_TRUE(server.ready());
    Runtime runtime{std::make_shared<ManualClock>()};
    HttpClient client{runtime};

    HttpOptions trusted;
    // A self-signed certificate is its own issuer, so naming it as the CA completes the chain.
    trusted.caFile = server.caFile();
    struct Outcome {
        std::optional<HttpResponse> response;
        std::optional<HttpError> error;
        bool ended() const { return response || error; }
    };
    Outcome ok, untrusted, wrongName;
    // The callbacks hold a reference to the outcome, which therefore has to outlive the reports.
    auto watch = [](std::shared_ptr<HttpRequest> r, Outcome& o) {
        r->onComplete = [&o](const HttpResponse& resp) { o.response = resp; };
        r->onError = [&o](const HttpError& e) { o.error = e; };
    };
    // Each of the other two requests differs from this one in a single point, the CA file or the
    // host name, so its failure can be put down to that.
    watch(client.get(server.url("127.0.0.1", "/text"), trusted), ok);
    watch(client.get(server.url("127.0.0.1", "/text")), untrusted);  // the system store
    watch(client.get(server.url("localhost", "/text"), trusted),
          wrongName);  // the certificate names 127.0.0.1

    ASSERT_TRUE(spinUntil(runtime, [&] { return ok.ended() && untrusted.ended() && wrongName.ended(); }));
    ASSERT_TRUE(ok.response.has_value()) << ok.error->message;
    EXPECT_EQ(ok.response->body, "hello over TLS");
    ASSERT_TRUE(untrusted.error.has_value());
    EXPECT_EQ(untrusted.error->kind, HttpErrorKind::Security) << untrusted.error->message;
    ASSERT_TRUE(wrongName.error.has_value());
    // localhost may also resolve to ::1, where nothing listens; then the IPv4 attempt meets the name check.
    EXPECT_EQ(wrongName.error->kind, HttpErrorKind::Security) << wrongName.error->message;
}

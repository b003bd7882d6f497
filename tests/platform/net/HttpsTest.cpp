#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "platform/net/HttpClient.hpp"
#include "platform/net/LoopbackServer.hpp"

using namespace quorvale::platform;
using quorvale::test::spinUntil;
namespace fs = std::filesystem;

namespace {

// A self-signed certificate for 127.0.0.1, made afresh for each run, and an HTTPS server using it.
class LoopbackHttpsServer {
  public:
    LoopbackHttpsServer() {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert_, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert_, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(cert_, key_, EVP_sha256());

        caFile_ = fs::temp_directory_path() / ("quorvale-ca-" + std::to_string(::getpid()) + ".pem");
        if (FILE* f = std::fopen(caFile_.c_str(), "w")) {
            PEM_write_X509(f, cert_);
            std::fclose(f);
        }

        server_ = std::make_unique<httplib::SSLServer>(cert_, key_);
        server_->Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello over TLS", "text/plain");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }
    ~LoopbackHttpsServer() {
        server_->stop();
        if (thread_.joinable()) thread_.join();
        server_.reset();
        X509_free(cert_);
        EVP_PKEY_free(key_);
        std::error_code ec;
        fs::remove(caFile_, ec);
    }
    bool ready() const { return port_ > 0 && server_->is_valid(); }
    std::string url(const std::string& host, const std::string& path) const {
        return "https://" + host + ":" + std::to_string(port_) + path;
    }
    std::string caFile() const { return caFile_.string(); }

  private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    fs::path caFile_;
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
    trusted.caFile = server.caFile();
    struct Outcome {
        std::optional<HttpResponse> response;
        std::optional<HttpError> error;
        bool ended() const { return response || error; }
    };
    Outcome ok, untrusted, wrongName;
    auto watch = [](std::shared_ptr<HttpRequest> r, Outcome& o) {
        r->onComplete = [&o](const HttpResponse& resp) { o.response = resp; };
        r->onError = [&o](const HttpError& e) { o.error = e; };
    };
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

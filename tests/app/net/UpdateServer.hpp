/*
 * Answers GET requests on a loopback port from a background thread, using a table of replies the
 * test fills by path. The constructor binds the port and starts the thread, so base() and url()
 * are usable at once. The test thread and the request handlers share the reply table, the hit
 * counts and the stop flag, all under one mutex. For HTTPS it makes its own key and certificate
 * and writes the certificate to a file that a client can be told to trust.
 */
#pragma once

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

// The resolver's compatibility header (reached through httplib) defines STATUS, which would hide the
// probe's event type of the same name.
#ifdef STATUS
#undef STATUS
#endif

namespace quorvale::test {

// A loopback update server (HTTP, or HTTPS with a self-signed certificate made for the run) whose
// answers the test sets per path. Paths without an answer get 404; a "hang" answer never comes
// until the server stops.
class UpdateServer {
  public:
    struct Reply {
        int status = 200;
        std::string body = {};
        bool hang = false;
    };

    explicit UpdateServer(bool https = false) {
        if (https) {
            makeCertificate();
            server_ = std::make_unique<httplib::SSLServer>(cert_, key_);
        } else {
            server_ = std::make_unique<httplib::Server>();
        }
        server_->set_keep_alive_timeout(1);
        server_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            // The reply is copied out under the lock and sent without it, so set() may change the
            // table while a request is being answered.
            Reply reply;
            bool found = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Counted before the lookup, so hits() also sees requests that end in 404.
                ++hits_[req.path];
                if (auto it = replies_.find(req.path); it != replies_.end()) {
                    reply = it->second;
                    found = true;
                }
            }
            if (!found) {
                res.status = 404;
                res.set_content("missing", "text/plain");
                return;
            }
            if (reply.hang) {
                std::unique_lock<std::mutex> lock(mutex_);
                // Waiting gives up the mutex, so set(), hits() and other requests go on meanwhile.
                // The wait ends at stop() or after 20 seconds, and the stored reply is then sent.
                released_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
            }
            res.status = reply.status;
            res.set_content(reply.body, "application/octet-stream");
        });
        // The system picks a free port. Binding here rather than on the thread makes port_ known
        // before the constructor returns.
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }

    ~UpdateServer() {
        // The thread runs inside server_ and its handlers use the members, so it is joined before
        // any of them goes.
        stop();
        server_.reset();
        if (cert_ != nullptr) X509_free(cert_);
        if (key_ != nullptr) EVP_PKEY_free(key_);
        if (!caFile_.empty()) {
            std::error_code ec;
            std::filesystem::remove(caFile_, ec);
        }
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The flag is set under the mutex so that a handler about to wait cannot miss it.
            // Hanging handlers are woken before the join, which would otherwise wait for them to
            // time out.
            stopping_ = true;
        }
        released_.notify_all();
        server_->stop();
        // The joinable check lets a test call stop() itself and the destructor call it again.
        if (thread_.joinable()) thread_.join();
    }

    void set(const std::string& path, Reply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_[path] = std::move(reply);
    }

    int hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A path not yet requested is inserted with a count of 0, which is why this method is not
        // const.
        return hits_[path];
    }

    std::string base() const {
        return std::string(https() ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
    }
    std::string url(const std::string& path) const { return base() + path; }
    bool https() const { return cert_ != nullptr; }
    std::string caFile() const { return caFile_.string(); }

  private:
    void makeCertificate() {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        // Versions count from zero, so 2 means X.509 version 3, the one that allows extensions.
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // Valid from a minute ago, which tolerates a small clock difference, until an hour from
        // now.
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
        // Clients match an address against the alternative name, and the CA flag lets the same
        // certificate act as the trust root.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert_, ext, -1);
            // X509_add_ext stores a copy, so this one is still ours to free.
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers the fields set above.
        X509_sign(cert_, key_, EVP_sha256());
        caFile_ = std::filesystem::temp_directory_path() /
                  ("quorvale-update-ca-" + std::to_string(::getpid()) + ".pem");
        if (FILE* f = std::fopen(caFile_.c_str(), "w")) {
            PEM_write_X509(f, cert_);
            std::fclose(f);
        }
    }

    std::unique_ptr<httplib::Server> server_;
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    std::filesystem::path caFile_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> hits_;
};

}  // namespace quorvale::test

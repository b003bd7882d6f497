// A self-signed certificate for 127.0.0.1, made afresh for each run, for loopback HTTPS servers.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace quorvale::testing {

// A P-256 key and a certificate for the address 127.0.0.1 that is its own authority, valid from a
// minute ago for an hour. The certificate is also written as a PEM file (<prefix><pid>.pem in the
// temporary folder) for clients to trust; the file goes with the object.
class TestCertificate {
public:
    explicit TestCertificate(const std::string& caFilePrefix) {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert_, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
        for (auto [nid, value] :
             {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert_, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(cert_, key_, EVP_sha256());

        caFile_ = std::filesystem::temp_directory_path() / (caFilePrefix + std::to_string(::getpid()) + ".pem");
        if (FILE* f = std::fopen(caFile_.c_str(), "w")) {
            PEM_write_X509(f, cert_);
            std::fclose(f);
        }
    }

    ~TestCertificate() {
        X509_free(cert_);
        EVP_PKEY_free(key_);
        std::error_code ec;
        std::filesystem::remove(caFile_, ec);
    }

    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    X509* certificate() const { return cert_; }
    EVP_PKEY* key() const { return key_; }
    const std::filesystem::path& caFile() const { return caFile_; }

private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    std::filesystem::path caFile_;
};

}  // namespace quorvale::testing

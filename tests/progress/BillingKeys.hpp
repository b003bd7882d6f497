// An RSA key pair made once per test run, and purchase data signed with it as the store would.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

#include "progress/billing/IBillingService.hpp"

namespace quorvale::testing {

class BillingKeys {
public:
    // The store account's key and a second one standing for a forger.
    static BillingKeys& store() {
        static BillingKeys keys;
        return keys;
    }
    static BillingKeys& forger() {
        static BillingKeys keys;
        return keys;
    }

    // Base64 of the DER public key, the form of the setting.
    std::string publicKeyBase64() const {
        unsigned char* der = nullptr;
        int size = i2d_PUBKEY(key_.get(), &der);
        std::string text = base64(der, size);
        OPENSSL_free(der);
        return text;
    }

    BillingPurchase purchase(const std::string& sku, const std::string& orderId) const {
        BillingPurchase p;
        p.itemId = sku;
        p.orderId = orderId;
        p.signedData = R"({"orderId":")" + orderId + R"(","productId":")" + sku + R"(","purchaseState":0})";
        p.signature = sign(p.signedData);
        return p;
    }

    std::string sign(const std::string& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key_.get());
        std::size_t size = 0;
        EVP_DigestSign(ctx.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()), data.size());
        std::string signature(size, '\0');
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size());
        signature.resize(size);
        return base64(reinterpret_cast<const unsigned char*>(signature.data()), static_cast<int>(size));
    }

private:
    BillingKeys() : key_(EVP_RSA_gen(2048), &EVP_PKEY_free) {}

    static std::string base64(const unsigned char* bytes, int size) {
        std::string text(4 * ((size + 2) / 3) + 1, '\0');
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, size);
        text.resize(written);
        return text;
    }

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};

}  // namespace quorvale::testing

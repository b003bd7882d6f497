/*
 * Decodes key and signature, parses the key and lets OpenSSL check the signature over the bytes of
 * signedData; a failure at any step gives false. The signed text must be passed exactly as
 * received, since parsing and rewriting the JSON would change the bytes.
 */
#include "progress/billing/PurchaseSignature.hpp"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace quorvale {

bool PurchaseSignature::decodeBase64(const std::string& text, std::string& bytes) {
    std::string clean;
    for (char c : text)
        if (c != '\n' && c != '\r' && c != ' ') clean += c;
    // EVP_DecodeBlock works on groups of four characters and takes an int length, which the size
    // limit keeps in range.
    if (clean.empty() || clean.size() % 4 != 0 || clean.size() > 65536) return false;
    bytes.assign(clean.size() / 4 * 3, '\0');
    int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (written < 0) return false;
    // EVP_DecodeBlock counts padding as decoded zero bytes. "TQ==" reports 3 bytes, and taking off
    // 2 for the padding leaves the one real byte.
    std::size_t padding = 0;
    if (clean.back() == '=') ++padding;
    if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++padding;
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return true;
}

bool PurchaseSignature::verify(const std::string& publicKeyBase64, const std::string& signedData,
                               const std::string& signatureBase64) {
    std::string keyBytes;
    std::string signature;
    if (!decodeBase64(publicKeyBase64, keyBytes) || !decodeBase64(signatureBase64, signature)) return false;
    // d2i_PUBKEY advances the pointer it is given, so it gets this separate one.
    const auto* keyData = reinterpret_cast<const unsigned char*>(keyBytes.data());
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        d2i_PUBKEY(nullptr, &keyData, static_cast<long>(keyBytes.size())), &EVP_PKEY_free);
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return false;
    // Compared with 1 because errors can return negative values, which would convert to true.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(signedData.data()), signedData.size()) == 1;
}

}  // namespace quorvale

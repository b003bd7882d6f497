#pragma once

#include <string>

namespace quorvale {

// Checks that purchase data was signed by the store account: an RSA signature (PKCS#1 v1.5 over
// SHA-1, Base64) verified against the account's public key (Base64 of its DER SubjectPublicKeyInfo).
class PurchaseSignature {
public:
    // False for an empty or malformed key or signature, and for any signature that does not match.
    static bool verify(const std::string& publicKeyBase64, const std::string& signedData,
                       const std::string& signatureBase64);
    // Base64 text to bytes; false when it is not Base64.
    static bool decodeBase64(const std::string& text, std::string& bytes);
};

}  // namespace quorvale

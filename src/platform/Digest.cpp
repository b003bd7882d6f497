/*
 * Hashes a byte string with OpenSSL and spells the digest out as text.
 */
#include "platform/Digest.hpp"

#include <openssl/evp.h>

namespace quorvale::platform {

std::string Digest::sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    // High four bits first: the byte 0x0f becomes "0f", keeping its zero.
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0xf];
    }
    return text;
}

}  // namespace quorvale::platform

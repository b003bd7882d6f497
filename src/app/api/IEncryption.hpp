#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace quorvale {

// The storage cipher, and the reader of the compressed form of configuration XML.
class IEncryption {
public:
    virtual ~IEncryption() = default;
    virtual void initialize(const std::string& key) = 0;
    virtual const std::string& key() const = 0;
    // The text's UTF-8 bytes ciphered, as lower-case hexadecimal.
    virtual std::string encrypt(const std::string& text) const = 0;
    // compressed false: data is hexadecimal cipher text; the result is the plain text.
    // compressed true: data is a file in the compressed-XML form; the result is its text.
    // Throws std::invalid_argument for data that is not in the form asked for.
    virtual std::string decrypt(const std::string& data, bool compressed = false) const = 0;
    // Deciphers "a=1&b=2" into properties of target; null when text or target is empty.
    virtual nlohmann::json decryptAndParse(const std::string& text, nlohmann::json target) const = 0;
    virtual void destroy() = 0;
};

}  // namespace quorvale

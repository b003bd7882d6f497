#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/api/IEncryption.hpp"

namespace quorvale {

// XXTEA (corrected block TEA) over the UTF-8 bytes of a text, written as lower-case hexadecimal; and
// the reader of compressed XML files (byte 0 ignored; byte 1 zero: a zlib stream follows, otherwise
// raw deflate data).
class TEAEncryption final : public IEncryption {
public:
    // The largest text a compressed XML file may inflate to.
    static constexpr std::size_t kMaxInflatedBytes = 64u * 1024u * 1024u;

    void initialize(const std::string& key) override { key_ = key; }
    const std::string& key() const override { return key_; }
    // "" gives ""; otherwise 8 hexadecimal digits per 32-bit word, at least two words.
    std::string encrypt(const std::string& text) const override;
    // Throws std::invalid_argument for hexadecimal text that is malformed or too short to be a
    // cipher text, and for compressed data that does not inflate; std::length_error when it would
    // inflate beyond kMaxInflatedBytes.
    std::string decrypt(const std::string& data, bool compressed = false) const override;
    nlohmann::json decryptAndParse(const std::string& text, nlohmann::json target) const override;
    void destroy() override { key_.clear(); }

    // The text of a compressed XML file, inflating to at most maxBytes.
    static std::string inflateXml(const std::string& bytes, std::size_t maxBytes = kMaxInflatedBytes);
    // The text of an XML file in either form the baker writes: plain XML (it begins with "<", after
    // white space or a byte-order mark) as it is, anything else inflated as above.
    static std::string xmlText(const std::string& bytes, std::size_t maxBytes = kMaxInflatedBytes);

private:
    std::array<std::uint32_t, 4> keyWords() const;
    std::string key_;
};

}  // namespace quorvale

/*
 * Turns texts into XXTEA cipher text in hexadecimal and back, and inflates compressed XML. A text
 * passes through toWords, encode and toBytes; decrypt goes the opposite way through fromHex and
 * decode, and decryptAndParse splits its result into name and value pairs. The cipher works on two
 * or more words, so encrypt pads and decrypt checks the length before the rounds run. Compressed
 * data takes a separate path through inflateXml, which uses no key.
 */
#include "app/storage/TEAEncryption.hpp"

#include <zlib.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <vector>

namespace quorvale {

namespace {

// The TEA family's round constant; encode and decode must use the same one.
constexpr std::uint32_t kDelta = 0x9E3779B9u;

// XXTEA's mixing step for word p: y is the next word, z the previous one, and p and e choose the
// key word. Unsigned arithmetic wraps modulo 2^32, which decode relies on to undo each addition.
std::uint32_t mx(std::uint32_t y, std::uint32_t z, std::uint32_t sum, unsigned p, unsigned e,
                 const std::array<std::uint32_t, 4>& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void encode(std::vector<std::uint32_t>& v, const std::array<std::uint32_t, 4>& k) {
    const auto n = static_cast<unsigned>(v.size());
    // Short data gets more rounds: 2 words give 6 + 26 = 32, while more than 52 words give 6. An
    // empty vector would divide by zero, so callers must rule it out.
    unsigned rounds = 6 + 52 / n;
    std::uint32_t sum = 0;
    std::uint32_t z = v[n - 1];
    std::uint32_t y = 0;
    do {
        sum += kDelta;
        unsigned e = (sum >> 2) & 3;
        unsigned p = 0;
        for (; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mx(y, z, sum, p, e, k);
        }
        // The words form a ring: the last word's next neighbour is v[0], already changed in this
        // round.
        y = v[0];
        z = v[n - 1] += mx(y, z, sum, p, e, k);
    } while (--rounds != 0);
}

void decode(std::vector<std::uint32_t>& v, const std::array<std::uint32_t, 4>& k) {
    const auto n = static_cast<unsigned>(v.size());
    unsigned rounds = 6 + 52 / n;
    // Starts at the sum encode ended with, wrapped to 32 bits: 32 rounds give 0xC6EF3720.
    std::uint32_t sum = rounds * kDelta;
    std::uint32_t y = v[0];
    std::uint32_t z = 0;
    do {
        unsigned e = (sum >> 2) & 3;
        unsigned p = n - 1;
        // Runs from the last word down, the reverse of encode, so that each word is restored with
        // the same neighbours it was mixed with.
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mx(y, z, sum, p, e, k);
        }
        z = v[n - 1];
        y = v[0] -= mx(y, z, sum, p, e, k);
        sum -= kDelta;
    } while (--rounds != 0);
}

// Packs bytes with the lowest first and fills the last word with zeros: "abcde" gives 0x64636261
// and 0x00000065. The cast to unsigned char keeps bytes from 0x80 up from spreading their sign
// into the higher bits.
std::vector<std::uint32_t> toWords(const std::string& bytes) {
    std::vector<std::uint32_t> words((bytes.size() + 3) / 4, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        words[i / 4] |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i % 4));
    return words;
}

std::string toBytes(const std::vector<std::uint32_t>& words) {
    std::string bytes(words.size() * 4, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((words[i / 4] >> (8 * (i % 4))) & 0xFF);
    return bytes;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string fromHex(const std::string& text) {
    // The "0x" prefix is optional; encrypt does not write one.
    std::size_t start = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 2 : 0;
    // Only the empty text stands for no bytes; a prefix with nothing after it is a damaged cipher text.
    if (start == 2 && text.size() == 2) throw std::invalid_argument("cipher text has no digits");
    if ((text.size() - start) % 2 != 0) throw std::invalid_argument("cipher text has an odd number of digits");
    std::string bytes;
    bytes.reserve((text.size() - start) / 2);
    for (std::size_t i = start; i < text.size(); i += 2) {
        int hi = hexValue(text[i]);
        int lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0) throw std::invalid_argument("cipher text holds a character that is not hexadecimal");
        bytes += static_cast<char>((hi << 4) | lo);
    }
    return bytes;
}

}  // namespace

// Only the first 16 bytes of the key count, and a shorter key is filled with zero bytes.
std::array<std::uint32_t, 4> TEAEncryption::keyWords() const {
    std::string bytes = key_.substr(0, 16);
    bytes.resize(16, '\0');
    auto words = toWords(bytes);
    return {words[0], words[1], words[2], words[3]};
}

std::string TEAEncryption::encrypt(const std::string& text) const {
    if (text.empty()) return {};
    auto words = toWords(text);
    // One word would be its own neighbour, so texts of up to 4 bytes get a second, zero word: "a"
    // becomes 16 hexadecimal digits.
    if (words.size() == 1) words.push_back(0);
    encode(words, keyWords());
    static const char* digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(words.size() * 8);
    for (char b : toBytes(words)) {
        auto u = static_cast<unsigned char>(b);
        hex += digits[u >> 4];
        hex += digits[u & 0xF];
    }
    return hex;
}

std::string TEAEncryption::decrypt(const std::string& data, bool compressed) const {
    if (compressed) return inflateXml(data);
    std::string bytes = fromHex(data);
    if (bytes.empty()) return {};
    // encrypt writes whole words and at least two of them, so any other length cannot be its
    // complete output.
    if (bytes.size() % 4 != 0 || bytes.size() < 8) throw std::invalid_argument("cipher text is cut short");
    auto words = toWords(bytes);
    decode(words, keyWords());
    // The cipher text does not record the length, so the zero bytes at the end are taken as
    // padding and removed.
    std::string plain = toBytes(words);
    while (!plain.empty() && plain.back() == '\0') plain.pop_back();
    return plain;
}

// target comes by value, so the caller's object is unchanged and the result is a copy with the
// pairs added. Empty text, a target that is not an object and a failed decryption give null.
nlohmann::json TEAEncryption::decryptAndParse(const std::string& text, nlohmann::json target) const {
    if (text.empty() || !target.is_object()) return nullptr;
    std::string plain;
    try {
        plain = decrypt(text);
    } catch (const std::exception&) {
        return nullptr;
    }
    plain = plain.substr(0, plain.find('\0'));
    std::size_t start = 0;
    while (start <= plain.size()) {
        std::size_t end = plain.find('&', start);
        if (end == std::string::npos) end = plain.size();
        std::string pair = plain.substr(start, end - start);
        // Splits at the first "=", and a part without one is skipped: "a=1&b=x=y&c" sets a to "1"
        // and b to "x=y". A repeated name keeps its last value.
        if (std::size_t eq = pair.find('='); eq != std::string::npos) target[pair.substr(0, eq)] = pair.substr(eq + 1);
        start = end + 1;
    }
    return target;
}

std::string TEAEncryption::xmlText(const std::string& bytes, std::size_t maxBytes) {
    // Skips white space and the three bytes of a UTF-8 byte-order mark. Text with nothing else in
    // it goes to inflateXml.
    const auto first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != std::string::npos && bytes[first] == '<') return bytes;
    return inflateXml(bytes, maxBytes);
}

std::string TEAEncryption::inflateXml(const std::string& bytes, std::size_t maxBytes) {
    if (bytes.size() < 2) throw std::invalid_argument("compressed XML file is too short");
    const bool zlibStream = bytes[1] == '\0';
    z_stream stream{};
    // In zlib, 15 expects a zlib header and checksum; the negative value reads raw deflate data,
    // which has neither.
    if (inflateInit2(&stream, zlibStream ? 15 : -15) != Z_OK) throw std::invalid_argument("cannot start inflating");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + 2));
    stream.avail_in = static_cast<uInt>(bytes.size() - 2);

    std::string text;
    char chunk[64 * 1024];
    int status = Z_OK;
    // All input is handed over at once, so a stream that stops early leaves inflate unable to
    // progress, and it reports Z_BUF_ERROR. Each throw in the loop first calls inflateEnd, which
    // frees zlib's state.
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&stream);
            throw std::invalid_argument(status == Z_BUF_ERROR ? "compressed XML file is cut short"
                                                              : "compressed XML file is not valid compressed data");
        }
        std::size_t produced = sizeof chunk - stream.avail_out;
        // Tested before appending, so text does not grow past maxBytes; exactly maxBytes is
        // allowed.
        if (text.size() + produced > maxBytes) {
            inflateEnd(&stream);
            throw std::length_error("compressed XML file inflates beyond " + std::to_string(maxBytes) + " bytes");
        }
        text.append(chunk, produced);
    }
    inflateEnd(&stream);
    return text;
}

}  // namespace quorvale

/*
 * Tests the stored-text cipher, the reader for compressed XML and the integer that is kept masked
 * in memory. TEAEncryption covers the first two: encrypt() and decrypt() turn text into
 * hexadecimal digits and back, while decrypt() with a second argument of true inflates a file with
 * a two-byte header. Fixed answers pin the cipher's format, and round trips and malformed input
 * cover the rest.
 */
#include <gtest/gtest.h>

#include <zlib.h>
#include <nlohmann/json.hpp>
#include "support/CompressedXml.hpp"

#include <climits>
#include <set>

#include "app/storage/EncryptedInt.hpp"
#include "app/storage/TEAEncryption.hpp"

namespace quorvale {
namespace {

// The key has to be set with initialize() before the cipher is used, so this hands out objects
// that are ready.
TEAEncryption cipher(const std::string& key) {
    TEAEncryption c;
    c.initialize(key);
    return c;
}

TEST(Xxtea, KnownAnswers) {
    // From the reference implementation of XXTEA.
    EXPECT_EQ(cipher("48207316592").encrypt("Hello"), "e3c8cefee420ddef");
    EXPECT_EQ(cipher("48207316592").encrypt("<storage>\n  <Item key=\"a\" type=\"string\">5</Item>\n</storage>\n"),
              "3148f81a4008506cbff976a9e953f8199e30261529d922885bd03caea118429bda87905848f50a4c92c1de1768cb12abc64a"
              "1146"
              "223f6ae4031ed89b");
    // Only the first 16 bytes of the key count.
    EXPECT_EQ(cipher("0123456789abcdefXYZ").encrypt("abcdefgh"), "63126938effe4cc3");
    EXPECT_EQ(cipher("0123456789abcdef").encrypt("abcdefgh"), "63126938effe4cc3");
}

TEST(Xxtea, RoundTripAndLengths) {
    auto c = cipher("48207316592");
    struct Case {
        std::string text;
        // The expected length, where 0 for a non-empty text means that it is not checked. The
        // cipher works on 32-bit words of 8 digits each and needs at least two: 1 byte and 8 bytes
        // both give 16 digits, 9 bytes need a third word and give 24.
        std::size_t digits;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"a", 16},
        {"12345678", 16},
        {"123456789", 24},
        {"M\u00fcnzen \u91d1\u5e01 \u2713 \u00e9t\u00e9", 0},  // UTF-8 text survives whole
        {"  spaces at the end  ", 0},
        {std::string(5000, 'x') + "<&>\"'", 0},
    };
    for (const auto& item : cases) {
        std::string hex = c.encrypt(item.text);
        if (item.digits != 0 || item.text.empty()) {
            EXPECT_EQ(hex.size(), item.digits) << item.text;
        }
        EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(c.decrypt(hex), item.text);
    }
    // NUL bytes at the end are dropped on the way back.
    EXPECT_EQ(c.decrypt(c.encrypt(std::string("ab\0\0", 4))), "ab");
}

TEST(Xxtea, DecryptForms) {
    auto c = cipher("48207316592");
    // An 0x prefix and upper-case digits are accepted, although encrypt() produces neither.
    EXPECT_EQ(c.decrypt("0xE3C8CEFEE420DDEF"), "Hello");
    EXPECT_EQ(c.decrypt(""), "");
    // In turn: 15 digits, not a whole number of bytes; characters that are no digits; a single
    // word, below the minimum of two; 18 digits, not a whole number of words; and the prefix with
    // nothing after it.
    for (const char* bad : {"e3c8cefee420dde", "zz", "e3c8cefe", "e3c8cefee420ddef00", "0x", "0X"}) {
        EXPECT_THROW(c.decrypt(bad), std::invalid_argument) << bad;
    }
    // Another key gives other text, never an error.
    EXPECT_NE(cipher("11111111111").decrypt("e3c8cefee420ddef"), "Hello");
}

TEST(Xxtea, DecryptAndParse) {
    auto c = cipher("48207316592");
    nlohmann::json target = {{"kept", true}};
    // Each pair is split at its first equals sign, so b keeps "x=y". A part without the sign, like
    // c, is dropped, while d with nothing after it becomes an empty text. The pairs are added to
    // what the target already holds.
    auto result = c.decryptAndParse(c.encrypt("a=1&b=x=y&c&d="), target);
    EXPECT_EQ(result, (nlohmann::json{{"kept", true}, {"a", "1"}, {"b", "x=y"}, {"d", ""}}));
    EXPECT_TRUE(c.decryptAndParse("", target).is_null());
    EXPECT_TRUE(c.decryptAndParse(c.encrypt("a=1"), nullptr).is_null());
}

// ---- Compressed XML ----

std::string zlibStream(const std::string& text) { return testing::deflated(text, false); }
// Raw deflate data lacks the header and checksum of a zlib stream, so a reader has to be told
// which of the two it gets.
std::string rawDeflate(const std::string& text) { return testing::deflated(text, true); }

const std::string kXml =
    "<settings><file name=\"floor=1::7\"/><file name=\"gameConfig\"/><t>\u00e9\u91d1</t></settings>";

// The second byte selects the method: 0 means a zlib stream, and the nonzero values tried here
// mean raw deflate. The first byte varies within both groups and must make no difference.
TEST(CompressedXml, BothHeaderForms) {
    auto c = cipher("");
    struct Case {
        char byte0;
        char byte1;
        std::string body;
    };
    for (const Case& item : {Case{'\x00', '\x00', zlibStream(kXml)}, Case{'\xAB', '\x00', zlibStream(kXml)},
                             Case{'\x00', '\x01', rawDeflate(kXml)}, Case{'\x7F', '\xFF', rawDeflate(kXml)}}) {
        // Built from single characters because the header may contain NUL bytes, which would end a
        // C string early.
        std::string file = std::string{item.byte0, item.byte1} + item.body;
        EXPECT_EQ(c.decrypt(file, true), kXml) << int(item.byte0) << "/" << int(item.byte1);
    }
}

TEST(CompressedXml, BadFilesRaiseErrors) {
    auto c = cipher("");
    std::string good = std::string{'\0', '\0'} + zlibStream(kXml);
    // The length is given explicitly to get one NUL byte, which is shorter than the two-byte
    // header.
    EXPECT_THROW(c.decrypt(std::string("\0", 1), true), std::invalid_argument);
    EXPECT_THROW(c.decrypt(good.substr(0, good.size() / 2), true), std::invalid_argument);
    // The wrong method for the data.
    EXPECT_THROW(c.decrypt(std::string{'\0', '\1'} + zlibStream(kXml), true), std::invalid_argument);
    EXPECT_THROW(c.decrypt(std::string{'\0', '\0'} + "plain text, not compressed", true), std::invalid_argument);
}

// 200000 equal letters shrink to less than 1000 bytes, so the size of the file says little about
// the memory it will take. The limit is inclusive: 200000 bytes pass with a limit of 200000.
TEST(CompressedXml, InflatedSizeIsBounded) {
    std::string big(200000, 'a');
    std::string file = std::string{'\0', '\0'} + zlibStream(big);
    EXPECT_LT(file.size(), 1000u);
    EXPECT_THROW(TEAEncryption::inflateXml(file, 100000), std::length_error);
    EXPECT_EQ(TEAEncryption::inflateXml(file, 200000).size(), big.size());
}

// ---- Masked integers ----

TEST(EncryptedInt, KeepsEveryValue) {
    for (std::int32_t v : {0, 1, -1, 12345, INT_MAX, INT_MIN}) {
        EncryptedInt number(v);
        EXPECT_EQ(number.value(), v);
        // Halving gives a second value without overflow for both extremes, which negating INT_MIN
        // would not.
        number.setValue(v / 2);
        EXPECT_EQ(number.value(), v / 2);
    }
    EXPECT_EQ(EncryptedInt().value(), 0);
}

TEST(EncryptedInt, MasksAreDrawnPerObject) {
    std::set<std::int32_t> words;
    // Two masks may coincide by chance, so among eight objects holding the same number just two
    // different words are required.
    for (int i = 0; i < 8; ++i) words.insert(EncryptedInt(1000).maskedWord());
    EXPECT_GT(words.size(), 1u);
}

}  // namespace
}  // namespace quorvale

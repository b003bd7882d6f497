#pragma once

#include <cstdint>

namespace quorvale {

// An integer kept XOR-masked in memory, with a mask drawn at random for each object. It hides the
// number from a plain memory search; it is no integrity check.
class EncryptedInt {
public:
    explicit EncryptedInt(std::int32_t initialValue = 0);

    std::int32_t value() const { return value_ ^ xor_; }
    void setValue(std::int32_t value) { value_ = value ^ xor_; }
    // The masked word as held (tests).
    std::int32_t maskedWord() const { return value_; }

private:
    std::int32_t xor_;
    std::int32_t value_ = 0;
};

}  // namespace quorvale

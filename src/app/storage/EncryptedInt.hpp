#pragma once

#include <cstdint>

namespace quorvale {

// An integer kept XOR-masked in memory, with a mask drawn at random for each object. It hides the
// number from a plain memory search; it is no integrity check.
class EncryptedInt {
public:
    explicit EncryptedInt(std::int32_t initialValue = 0);

    std::int32_t value() const { return _value ^ _xor; }
    void setValue(std::int32_t value) { _value = value ^ _xor; }
    // The masked word as held (tests).
    std::int32_t maskedWord() const { return _value; }

private:
    std::int32_t _xor;
    std::int32_t _value = 0;
};

}  // namespace quorvale

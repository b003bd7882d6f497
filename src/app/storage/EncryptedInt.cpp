/*
 * Draws each object's mask from one generator shared by the whole process and seeded on the first
 * draw.
 */
#include "app/storage/EncryptedInt.hpp"

#include <random>

namespace quorvale {

namespace {
std::int32_t drawMask() {
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<std::int32_t>(generator());
}
}  // namespace

EncryptedInt::EncryptedInt(std::int32_t initialValue) : xor_(drawMask()) { setValue(initialValue); }

}  // namespace quorvale

#pragma once

#include <string>
#include <string_view>

namespace quorvale::platform {

// Message digests of byte strings.
class Digest {
public:
    // The SHA-256 of bytes as 64 lower-case hexadecimal digits.
    static std::string sha256Hex(std::string_view bytes);
};

}  // namespace quorvale::platform

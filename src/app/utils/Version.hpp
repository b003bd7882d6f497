#pragma once

namespace quorvale {

// The build's version record.
struct Version {
    static constexpr int version = 2;
    static constexpr int major = 0;
    static constexpr int minor = 1;
    static constexpr int rev = 1265;
};

}  // namespace quorvale

#pragma once

namespace quorvale {

// The rage powers: levels, purchases and unlocks.
class IRageManager {
public:
    virtual ~IRageManager() = default;
};

}  // namespace quorvale

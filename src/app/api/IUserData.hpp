#pragma once

namespace quorvale {

// The first-run flag and the player's record.
class IUserData {
public:
    virtual ~IUserData() = default;
};

}  // namespace quorvale

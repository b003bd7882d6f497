#pragma once

namespace quorvale {

// The daily reward cycle and its pop-up.
class IDailyRewardsManager {
public:
    virtual ~IDailyRewardsManager() = default;
};

}  // namespace quorvale

#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// Rewarded-video advertising.
class IMBXAdsManager : public platform::EventDispatcher {
public:
    ~IMBXAdsManager() override = default;
};

}  // namespace quorvale

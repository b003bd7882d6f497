#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// Interstitial advertising.
class IAdsManager : public platform::EventDispatcher {
public:
    ~IAdsManager() override = default;
};

}  // namespace quorvale

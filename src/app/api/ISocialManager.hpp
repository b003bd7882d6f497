#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// Social-network login, posting and the login reward.
class ISocialManager : public platform::EventDispatcher {
public:
    ~ISocialManager() override = default;
};

}  // namespace quorvale

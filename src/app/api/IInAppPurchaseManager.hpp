#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The coin store gate and the billing client.
class IInAppPurchaseManager : public platform::EventDispatcher {
public:
    ~IInAppPurchaseManager() override = default;
};

}  // namespace quorvale

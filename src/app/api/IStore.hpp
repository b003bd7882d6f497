#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// Soft-coin units with prices, discounts and purchases.
class IStore : public platform::EventDispatcher {
public:
    ~IStore() override = default;
};

}  // namespace quorvale

#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// Item quantities by key, never below 0, kept in local storage, with a change event per key.
class IUserInventory : public platform::EventDispatcher {
public:
    ~IUserInventory() override = default;
};

}  // namespace quorvale

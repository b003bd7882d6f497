#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// Floors and levels with their unlock rules and level preparation.
class IFloorsManager : public platform::EventDispatcher {
public:
    ~IFloorsManager() override = default;
};

}  // namespace quorvale

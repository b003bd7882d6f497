#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The one dispatcher through which the meter's rows, the meter and the rage screen talk (types in
// RageListEvent). Every listener removes itself when its owner is reset or destroyed.
class RageListDispatcher : public platform::EventDispatcher {
public:
    static RageListDispatcher& instance();
};

}  // namespace quorvale

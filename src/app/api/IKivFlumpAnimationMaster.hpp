#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The animation-library service: movies requested by library and movie name, answered later.
class IKivFlumpAnimationMaster : public platform::EventDispatcher {
public:
    ~IKivFlumpAnimationMaster() override = default;
};

}  // namespace quorvale

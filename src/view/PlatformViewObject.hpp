#pragma once

#include "view/StaticViewObject.hpp"

namespace quorvale::view {

// A platform or a closed door as a platform: it draws nothing (platforms are baked into the
// background) and is never updated.
class PlatformViewObject : public StaticViewObject {
public:
    using StaticViewObject::StaticViewObject;
};

}  // namespace quorvale::view
